// WML decks of a chosen size for the benchmarks.
#include "BenchDecks.h"

// Builds a deck by adding numbered cards to a fixed head until the wanted size is reached, so
// equal sizes give equal decks.
std::string MakeDeck(std::size_t bytes) {
  std::string deck =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wml>\n<head><meta http-equiv=\"Cache-Control\" "
      "content=\"max-age=0\"/></head>\n<template><do type=\"prev\" label=\"Back\"><prev/></do></template>\n";
  // Only whole cards are added; a size below the head's length gives none.
  for (int card = 0; deck.size() + 16 < bytes; ++card) {
    const std::string n = std::to_string(card);
    // Card 0 alone gets the caret marker, keeping it single.
    deck += "<card id=\"c" + n + "\" title=\"Card " + n + "\">\n<!-- card " + n +
            " -->\n<p align=\"left\">Welcome to card <b>" + n + "</b> of the <i>deck</i>.<br/>\n<img src=\"img/pic" +
            n + ".gif\" alt=\"Picture " + n + "\"/> <a href=\"#c" + std::to_string(card + 1) +
            "\">Next</a>\n<input name=\"v" + n + "\" value=\"$(v" + n + ")\" format=\"*M\"/>" +
            (card == 0 ? "<?ZORVEKTELLMAR_CARET ?>" : "") + "</p>\n</card>\n";
  }
  return deck + "</wml>\n";
}
