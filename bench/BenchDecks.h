// WML decks of a chosen size for the benchmarks.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t kSmall = 5 * 1024;
inline constexpr std::size_t kLarge = 500 * 1024;

/// A deck of at least `bytes` bytes with the mix publishing and editing meet:
/// cards with text, formatting, links, images, fields, comments and a caret
/// marker in the first card.
std::string MakeDeck(std::size_t bytes);
