// A page text with its CDATA sections and references to its own entities written out, as a parser hands them on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace markup_expansion {

/// A stretch of an expanded text that stands for other bytes of the page: a
/// CDATA section written as text, or a reference to one of the page's own
/// entities written as the entity's mark-up.
struct Piece {
  std::size_t begin = 0;  ///< in the expanded text
  std::size_t end = 0;
  std::size_t sourceBegin = 0;  ///< in the page text
  std::size_t sourceEnd = 0;
};

/// The general entities the internal subset of a page's DOCTYPE declares
/// with a value (the first declaration of a name counts), each with its
/// replacement text: the value with its character references resolved.
/// Entities declared outside the page (SYSTEM, PUBLIC) are left out.
using Entities = std::vector<std::pair<std::string, std::string>>;
Entities ReadEntities(std::string_view text);

struct Expansion {
  std::string text;
  std::vector<Piece> pieces;  ///< in order, none inside another
};

/// `text` with every CDATA section written as escaped text and every
/// reference to one of `entities` (in content or in an attribute value)
/// written as the entity's replacement text, its own references and CDATA
/// sections written out in turn. Character references and the references
/// every page may use stay as they are. No value when there is nothing to
/// write out, or when the text cannot be followed (an unclosed construct).
std::optional<Expansion> Expand(std::string_view text, const Entities& entities);

}  // namespace markup_expansion
