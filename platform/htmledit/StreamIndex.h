// The markup stream's index, kept up to date in the tree by every change of structure or text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "htmledit/Document.h"

namespace tellmar::htmledit {

/// Positions of the markup stream, kept in the nodes themselves: each node
/// knows how many tokens it spans, and each element where each of its
/// children begins, counted from its own first token. A position is found
/// by walking down from the top (a binary search per level), a node's
/// position by walking up; a change costs the depth of the tree.
///
/// An element's child starts carry one pending shift: the children from
/// `stepFrom_` on still owe `step_`. A change in child i moves the shift's
/// edge to i + 1 and adds to it, so that typing in one place costs nothing
/// per later sibling, and edits in two places cost the distance between them.
///
/// Every change of a node's children or of a text's length goes through
/// here (the document's edits and the tree builder), also for nodes out of
/// the tree, so that a subtree is indexed when it is inserted.
class StreamIndex {
 public:
  // --- Questions --------------------------------------------------------------
  /// The tokens a node spans: a text's characters, one for a void element,
  /// comment or processing instruction, an element's two tags and content.
  static long Tokens(const Node& node) { return node.tokens_; }
  /// The node's index among its parent's children (0 without a parent).
  static std::size_t IndexOf(const Node& node);
  /// The position of the node's first token from the start of the topmost
  /// node above it, which is stored in `top`.
  static long Begin(const Node& node, const Node** top);
  /// For an element: the position of its end token (for the root container:
  /// its length; for a void element: its only token), from the same origin.
  static long ContentEnd(const Element& element, long begin);
  /// The token right of position `cp` under the root container.
  static Token At(const Element& root, long cp);

  // --- Changes ----------------------------------------------------------------
  /// Puts a detached node as child `index` of `parent`.
  static void Insert(Element& parent, std::size_t index, NodePtr node);
  /// Takes child `index` out of `parent` and returns it, detached.
  static NodePtr Remove(Element& parent, std::size_t index);
  /// Counts an element's children again after the caller moved children in
  /// or out of it directly (wrapping, splitting, joining, loading).
  static void Recount(Element& element);
  /// Text edits; the node's length follows.
  static void SetData(Text& text, std::string data);
  static void InsertChars(Text& text, std::size_t offset, std::string_view chars);
  static std::string RemoveChars(Text& text, std::size_t offset, std::size_t count);
  /// Cuts a text at a character offset and returns the characters after it.
  static std::string Truncate(Text& text, std::size_t offset);
  /// Adds characters at the end of a text.
  static void Append(Text& text, std::string_view chars);

 private:
  static long Start(const Element& element, std::size_t index);
  // The root container has no tags of its own.
  static bool IsContainer(const Element& element) { return &element.OwnerDocument()->Root() == &element; }
  static long ContentOrigin(const Element& element) { return IsContainer(element) ? 0 : 1; }
  static void Renumber(const Element& element);
  static void MoveStep(Element& element, std::size_t from);
  static void ShiftAfter(Element& element, std::size_t index, long delta);
  static void Grow(Node& node, long delta);
  static void TextChanged(Text& text, long delta, bool exact);
};

}  // namespace tellmar::htmledit
