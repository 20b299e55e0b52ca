// Byte streams that documents load from and save to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"

namespace tellmar::xml {

/// A seekable byte stream. Documents read it from the current position to its
/// end and write at the current position; callers rewind and truncate it.
class Stream {
 public:
  virtual ~Stream() = default;
  /// Reads up to `size` bytes; 0 at the end of the stream.
  virtual Result<std::size_t> Read(char* buffer, std::size_t size) = 0;
  /// Writes all of `data` at the current position.
  virtual Status Write(std::string_view data) = 0;
  /// Moves the position to `position` bytes from the start.
  virtual Status Seek(std::uint64_t position) = 0;
  /// Makes the stream `size` bytes long; the position stays where it was.
  virtual Status SetSize(std::uint64_t size) = 0;
};

/// A stream over bytes held in memory.
class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::string bytes) : data_(std::move(bytes)) {}

  Result<std::size_t> Read(char* buffer, std::size_t size) override;
  Status Write(std::string_view data) override;
  Status Seek(std::uint64_t position) override;
  Status SetSize(std::uint64_t size) override;

  /// Everything the stream holds, whatever the position.
  const std::string& Data() const { return data_; }
  std::uint64_t Position() const { return pos_; }

 private:
  std::string data_;
  std::size_t pos_ = 0;
};

/// Reads `stream` from its current position to its end.
Result<std::string> ReadToEnd(Stream& stream);

}  // namespace tellmar::xml
