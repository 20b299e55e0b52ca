// A page text read for comparison: its items, its mixed content as tokens, and keys that are equal when two nodes read
// alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/text/MarkupTree.h"

namespace markup_reading {

inline constexpr std::uint32_t kNone = MarkupNode::kNone;

/// Mixes a value into a key.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v);
/// A key of some bytes.
std::uint64_t HashBytes(std::string_view bytes);
/// The kinds of key, kept apart.
enum : std::uint64_t { kChar = 1, kBlank, kStart, kEnd, kOpaque, kMarker, kReference, kElement, kText };
/// True when the bytes hold a caret or selection marker.
bool HasMarker(std::string_view bytes);

/// Which markers a reading sees: the original's go, the revised text's are
/// content to be placed.
enum class Side { Original, Revised };

/// One piece of mixed content: a character, a run of white space, a tag, a
/// comment or instruction, or a marker.
struct Token {
  enum class Kind : std::uint8_t { Char, Blank, Start, End, Opaque, Marker };
  Kind kind = Kind::Char;
  bool soft = false;       ///< white space the design view does not show
  bool item = false;       ///< an item of element-only content itself (its tags, a comment, a marker)
  std::uint64_t key = 0;   ///< what the alignment compares (tags by name)
  std::uint64_t full = 0;  ///< what equality means (tags with their attributes)
  std::size_t begin = 0;
  std::size_t end = 0;
  std::uint32_t node = kNone;  ///< the element of a tag, the node of anything else
  /// A blank read where the design view shows it, outside the tags it
  /// stands inside of: the place in the text that stands for it; kNoPlace
  /// for a token that stands where its bytes are.
  std::size_t place = kNoPlace;
  /// Where white space the design view does not show stands right after or
  /// before this token (set by Shown): text put in beside the token shows
  /// it, and goes beyond it.
  std::size_t blankAfter = kNoPlace;
  std::size_t blankBefore = kNoPlace;
  static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);
};

/// A tree with the keys of its nodes, as one side of a comparison sees them.
/// White space is folded as the design view folds it.
class Reading {
 public:
  Reading(const MarkupTree& tree, Side side);

  const MarkupTree& tree() const { return tree_; }
  const MarkupNode& operator[](std::uint32_t index) const { return tree_.nodes[index]; }
  std::string_view Bytes(std::uint32_t index) const { return tree_.Bytes(tree_.nodes[index]); }
  bool IsBlankText(std::uint32_t index) const;
  /// The children of an element-only parent that count: elements, text that
  /// is not blank, comments, instructions, and the revised text's markers.
  std::vector<std::uint32_t> Items(std::uint32_t parent) const;
  /// A key of an element's attributes, whatever their order and quotes.
  std::uint64_t AttributesKey(const MarkupNode& element) const;
  /// Ids whose id attribute the keys leave out (set before any key is read).
  void SetLooseIds(const std::vector<std::string>* ids) { looseIds_ = ids; }
  bool IsLooseId(std::string_view name, std::string_view value) const;
  /// The mixed content of `node` (an element, or a text standing alone) as
  /// tokens, white space the design view does not show marked soft.
  std::vector<Token> Tokens(std::uint32_t node) const;
  /// Items of element-only content that run into each other (paragraphs,
  /// text, comments, markers) as one sequence of tokens, each item's own
  /// tags and the items themselves marked.
  std::vector<Token> ItemTokens(const std::vector<std::uint32_t>& items) const;
  /// The key of a node: equal keys read alike.
  std::uint64_t Hash(std::uint32_t index);

 private:
  void Flatten(std::uint32_t parent, bool elementOnly, bool pre, std::vector<Token>& out) const;
  void TextTokens(std::uint32_t index, bool pre, std::vector<Token>& out) const;
  Token Single(std::uint32_t index, Token::Kind kind) const;
  Token Tag(std::uint32_t index, bool start) const;
  bool IsEdgeTag(const Token& token) const;
  void MoveBlanksOutOfTags(std::vector<Token>& tokens) const;
  void MarkSoft(std::vector<Token>& tokens) const;

  const MarkupTree& tree_;
  Side side_;
  std::vector<std::uint64_t> hashes_;
  const std::vector<std::string>* looseIds_ = nullptr;
};

/// The tokens the design view shows (the soft ones left out, noted on the
/// tokens beside them).
std::vector<Token> Shown(std::vector<Token> tokens);

/// True when two nodes read alike, the markers of both counted.
bool Same(Reading& a, std::uint32_t x, Reading& b, std::uint32_t y);

}  // namespace markup_reading
