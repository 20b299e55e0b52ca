// Reading a deck's text without parsing it: where its cards stand, and carrying caret markers onto an equal text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A byte range of a text, `end` past its last byte.
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

/// The bytes of `text` that `span` covers.
std::string_view Bytes(std::string_view text, const TextSpan& span);

/// True when `text` is nothing but spaces, tabs and line ends.
bool IsBlank(std::string_view text);

/// The byte ranges of the card elements that are children of the root
/// element of a well-formed deck text, from the card's "<" to the ">" of its
/// end tag, in order; `others` (when given) counts the root's other child
/// elements. No value when the text cannot be read as XML.
std::optional<std::vector<TextSpan>> FindDeckCards(std::string_view text, std::size_t* others = nullptr);

/// The cards FindDeckCards finds in [from, to) of `text`, where each of
/// `from` and `to` is the text's start or end or stands between children of
/// the root element (after one's end, before another's start); no value
/// when that stretch does not read so (a piece runs past `to`, the root
/// ends or is left open).
std::optional<std::vector<TextSpan>> FindDeckCardsBetween(std::string_view text, std::size_t from, std::size_t to);

/// `plain` (without markers) with the caret and selection markers of
/// `marked` at the same places: after the same number of tags and non-blank
/// characters, and after as much of the blank text that follows as `marked`
/// has there. The characters of a CDATA section count as text (a marker
/// among them goes after the section), a blank written as a character
/// reference is blank, and a reference to an entity the deck declares
/// stands for any number of characters (a marker among them goes after it).
/// No value when the two do not hold the same elements and the same amount
/// of text, so a marker could land elsewhere.
std::optional<std::string> PlaceMarkersLike(std::string_view marked, std::string_view plain);
