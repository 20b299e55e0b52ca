// The decks the benchmarks work on (realistic ones, RealisticDeck.h), and writing them out for the peer-program scripts.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "RealisticDeck.h"

namespace bench {

/// The deck sizes the benchmarks run at, each ten times the one before, with
/// the names of their files.
inline constexpr std::pair<const char*, std::size_t> kDeckSizes[] = {
    {"5k", 5 * 1024}, {"50k", 50 * 1024}, {"500k", 500 * 1024}, {"5m", 5 * 1024 * 1024}};

/// The name of the deck of `bytes` ("5k", ...); "" for a size not listed.
inline std::string DeckSizeName(std::size_t bytes) {
  for (const auto& [name, size] : kDeckSizes) {
    if (size == bytes) return name;
  }
  return {};
}

/// Passes every deck size to a benchmark as its argument:
/// BENCHMARK(...)->Apply(bench::EveryDeckSize<benchmark::internal::Benchmark>).
template <class Benchmark>
void EveryDeckSize(Benchmark* benchmark) {
  for (const auto& [name, size] : kDeckSizes) benchmark->Arg(static_cast<int64_t>(size));
}

/// A realistic WML 1.1 deck of at least `bytes` bytes (MakeRealisticDeck,
/// the same deck every time) with a caret marker at the end of its first
/// paragraph of running text. With `docType` it names the WML 1.1 DTD and
/// validates against it.
inline std::string MakeDeck(std::size_t bytes, bool docType = false) {
  std::string deck = MakeRealisticDeck(bytes, 1, docType);
  // A paragraph of running text holds no select list, field or table:
  // typing at its end is typing in text.
  for (std::size_t open = deck.find("<p"); open != std::string::npos; open = deck.find("<p", open + 2)) {
    if (deck.compare(open, 3, "<p>") != 0 && deck.compare(open, 3, "<p ") != 0) continue;
    const std::size_t close = deck.find("</p>", open);
    if (close == std::string::npos) break;
    const std::string_view body = std::string_view(deck).substr(open, close - open);
    if (body.find("<select") != body.npos || body.find("<input") != body.npos || body.find("<table") != body.npos) {
      continue;
    }
    deck.insert(close, "<?ZORVEKTELLMAR_CARET ?>");
    break;
  }
  return deck;
}

/// The place of the first letter of element text at or after `from` (text
/// that follows a tag, never inside one); npos when there is none.
inline std::size_t TextLetterAfter(const std::string& deck, std::size_t from) {
  for (std::size_t at = deck.find('>', from); at != std::string::npos; at = deck.find('>', at + 1)) {
    std::size_t letter = at + 1;
    while (letter < deck.size() && (deck[letter] == ' ' || deck[letter] == '\n')) ++letter;
    if (letter < deck.size() && std::isalpha(static_cast<unsigned char>(deck[letter]))) return letter;
  }
  return std::string::npos;
}

/// Writes the deck of `bytes` to `path`; 0, or 1 after a message.
inline int WriteDeck(const std::string& path, std::size_t bytes, bool docType = false) {
  std::ofstream out(path, std::ios::binary);
  out << MakeDeck(bytes, docType);
  if (out) return 0;
  std::fprintf(stderr, "Cannot write %s\n", path.c_str());
  return 1;
}

/// Writes <prefix>-5k.wml, -50k, -500k and -5m into `folder`; 0, or 1 after
/// a message when a file cannot be written.
inline int WriteDecks(const std::string& folder, const std::string& prefix, bool docType = false) {
  for (const auto& [name, size] : kDeckSizes) {
    if (WriteDeck(folder + "/" + prefix + "-" + name + ".wml", size, docType) != 0) return 1;
  }
  return 0;
}

}  // namespace bench
