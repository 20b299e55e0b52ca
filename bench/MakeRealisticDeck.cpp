// Writes a realistic deck to standard output, for the benchmark scripts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "RealisticDeck.h"

// Builds one deck in memory from the size, seed and DOCTYPE switch, then writes it out; a short
// write exits with 1.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BYTES [SEED] [--no-doctype]\n", argv[0]);
    return 2;
  }
  const std::size_t bytes = std::strtoull(argv[1], nullptr, 10);
  std::uint32_t seed = 1;
  bool docType = true;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-doctype") == 0) {
      docType = false;
    } else {
      // Anything but the flag counts as the seed: the last one wins, and a word gives 0.
      seed = static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10));
    }
  }
  const std::string deck = bench::MakeRealisticDeck(bytes, seed, docType);
  return std::fwrite(deck.data(), 1, deck.size(), stdout) == deck.size() ? 0 : 1;
}
