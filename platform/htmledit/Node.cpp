// The nodes of the editing component's document.
#include "htmledit/Node.h"

#include <algorithm>
#include <array>

#include "StreamIndex.h"
#include "Utf8.h"
#include "htmledit/Document.h"
#include "htmledit/Serializer.h"

namespace tellmar::htmledit {

// --- Node -------------------------------------------------------------------------

ElementPtr Node::ParentElement() const {
  // The root is only a container, so a node directly below it has a parent but no parent element.
  if (!parent_ || parent_->IsRoot()) return nullptr;
  return std::static_pointer_cast<Element>(parent_->shared_from_this());
}

NodePtr Node::PreviousSibling() const {
  // A detached node has no index to ask for, so the parent is tested first.
  if (!parent_) return nullptr;
  const std::size_t i = IndexInParent();
  return i > 0 ? parent_->Children()[i - 1] : nullptr;
}

NodePtr Node::NextSibling() const {
  if (!parent_) return nullptr;
  const std::size_t i = IndexInParent();
  return i + 1 < parent_->Children().size() ? parent_->Children()[i + 1] : nullptr;
}

std::size_t Node::IndexInParent() const { return StreamIndex::IndexOf(*this); }

bool Node::IsInDocument() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // Having an owner is not enough: a node that was just created, or sits in a detached subtree,
  // has one too, but its topmost ancestor is not the document's root.
  return owner_ && n == &owner_->Root();
}

// The walk starts at the node itself, so a node counts as inside itself.
bool Node::IsInside(const Node& ancestor) const {
  for (const Node* n = this; n; n = n->parent_) {
    if (n == &ancestor) return true;
  }
  return false;
}

Element* Node::AsElement() { return IsElement() ? static_cast<Element*>(this) : nullptr; }
const Element* Node::AsElement() const { return IsElement() ? static_cast<const Element*>(this) : nullptr; }
Text* Node::AsText() { return IsText() ? static_cast<Text*>(this) : nullptr; }
const Text* Node::AsText() const { return IsText() ? static_cast<const Text*>(this) : nullptr; }

// --- Character data nodes -----------------------------------------------------------

Text::Text(Document* owner, std::string data) : Node(NodeKind::Text, owner) {
  // Set through the index rather than directly, because the number of stream positions a text
  // takes depends on its length.
  StreamIndex::SetData(*this, std::move(data));
}

Comment::Comment(Document* owner, std::string data) : Node(NodeKind::Comment, owner) {
  data_ = std::move(data);
  // A comment takes one position however long its data is, unlike text, where each character
  // counts.
  tokens_ = 1;
}

ProcessingInstruction::ProcessingInstruction(Document* owner, std::string target, std::string data)
    : Node(NodeKind::ProcessingInstruction, owner), target_(std::move(target)) {
  data_ = std::move(data);
  tokens_ = 1;
}

// --- Element ---------------------------------------------------------------------------

bool IsVoidElementName(std::string_view lowerName) {
  static constexpr std::array<std::string_view, 16> kVoid = {"area",  "base",  "basefont", "br",    "col",     "embed",
                                                             "frame", "hr",    "img",      "input", "isindex", "link",
                                                             "meta",  "param", "source",   "wbr"};
  // The comparison is exact, so the name must already be in lower case; "BR" would not be found.
  return std::find(kVoid.begin(), kVoid.end(), lowerName) != kVoid.end();
}

// The test for a void name reads name_, as the parameter has been moved from by then. This relies
// on name_ being declared before noScope_, since members are initialised in declaration order.
Element::Element(Document* owner, std::string lowerName)
    : Node(NodeKind::Element, owner), name_(std::move(lowerName)), noScope_(IsVoidElementName(name_)) {
  tokens_ = noScope_ ? 1 : 2;  // the root container sets its own count
}

std::string Element::TagName() const { return utf8::AsciiUpper(name_); }

NodePtr Element::FirstChild() const { return children_.empty() ? nullptr : children_.front(); }
NodePtr Element::LastChild() const { return children_.empty() ? nullptr : children_.back(); }

// Names match without regard to case. No value means the attribute is absent, which differs from
// one that is present but empty.
std::optional<std::string> Element::GetAttribute(std::string_view name) const {
  for (const Attribute& a : attributes_) {
    if (utf8::EqualsNoCase(a.name, name)) return a.value;
  }
  return std::nullopt;
}

void Element::SetAttribute(std::string_view name, std::string_view value) {
  // The change is made by the owner document, so the element must have one. Passing no value
  // there, as RemoveAttribute does, removes the attribute, whereas an empty string keeps it.
  OwnerDocument()->SetAttributeValue(*this, name, std::string(value));
}

void Element::RemoveAttribute(std::string_view name) { OwnerDocument()->SetAttributeValue(*this, name, std::nullopt); }

bool Element::HasClass(std::string_view name) const {
  const std::string list = ClassName();
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && utf8::IsCollapsibleSpace(static_cast<unsigned char>(list[i]))) ++i;
    std::size_t j = i;
    while (j < list.size() && !utf8::IsCollapsibleSpace(static_cast<unsigned char>(list[j]))) ++j;
    // Whole words are compared, with case: "btn" is found in "btn big" but not in "btn-large". The
    // test j > i keeps the empty stretch after trailing spaces from matching an empty name.
    if (j > i && std::string_view(list).substr(i, j - i) == name) return true;
    i = j;
  }
  return false;
}

std::string Element::OuterHtml() const { return htmledit::OuterHtml(*this); }
std::string Element::InnerHtml() const { return htmledit::InnerHtml(*this); }
std::string Element::InnerText() const { return htmledit::InnerText(*this); }

namespace {

// Removing from the back spares the remaining children a change of index.
void RemoveAllChildren(Document& doc, Element& el) {
  while (!el.Children().empty()) doc.RemoveNode(el, el.Children().size() - 1);
}

// Text with each LF as a BR (CR dropped), appended to `parent` from `index` on.
std::size_t InsertTextWithBreaks(Document& doc, Element& parent, std::size_t index, std::string_view text) {
  // Gathers one line at a time and adds a text node only if it holds something. "a\r\n\nb" gives
  // text a, two br elements and text b, and the returned index lies 4 past the given one, just
  // behind the last node inserted.
  std::string line;
  const auto flush = [&] {
    if (line.empty()) return;
    doc.InsertNode(parent, index++, doc.CreateText(line));
    line.clear();
  };
  for (char ch : text) {
    if (ch == '\r') continue;
    if (ch == '\n') {
      flush();
      doc.InsertNode(parent, index++, doc.CreateElement("br"));
    } else {
      line += ch;
    }
  }
  flush();
  return index;
}

}  // namespace

Status Element::PutInnerHtml(std::string_view html) {
  if (noScope_) return Status::Error(ErrorKind::Invalid, "This element has no content.");
  Document& doc = *OwnerDocument();
  // Parsed before anything is removed, so text that cannot be read leaves the old content in
  // place.
  auto nodes = doc.ParseFragment(html);
  if (!nodes) return nodes.status();
  RemoveAllChildren(doc, *this);
  // The size is read afresh for each node, so the nodes are appended in their order.
  for (NodePtr& node : *nodes) doc.InsertNode(*this, children_.size(), node);
  return Status::Ok();
}

Status Element::PutInnerText(std::string_view text) {
  if (noScope_) return Status::Error(ErrorKind::Invalid, "This element has no content.");
  Document& doc = *OwnerDocument();
  RemoveAllChildren(doc, *this);
  InsertTextWithBreaks(doc, *this, 0, text);
  return Status::Ok();
}

Status Element::PutOuterText(std::string_view text) {
  Element* parent = Parent();
  // Refuses a detached element, which has no place to put the text, and one directly below the
  // root, such as html.
  if (!parent || parent->IsRoot()) return Status::Error(ErrorKind::Invalid, "The element cannot be replaced.");
  Document& doc = *OwnerDocument();
  // Read before the removal, after which the element no longer has a place in the parent.
  const std::size_t index = IndexInParent();
  doc.RemoveNode(*parent, index);
  const std::size_t end = InsertTextWithBreaks(doc, *parent, index, text);
  // The far seam comes before the near one, so that joining text at index cannot shift the other.
  // "x\ny" put in at 2 adds three nodes and gives seams at 5 and 2.
  doc.NormalizeAround(*parent, end);
  doc.NormalizeAround(*parent, index);
  return Status::Ok();
}

Status Element::PutOuterHtml(std::string_view html) {
  Element* parent = Parent();
  if (!parent || parent->IsRoot()) return Status::Error(ErrorKind::Invalid, "The element cannot be replaced.");
  Document& doc = *OwnerDocument();
  // As with the inner HTML, a parse error returns while the element is still in the tree.
  auto nodes = doc.ParseFragment(html);
  if (!nodes) return nodes.status();
  std::size_t index = IndexInParent();
  doc.RemoveNode(*parent, index);
  // The loop moves index past the last new node, so the near seam has to be remembered. If the
  // fragment is empty, both seams are the same place.
  const std::size_t first = index;
  for (NodePtr& node : *nodes) doc.InsertNode(*parent, index++, node);
  doc.NormalizeAround(*parent, index);
  doc.NormalizeAround(*parent, first);
  return Status::Ok();
}

std::string Element::ContentEditable() const {
  const auto value = GetAttribute("contenteditable");
  if (!value) return "inherit";
  const std::string v = utf8::AsciiLower(*value);
  // An attribute without a value counts as "true"; a value that is not recognised is treated as if
  // the attribute were absent.
  if (v == "true" || v.empty()) return "true";
  if (v == "false") return "false";
  return "inherit";
}

Status Element::PutContentEditable(std::string_view value) {
  const std::string v = utf8::AsciiLower(value);
  // Stored in lower case whatever the caller wrote. "inherit" is stored as no attribute at all,
  // which ContentEditable reads back as "inherit"; an empty value is refused here although it
  // reads as "true".
  if (v == "true" || v == "false") {
    SetAttribute("contenteditable", v);
  } else if (v == "inherit") {
    RemoveAttribute("contenteditable");
  } else {
    return Status::Error(ErrorKind::Invalid, "contentEditable takes \"true\", \"false\" or \"inherit\".");
  }
  return Status::Ok();
}

// Asks the document for the state in effect, whereas ContentEditable reports only what this
// element's own attribute says.
bool Element::IsContentEditable() const { return OwnerDocument()->IsEditable(*this); }

std::string Element::GetStyleProperty(std::string_view property) const {
  // A missing style attribute is read as an empty style text.
  return StyleProperty(GetAttribute("style").value_or(std::string()), property);
}

void Element::SetStyleProperty(std::string_view property, std::string_view value) {
  const std::string style = WithStyleProperty(GetAttribute("style").value_or(std::string()), property, value);
  // When no declaration is left the attribute goes as well, so that no empty style stays in the
  // markup.
  if (style.empty()) {
    RemoveAttribute("style");
  } else {
    SetAttribute("style", style);
  }
}

}  // namespace tellmar::htmledit
