// The nodes of the editing component's document: elements, text, comments and processing instructions.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tellmar::htmledit {

class Document;
class Element;
class Text;
class Node;

using NodePtr = std::shared_ptr<Node>;
using ElementPtr = std::shared_ptr<Element>;
using TextPtr = std::shared_ptr<Text>;

/// The kind of a node; the values are the DOM's nodeType numbers.
enum class NodeKind {
  Element = 1,
  Text = 3,
  ProcessingInstruction = 7,
  Comment = 8,
};

/// A node of the tree. Nodes are shared: a caller that keeps an element keeps
/// it alive after it left the tree, and node identity is object identity.
/// A node must not be used after its document is destroyed.
/// Structure changes go through the owning `Document`, so that live markup
/// pointers and undo stay right.
class Node : public std::enable_shared_from_this<Node> {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;

  NodeKind Kind() const { return kind_; }
  /// The DOM nodeType number (1 element, 3 text, 7 PI, 8 comment).
  int NodeType() const { return static_cast<int>(kind_); }
  bool IsElement() const { return kind_ == NodeKind::Element; }
  bool IsText() const { return kind_ == NodeKind::Text; }

  /// The document that created the node (also while it is out of the tree).
  Document* OwnerDocument() const { return owner_; }
  /// The element that holds the node; for the top-level nodes this is the
  /// document's root container, which callers never see as an element.
  Element* Parent() const { return parent_; }
  /// The parent as an element, or null at the top of the document.
  ElementPtr ParentElement() const;
  NodePtr PreviousSibling() const;
  NodePtr NextSibling() const;
  /// Index among the parent's children (0 when detached).
  std::size_t IndexInParent() const;
  /// True while the node hangs in its document's tree.
  bool IsInDocument() const;
  /// True when `ancestor` is this node or holds it.
  bool IsInside(const Node& ancestor) const;

  Element* AsElement();
  const Element* AsElement() const;
  Text* AsText();
  const Text* AsText() const;

  /// Character data of a text, comment or processing-instruction node
  /// (empty for elements).
  const std::string& Data() const { return data_; }

 protected:
  Node(NodeKind kind, Document* owner) : kind_(kind), owner_(owner) {}
  std::string data_;
  // The tokens the node spans in the markup stream (its tags and content).
  long tokens_ = 0;

 private:
  friend class Document;
  friend class Element;
  friend class StreamIndex;
  friend class TreeBuilder;

  NodeKind kind_;
  Document* owner_;
  Element* parent_ = nullptr;
  // The node's index among its parent's children when last seen; checked
  // against the parent before it is trusted.
  mutable std::size_t index_ = 0;
};

/// A text node: UTF-8 character data.
class Text final : public Node {
 public:
  /// Number of characters (code points).
  std::size_t Length() const { return static_cast<std::size_t>(tokens_); }

 private:
  friend class Document;
  friend class StreamIndex;
  Text(Document* owner, std::string data);
  // False when the characters hold bytes that are no UTF-8; such a text's
  // length is counted again after each edit, as neighbouring bytes may join.
  bool wellFormed_ = true;
};

/// A comment; `Data` is its text, written back verbatim.
class Comment final : public Node {
 private:
  friend class Document;
  Comment(Document* owner, std::string data);
};

/// A processing instruction `<?target data?>`.
class ProcessingInstruction final : public Node {
 public:
  const std::string& Target() const { return target_; }

 private:
  friend class Document;
  ProcessingInstruction(Document* owner, std::string target, std::string data);
  std::string target_;
};

/// One attribute as written; names compare without case, values with case.
struct Attribute {
  std::string name;
  std::string value;
};

/// An element. Names are kept in lower case; `TagName` reports them in upper
/// case. Void elements (BR, IMG, ...) have no content and take one position in
/// the markup stream ("no scope").
class Element final : public Node {
 public:
  /// The name in lower case ("p").
  const std::string& LocalName() const { return name_; }
  /// The name in upper case ("P"), as tagName reports it.
  std::string TagName() const;
  /// True for void elements, which hold no content.
  bool IsNoScope() const { return noScope_; }
  /// True for the document's root container.
  bool IsRoot() const { return name_.empty(); }

  const std::vector<NodePtr>& Children() const { return children_; }
  NodePtr FirstChild() const;
  NodePtr LastChild() const;

  const std::vector<Attribute>& Attributes() const { return attributes_; }
  /// The value of an attribute, the name compared without case; no value
  /// when it is absent.
  std::optional<std::string> GetAttribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const { return GetAttribute(name).has_value(); }
  /// Sets or removes an attribute (an undoable change when in a document).
  void SetAttribute(std::string_view name, std::string_view value);
  void RemoveAttribute(std::string_view name);

  /// The `id` and `class` attributes ("" when absent), compared with case by callers.
  std::string Id() const { return GetAttribute("id").value_or(std::string()); }
  std::string ClassName() const { return GetAttribute("class").value_or(std::string()); }
  /// True when the space-separated class list holds `name` exactly.
  bool HasClass(std::string_view name) const;

  /// HTML of the element and its content (see Serializer.h for the rules).
  std::string OuterHtml() const;
  /// HTML of the content.
  std::string InnerHtml() const;
  /// The content as the user reads it (see Serializer.h for the rules).
  std::string InnerText() const;
  /// Same as InnerText for reading.
  std::string OuterText() const { return InnerText(); }
  /// Replaces the content by HTML parsed with the HTML parser.
  Status PutInnerHtml(std::string_view html);
  /// Replaces the content by text; each LF becomes a BR, CR is dropped.
  Status PutInnerText(std::string_view text);
  /// Replaces the element itself by text.
  Status PutOuterText(std::string_view text);
  /// Replaces the element itself by HTML.
  Status PutOuterHtml(std::string_view html);

  /// The contenteditable attribute as "true", "false" or "inherit".
  std::string ContentEditable() const;
  /// Sets contenteditable: "true", "false" or "inherit" (removes it).
  Status PutContentEditable(std::string_view value);
  /// True when the user may edit inside this element.
  bool IsContentEditable() const;

  /// One property of the inline style attribute ("font-size"), "" when unset.
  std::string GetStyleProperty(std::string_view property) const;
  /// Sets (or with an empty value removes) a property of the inline style.
  void SetStyleProperty(std::string_view property, std::string_view value);

 private:
  friend class Document;
  friend class StreamIndex;
  friend class TreeBuilder;
  Element(Document* owner, std::string lowerName);

  std::string name_;
  bool noScope_ = false;
  std::vector<Attribute> attributes_;
  std::vector<NodePtr> children_;
  // Where each child's first token lies, counted from the element's first
  // token; children from `stepFrom_` on still owe `step_` (see StreamIndex).
  std::vector<long> starts_;
  std::size_t stepFrom_ = 0;
  long step_ = 0;
};

/// True for the HTML void elements (br, img, hr, input, ...).
bool IsVoidElementName(std::string_view lowerName);

}  // namespace tellmar::htmledit
