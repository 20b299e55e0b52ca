// What fuzz targets share: checking a property of the code under test, and splitting an input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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

}  // namespace tellmar::fuzz
