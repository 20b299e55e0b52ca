/*
 * Keeps bytes in memory with one position shared by reads and writes, and collects any stream into
 * a string.
 */
#include "xml/Stream.h"

#include <algorithm>
#include <cstring>

namespace tellmar::xml {

Result<std::size_t> MemoryStream::Read(char* buffer, std::size_t size) {
  // A position past the end is allowed and reads as zero bytes, which ReadToEnd takes as the end.
  if (pos_ >= data_.size()) return std::size_t{0};
  const std::size_t n = std::min(size, data_.size() - pos_);
  std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

Status MemoryStream::Write(std::string_view data) {
  if (pos_ > data_.size()) data_.resize(pos_, '\0');
  // Overwrites what overlaps and appends the rest: 5 bytes written at 2 of 4 replace 2 and leave
  // 7.
  data_.replace(pos_, std::min(data.size(), data_.size() - pos_), data);
  pos_ += data.size();
  return Status::Ok();
}

Status MemoryStream::Seek(std::uint64_t position) {
  pos_ = static_cast<std::size_t>(position);
  return Status::Ok();
}

Status MemoryStream::SetSize(std::uint64_t size) {
  data_.resize(static_cast<std::size_t>(size), '\0');
  return Status::Ok();
}

Result<std::string> ReadToEnd(Stream& stream) {
  std::string bytes;
  char block[8192];
  for (;;) {
    auto n = stream.Read(block, sizeof block);
    if (!n.ok()) return n.status();
    if (*n == 0) return bytes;
    bytes.append(block, *n);
  }
}

}  // namespace tellmar::xml
