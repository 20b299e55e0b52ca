// Node handles of the XML layer: DOM nodes that keep their document alive.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "base/Result.h"

struct _xmlNode;  // opaque: the parser's own node record

namespace tellmar::xml {

namespace detail {
struct DocState;
struct Access;
}  // namespace detail

/// Node kinds, numbered as the DOM numbers them.
enum class NodeType {
  None = 0,
  Element = 1,
  Attribute = 2,
  Text = 3,
  CData = 4,
  EntityReference = 5,
  Entity = 6,
  ProcessingInstruction = 7,
  Comment = 8,
  Document = 9,
  DocumentType = 10,
  DocumentFragment = 11,
  Notation = 12,
};

/// A handle to one node of a document, or no node (a null handle).
///
/// A handle shares ownership of its document: the node stays readable while
/// any handle to it exists, even after the document it came from was replaced
/// by a re-parse or released. A node removed from its tree lives on, detached,
/// until its document goes. Handles compare equal when they name the same node;
/// two null handles are equal.
///
/// A document and its handles are used by one thread at a time.
class Node {
 public:
  Node() = default;

  bool IsNull() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }

  NodeType Type() const;
  /// The DOM node name: the element, attribute or instruction name, the
  /// document type's name, "#text", "#cdata-section", "#comment", "#document".
  std::string Name() const;
  /// The value of an attribute, text, CDATA section, comment or processing
  /// instruction; empty for every other kind.
  std::string Value() const;
  /// Replaces that value; refused for the other kinds.
  Status SetValue(std::string_view value);

  /// The text content: the node's value, or for an element or document the
  /// concatenated text of the text and CDATA nodes below it.
  std::string Text() const;
  /// Replaces an element's children by one text node (earlier children stay
  /// valid, detached), or sets the value of a node that has one.
  Status SetText(std::string_view text);

  /// The node as XML text. A document gives its XML declaration only when it
  /// has one; top-level nodes each end with a line feed. Processing
  /// instructions with empty data are written with their blank ("<?NAME ?>").
  std::string Xml() const;

  /// The parent; null for the document, for attributes and for a detached node.
  Node Parent() const;
  Node FirstChild() const;
  Node LastChild() const;
  Node NextSibling() const;
  Node PreviousSibling() const;
  bool HasChildNodes() const;
  std::vector<Node> ChildNodes() const;
  /// The document node this node belongs to (itself for a document).
  Node OwnerDocument() const;
  /// True when both nodes belong to the same document.
  bool IsSameDocument(const Node& other) const;

  /// Attributes of an element; the getters give "" or false for other kinds.
  bool HasAttribute(std::string_view name) const;
  std::string GetAttribute(std::string_view name) const;
  Status SetAttribute(std::string_view name, std::string_view value);
  /// Removes the attribute if present (a handle to it stays valid, detached).
  Status RemoveAttribute(std::string_view name);
  std::vector<Node> Attributes() const;

  /// Inserts `newChild` before `refChild`, or at the end when `refChild` is
  /// null. A node already in a tree is moved. Both must belong to this node's
  /// document (see Document::ImportNode); `refChild` must be a child of this
  /// node; a node cannot go below itself; a document holds one element.
  Status InsertBefore(const Node& newChild, const Node& refChild);
  Status AppendChild(const Node& newChild);
  /// Detaches `child` from this node.
  Status RemoveChild(const Node& child);

  /// XPath 1.0 with this node as the context node: the first selected node in
  /// document order, or a null handle when nothing matches. An expression
  /// that is not valid or does not select nodes is an error.
  Result<Node> SelectSingleNode(std::string_view expression) const;
  /// Every selected node in document order.
  Result<std::vector<Node>> SelectNodes(std::string_view expression) const;
  /// The first processing instruction named `target` among this node's
  /// descendants in document order (what "//processing-instruction('target')"
  /// selects first from the document), or a null handle; the walk stops there.
  Node FindInstruction(std::string_view target) const;
  /// The first of each of `targets` the same way, in one walk that stops
  /// once each is found, or with `firstEnds` once the first target is found
  /// (the others then hold what came before it).
  std::vector<Node> FindInstructions(std::span<const std::string_view> targets, bool firstEnds = false) const;
  /// The elements of this node's subtree, this node included, counted up to
  /// `limit`: past it the count stops at limit + 1.
  std::size_t CountElements(std::size_t limit) const;

  friend bool operator==(const Node& a, const Node& b) { return a.node_ == b.node_; }
  friend bool operator!=(const Node& a, const Node& b) { return a.node_ != b.node_; }

 private:
  friend struct detail::Access;
  Node(std::shared_ptr<detail::DocState> doc, _xmlNode* node);

  std::shared_ptr<detail::DocState> doc_;
  _xmlNode* node_ = nullptr;
};

}  // namespace tellmar::xml
