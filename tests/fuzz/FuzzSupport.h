// What fuzz targets share: checking a property of the code under test, and splitting an input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <stdlib.h>

namespace tellmar::fuzz {

/// Stops the run when a property does not hold: libFuzzer keeps the input,
/// the replay names it.
inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

/// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Takes the first byte of `text` as a choice among `count` modes (0 for an
/// empty text) and removes it.
inline unsigned TakeMode(std::string_view& text, unsigned count) {
  if (text.empty()) return 0;
  const auto byte = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  return byte % count;
}

/// A folder of the run's own (below $TELLMAR_TEST_TMP, else /tmp), removed
/// with the object: for readers that take a file.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix) {
    const char* tmp = std::getenv("TELLMAR_TEST_TMP");
    const std::string parent = tmp && *tmp ? tmp : "/tmp";
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    std::string folder = parent + "/" + prefix + "-XXXXXX";
    Check(::mkdtemp(folder.data()) != nullptr, "a scratch folder");
    folder_ = folder;
  }
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return folder_; }
  /// Writes `bytes` as the file `name` in the folder and returns its path.
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

 private:
  std::string folder_;
};

}  // namespace tellmar::fuzz
