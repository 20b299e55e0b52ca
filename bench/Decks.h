// The decks the benchmarks work on, and writing them out for the peer-program scripts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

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

/// A WML 1.1 deck of at least `bytes` bytes with the mix pages hold: cards
/// with text, formatting, links, images, fields, comments and a caret
/// marker. With `docType` it names the WML 1.1 DTD and validates against it.
inline std::string MakeDeck(std::size_t bytes, bool docType = false) {
  std::string deck = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (docType) {
    deck += "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";
  }
  deck +=
      "<wml>\n<head><meta http-equiv=\"Cache-Control\" "
      "content=\"max-age=0\"/></head>\n<template><do type=\"prev\" label=\"Back\"><prev/></do></template>\n";
  for (int card = 0; deck.size() + 16 < bytes; ++card) {
    const std::string n = std::to_string(card);
    deck += "<card id=\"c" + n + "\" title=\"Card " + n + "\">\n<!-- card " + n +
            " -->\n<p align=\"left\">Welcome to card <b>" + n + "</b> of the <i>deck</i>.<br/>\n<img src=\"img/pic" +
            n + ".gif\" alt=\"Picture " + n + "\"/> <a href=\"#c" + std::to_string(card + 1) +
            "\">Next</a>\n<input name=\"v" + n + "\" value=\"$(v" + n + ")\" format=\"*M\"/>" +
            (card == 0 ? "<?ZORVEKTELLMAR_CARET ?>" : "") + "</p>\n</card>\n";
  }
  return deck + "</wml>\n";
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
