// The editing component's document: tree, markup stream, low-level edits and undo recording.
#include "htmledit/Document.h"

#include <algorithm>
#include <cassert>

#include "EditOp.h"
#include "StreamIndex.h"
#include "Utf8.h"
#include "htmledit/MarkupPointer.h"
#include "htmledit/UndoHistory.h"

namespace tellmar::htmledit {

namespace {

// Shared-pointer handles from raw tree pointers; every node lives in a shared_ptr.
ElementPtr Share(Element& el) { return std::static_pointer_cast<Element>(el.shared_from_this()); }
TextPtr Share(Text& t) { return std::static_pointer_cast<Text>(t.shared_from_this()); }

// Appends each match before going down into it, so the result is in document order. `el` itself is
// not tested, which keeps the nameless root container out of the results.
void Collect(const Element& el, std::vector<ElementPtr>& out, const auto& wanted) {
  for (const NodePtr& child : el.Children()) {
    if (!child->IsElement()) continue;
    auto childEl = std::static_pointer_cast<Element>(child);
    if (wanted(*childEl)) out.push_back(childEl);
    Collect(*childEl, out, wanted);
  }
}

// The first element under `el` in document order that `wanted` takes, or null.
ElementPtr FindFirst(const Element& el, const auto& wanted) {
  for (const NodePtr& child : el.Children()) {
    if (!child->IsElement()) continue;
    const Element& childEl = *child->AsElement();
    if (wanted(childEl)) return std::static_pointer_cast<Element>(child);
    if (ElementPtr found = FindFirst(childEl, wanted)) return found;
  }
  return nullptr;
}

// True when the element's id or name attribute equals `name` exactly; read
// in place, as GetAttribute reads them (the first of each counts).
bool IsNamed(const Element& el, std::string_view name) {
  const Attribute* id = nullptr;
  const Attribute* named = nullptr;
  for (const Attribute& a : el.Attributes()) {
    if (id == nullptr && utf8::EqualsNoCase(a.name, "id")) {
      id = &a;
    } else if (named == nullptr && utf8::EqualsNoCase(a.name, "name")) {
      named = &a;
    }
  }
  return (id != nullptr && id->value == name) || (named != nullptr && named->value == name);
}

ElementPtr FindChild(const Element& parent, std::string_view name) {
  for (const NodePtr& child : parent.Children()) {
    if (child->IsElement() && child->AsElement()->LocalName() == name) {
      return std::static_pointer_cast<Element>(child);
    }
  }
  return nullptr;
}

}  // namespace

Document::Document()
    : root_(std::shared_ptr<Element>(new Element(this, std::string()))),
      history_(std::make_unique<UndoHistory>(*this)) {
  // Length returns this count, so an empty document has length 0.
  root_->tokens_ = 0;  // the container has no tags
}

Document::~Document() {
  // Loop over a copy: an observer may call RemoveObserver from this callback, which would erase
  // from `observers_` during the walk.
  const std::vector<IDocumentObserver*> observers = observers_;
  for (IDocumentObserver* o : observers) o->OnDocumentChanged({DocumentChange::Kind::Destroyed, nullptr});
  // Markup pointers can outlive the document, so each is cut loose and marked unplaced (-1) rather
  // than left with a dangling `doc_`.
  for (MarkupPointer* p : pointers_) {
    p->doc_ = nullptr;
    p->cp_ = -1;
  }
}

// --- Tree -------------------------------------------------------------------

ElementPtr Document::DocumentElement() const { return FindChild(*root_, "html"); }

ElementPtr Document::Body() const {
  ElementPtr html = DocumentElement();
  return html ? FindChild(*html, "body") : nullptr;
}

ElementPtr Document::Head() const {
  ElementPtr html = DocumentElement();
  return html ? FindChild(*html, "head") : nullptr;
}

// The new element belongs to this document but has no parent yet; edits on it are neither recorded
// nor announced until it is inserted. The name is lowered here, and ElementsByTagName lowers its
// argument to match.
ElementPtr Document::CreateElement(std::string_view tagName) {
  return std::shared_ptr<Element>(new Element(this, utf8::AsciiLower(tagName)));
}

TextPtr Document::CreateText(std::string_view text) { return std::shared_ptr<Text>(new Text(this, std::string(text))); }

NodePtr Document::CreateComment(std::string_view text) {
  return std::shared_ptr<Comment>(new Comment(this, std::string(text)));
}

NodePtr Document::CreateProcessingInstruction(std::string_view target, std::string_view data) {
  return std::shared_ptr<ProcessingInstruction>(
      new ProcessingInstruction(this, std::string(target), std::string(data)));
}

std::vector<ElementPtr> Document::All() const {
  std::vector<ElementPtr> out;
  Collect(*root_, out, [](const Element&) { return true; });
  return out;
}

std::vector<ElementPtr> Document::AllNamed(std::string_view name) const {
  std::vector<ElementPtr> out;
  Collect(*root_, out, [&](const Element& el) { return IsNamed(el, name); });
  return out;
}

ElementPtr Document::FirstNamed(std::string_view name) const {
  return FindFirst(*root_, [&](const Element& el) { return IsNamed(el, name); });
}

std::vector<ElementPtr> Document::ElementsByTagName(std::string_view tagName) const {
  std::vector<ElementPtr> out;
  const std::string lower = utf8::AsciiLower(tagName);
  Collect(*root_, out, [&](const Element& el) { return lower == "*" || el.LocalName() == lower; });
  return out;
}

// --- Editability and rendering ---------------------------------------------------

bool Document::IsEditable(const Node& node) const {
  // A text or comment has no attribute of its own, so the search starts at its parent. The nearest
  // element with "true", "" or "false" decides; another value such as "inherit" is passed over and
  // the search goes on outwards, ending at the document's design mode.
  const Element* el = node.IsElement() ? node.AsElement() : node.Parent();
  for (; el && !el->IsRoot(); el = el->Parent()) {
    const auto value = el->GetAttribute("contenteditable");
    if (!value) continue;
    const std::string v = utf8::AsciiLower(*value);
    if (v == "true" || v.empty()) return true;
    if (v == "false") return false;
  }
  return designMode_;
}

const IElementStyle& Document::Style() const { return style_ ? *style_ : DefaultElementStyle::Instance(); }

bool Document::IsHidden(const Node& node) const {
  const Element* el = node.IsElement() ? node.AsElement() : node.Parent();
  const IElementStyle& style = Style();
  // One undisplayed ancestor is enough: unlike editability, an inner element cannot override it.
  for (; el && !el->IsRoot(); el = el->Parent()) {
    if (style.GetDisplay(*el) == Display::None) return true;
  }
  return false;
}

// --- Markup stream ---------------------------------------------------------------

long Document::Length() const { return root_->tokens_; }

Token Document::TokenAt(long cp) const { return StreamIndex::At(*root_, cp); }

// Returns -1 for a node of another document and for one in a detached subtree, whose topmost node
// is not `root_`. The edit methods below use a negative result as their test for "not attached".
long Document::BeginCp(const Node& node) const {
  if (node.OwnerDocument() != this) return -1;
  const Node* top = nullptr;
  const long cp = StreamIndex::Begin(node, &top);
  return top == root_.get() ? cp : -1;
}

long Document::EndCp(const Node& node) const {
  const long begin = BeginCp(node);
  if (begin < 0) return -1;
  return begin + StreamIndex::Tokens(node);
}

// The position just before the end tag, which is the last one inside the element; -1 when it is
// not in the document.
long Document::EndTagCp(const Element& element) const {
  const long begin = BeginCp(element);
  if (begin < 0) return -1;
  return StreamIndex::ContentEnd(element, begin);
}

// Turns a stream position into a parent and a child index, clamping `cp` to the document. `text`
// is set only strictly inside a text. For "<p>ab</p>" starting at 0, position 1 gives p and index
// 0 without a text, 2 gives index 0 with the text at offset 1, and 3 gives p and index 1, after
// the last child.
TreePlace Document::Locate(long cp) const {
  const Token token = TokenAt(std::clamp(cp, 0L, Length()));
  TreePlace place;
  switch (token.kind) {
    case TokenKind::Char:
      place.parent = token.node->Parent();
      place.index = token.node->IndexInParent();
      if (token.offset > 0) {
        place.text = token.node->AsText();
        place.offset = token.offset;
      }
      break;
    case TokenKind::BeginTag:
    case TokenKind::NoScope:
      place.parent = token.node->Parent();
      place.index = token.node->IndexInParent();
      break;
    case TokenKind::EndTag:
      place.parent = token.node->AsElement();
      place.index = place.parent->Children().size();
      break;
    case TokenKind::None:
      place.parent = root_.get();
      place.index = root_->Children().size();
      break;
  }
  return place;
}

// The innermost element around `cp`, judged by the token that follows: before an end tag that is
// the element being closed, before anything else the parent of the token's node. Null at the top
// level and at the end of the document.
Element* Document::ScopeAt(long cp) const {
  const Token token = TokenAt(cp);
  Element* scope = nullptr;
  switch (token.kind) {
    case TokenKind::EndTag: scope = token.node->AsElement(); break;
    case TokenKind::None: scope = nullptr; break;
    default: scope = token.node->Parent(); break;
  }
  return (scope && !scope->IsRoot()) ? scope : nullptr;
}

// --- Pointers --------------------------------------------------------------------

void Document::Register(MarkupPointer* pointer) { pointers_.push_back(pointer); }

void Document::Unregister(MarkupPointer* pointer) {
  auto it = std::find(pointers_.begin(), pointers_.end(), pointer);
  if (it != pointers_.end()) pointers_.erase(it);
}

// A pointer exactly at the insertion point moves only with right gravity. Inserting 3 tokens at 5
// takes a pointer at 6 to 9 and a right-gravity one at 5 to 8; another at 5 stays. Unplaced
// pointers (-1) are skipped.
void Document::ShiftForInsert(long at, long count) {
  for (MarkupPointer* p : pointers_) {
    if (p->cp_ < 0) continue;
    if (p->cp_ > at || (p->cp_ == at && p->gravity_ == Gravity::Right)) p->cp_ += count;
  }
}

// Pointers inside the removed range collapse to its start, later ones move down by its length.
// Removing 4 to 7 takes 9 to 6, 7 to 4 and 5 to 4.
void Document::ShiftForRemove(long from, long to) {
  for (MarkupPointer* p : pointers_) {
    if (p->cp_ < 0) continue;
    if (p->cp_ >= to) {
      p->cp_ -= to - from;
    } else if (p->cp_ > from) {
      p->cp_ = from;
    }
  }
}

void Document::Changed() { ++generation_; }

void Document::AddObserver(IDocumentObserver* observer) {
  // Null and repeated registrations are ignored, so an observer is told of a change once.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void Document::RemoveObserver(IDocumentObserver* observer) {
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it != observers_.end()) observers_.erase(it);
}

void Document::Notify(DocumentChange::Kind kind, const Node* node) {
  for (IDocumentObserver* o : observers_) o->OnDocumentChanged({kind, node});
}

// Empties the document with no way to undo it. Pointers stay registered but become unplaced. The
// children's `parent_` is cleared because callers may still hold those nodes, and the history is
// cleared because its records describe the tree that is being dropped.
void Document::Reset() {
  for (MarkupPointer* p : pointers_) p->cp_ = -1;
  for (const NodePtr& child : root_->children_) child->parent_ = nullptr;
  root_->children_.clear();
  StreamIndex::Recount(*root_);
  history_->Clear();
  Changed();
  Notify(DocumentChange::Kind::Reset, nullptr);
}

// --- Low-level edits ------------------------------------------------------------

void Document::InsertChars(Text& text, std::size_t offset, std::string_view chars) {
  if (chars.empty()) return;
  // Positions and the token count are read before the edit, since pointers are shifted in terms of
  // the old stream. The later order is shared by the edits below: record for undo, bump the
  // generation, notify, then shift. An observer therefore still sees markup pointers at their old
  // positions.
  const long begin = BeginCp(text);
  const bool attached = begin >= 0;
  const long at = begin + static_cast<long>(offset);
  const long before = StreamIndex::Tokens(text);
  StreamIndex::InsertChars(text, offset, chars);
  // A text outside the document is changed all the same, but leaves no undo record and no
  // notification.
  if (!attached) return;
  history_->Record(
      {.kind = EditOp::Kind::InsertChars, .text = Share(text), .index = offset, .chars = std::string(chars)});
  Changed();
  Notify(DocumentChange::Kind::Text, &text);
  ShiftForInsert(at, StreamIndex::Tokens(text) - before);
}

// Returns the removed characters, for a detached text as well. Removing nothing is not recorded
// and not announced.
std::string Document::RemoveChars(Text& text, std::size_t offset, std::size_t count) {
  const long begin = BeginCp(text);
  const bool attached = begin >= 0;
  const long at = begin + static_cast<long>(offset);
  const long before = StreamIndex::Tokens(text);
  std::string removed = StreamIndex::RemoveChars(text, offset, count);
  if (!attached || removed.empty()) return removed;
  const long chars = before - StreamIndex::Tokens(text);
  history_->Record({.kind = EditOp::Kind::RemoveChars, .text = Share(text), .index = offset, .chars = removed});
  Changed();
  Notify(DocumentChange::Kind::Text, &text);
  ShiftForRemove(at, at + chars);
  return removed;
}

void Document::InsertNode(Element& parent, std::size_t index, NodePtr node) {
  assert(node && !node->parent_ && !parent.IsNoScope());
  // An index past the end appends.
  index = std::min(index, parent.children_.size());
  const bool attached = parent.IsInDocument();
  long at = -1;
  // The new node goes in front of the child now at `index`, or in front of the parent's end tag
  // when it is appended. This must be read before the insertion moves that child.
  if (attached) at = index < parent.children_.size() ? BeginCp(*parent.children_[index]) : EndTagCp(parent);
  StreamIndex::Insert(parent, index, node);
  if (!attached) return;
  history_->Record({.kind = EditOp::Kind::InsertNode, .parent = Share(parent), .node = node, .index = index});
  Changed();
  Notify(DocumentChange::Kind::Children, &parent);
  ShiftForInsert(at, StreamIndex::Tokens(*node));
}

NodePtr Document::RemoveNode(Element& parent, std::size_t index) {
  assert(index < parent.children_.size());
  const long from = BeginCp(*parent.children_[index]);
  const bool attached = from >= 0;
  // The end of the range has to be worked out while the node is still in the tree; afterwards it
  // has no position in the document.
  const long to = attached ? from + StreamIndex::Tokens(*parent.children_[index]) : -1;
  NodePtr node = StreamIndex::Remove(parent, index);
  if (!attached) return node;
  history_->Record({.kind = EditOp::Kind::RemoveNode, .parent = Share(parent), .node = node, .index = index});
  Changed();
  Notify(DocumentChange::Kind::Children, &parent);
  ShiftForRemove(from, to);
  return node;
}

// Cuts `text` at `offset` and puts the rest into a following sibling. `reuse` lets the caller
// supply the node that takes the tail, so references to that node stay meaningful. The offset must
// be strictly inside, so neither half is empty. Pointers need no shift: text nodes have no tags,
// so the stream reads the same.
TextPtr Document::SplitText(Text& text, std::size_t offset, TextPtr reuse) {
  Element* parent = text.Parent();
  assert(parent && offset > 0 && offset < text.Length());
  TextPtr tail = reuse ? reuse : CreateText("");
  StreamIndex::SetData(*tail, StreamIndex::Truncate(text, offset));
  StreamIndex::Insert(*parent, text.IndexInParent() + 1, tail);
  if (parent->IsInDocument()) {
    history_->Record({.kind = EditOp::Kind::SplitText, .text = Share(text), .tail = tail, .index = offset});
    Changed();
    Notify(DocumentChange::Kind::Children, parent);
  }
  return tail;
}

void Document::MergeTexts(Element& parent, std::size_t index) {
  assert(index + 1 < parent.children_.size());
  Text* first = parent.children_[index]->AsText();
  TextPtr second = std::static_pointer_cast<Text>(parent.children_[index + 1]);
  assert(first && second);
  // The old length of the first text is the seam, recorded so that the merge can be split again at
  // the same place. As in SplitText, no stream position changes.
  const std::size_t offset = first->Length();
  StreamIndex::Remove(parent, index + 1);
  StreamIndex::Append(*first, second->Data());
  if (parent.IsInDocument()) {
    history_->Record({.kind = EditOp::Kind::MergeTexts,
                      .parent = Share(parent),
                      .text = Share(*first),
                      .tail = second,
                      .index = offset});
    Changed();
    Notify(DocumentChange::Kind::Children, &parent);
  }
}

void Document::Wrap(Element& parent, std::size_t from, std::size_t to, ElementPtr wrapper) {
  assert(wrapper && !wrapper->parent_ && wrapper->children_.empty() && from <= to && to <= parent.children_.size());
  // An element without scope cannot hold children, so it is only inserted at `from` and the range
  // stays where it is.
  if (wrapper->IsNoScope()) {
    InsertNode(parent, from, wrapper);
    return;
  }
  const bool attached = parent.IsInDocument();
  long a = -1, b = -1;
  if (attached) {
    // `a` and `b` are the places of the coming begin and end tags, in positions of the stream
    // before the wrap.
    a = from < parent.children_.size() ? BeginCp(*parent.children_[from]) : EndTagCp(parent);
    b = to < parent.children_.size() ? BeginCp(*parent.children_[to]) : EndTagCp(parent);
  }
  auto first = parent.children_.begin() + static_cast<long>(from);
  auto last = parent.children_.begin() + static_cast<long>(to);
  wrapper->children_.assign(first, last);
  parent.children_.erase(first, last);
  StreamIndex::Recount(*wrapper);
  parent.children_.insert(parent.children_.begin() + static_cast<long>(from), wrapper);
  StreamIndex::Recount(parent);
  if (!attached) return;
  history_->Record(
      {.kind = EditOp::Kind::Wrap, .parent = Share(parent), .node = wrapper, .index = from, .count = to - from});
  Changed();
  Notify(DocumentChange::Kind::Children, wrapper.get());
  Notify(DocumentChange::Kind::Children, &parent);
  // With a = 4 and b = 6, a pointer at 5 ends at 6 and one at 8 ends at 10. At the edges gravity
  // decides: at 6, right gravity lands after the wrapper (8) and otherwise the pointer stays
  // inside it (7).
  ShiftForInsert(b, 1);  // the end tag first, so that `a` still means what it did
  ShiftForInsert(a, 1);
}

void Document::Unwrap(Element& element) {
  Element* parent = element.Parent();
  assert(parent && !element.IsNoScope());
  const long begin = BeginCp(element);
  const bool attached = begin >= 0;
  const long end = attached ? EndTagCp(element) : -1;
  // The parent's child list may hold the last reference, and `element` is still used after it is
  // erased from there. The undo record then keeps the node as well.
  ElementPtr keep = Share(element);
  const std::size_t index = element.IndexInParent();
  std::vector<NodePtr> children = std::move(element.children_);
  element.children_.clear();
  parent->children_.erase(parent->children_.begin() + static_cast<long>(index));
  element.parent_ = nullptr;
  StreamIndex::Recount(element);
  // The children take the element's old place in their old order. They are copied from the local
  // list, so its size is still right for the undo record.
  parent->children_.insert(parent->children_.begin() + static_cast<long>(index), children.begin(), children.end());
  StreamIndex::Recount(*parent);
  if (!attached) return;
  history_->Record(
      {.kind = EditOp::Kind::Unwrap, .parent = Share(*parent), .node = keep, .index = index, .count = children.size()});
  Changed();
  Notify(DocumentChange::Kind::Children, parent);
  // The end tag goes first, so that `begin` stays valid. With tags at 4 and 7, a pointer at 8 goes
  // to 7 and then to 6.
  ShiftForRemove(end, end + 1);
  ShiftForRemove(begin, begin + 1);
}

// Moves the children from `index` on into `second`, which becomes the next sibling. `second` must
// come in detached and empty; an index equal to the number of children leaves it empty.
void Document::SplitElement(Element& element, std::size_t index, ElementPtr second) {
  Element* parent = element.Parent();
  assert(parent && second && !second->parent_ && second->children_.empty() && !element.IsNoScope() &&
         index <= element.children_.size());
  const bool attached = element.IsInDocument();
  long at = -1;
  if (attached) at = index < element.children_.size() ? BeginCp(*element.children_[index]) : EndTagCp(element);
  auto first = element.children_.begin() + static_cast<long>(index);
  second->children_.assign(first, element.children_.end());
  element.children_.erase(first, element.children_.end());
  StreamIndex::Recount(*second);
  StreamIndex::Recount(element);
  StreamIndex::Insert(*parent, element.IndexInParent() + 1, second);
  if (!attached) return;
  history_->Record({.kind = EditOp::Kind::SplitElement, .parent = Share(element), .node = second, .index = index});
  Changed();
  Notify(DocumentChange::Kind::Children, &element);
  Notify(DocumentChange::Kind::Children, second.get());
  Notify(DocumentChange::Kind::Children, parent);
  // At the split point itself, a right-gravity pointer moves to the start of `second`; another
  // stays at the end of the first element.
  ShiftForInsert(at, 2);  // "</first><second>"
}

// Undoes a split: the next sibling, which must be an element, gives its children to `element` and
// is left detached and empty. The undo record keeps that node.
void Document::JoinElements(Element& element) {
  Element* parent = element.Parent();
  assert(parent);
  const std::size_t position = element.IndexInParent() + 1;
  assert(position < parent->children_.size() && parent->children_[position]->IsElement());
  ElementPtr second = std::static_pointer_cast<Element>(parent->children_[position]);
  const bool attached = element.IsInDocument();
  const long at = attached ? EndTagCp(element) : -1;
  // The number of children before the join marks where the two lists meet, which is the index a
  // split would need to part them again.
  const std::size_t index = element.children_.size();
  StreamIndex::Remove(*parent, position);
  element.children_.insert(element.children_.end(), second->children_.begin(), second->children_.end());
  second->children_.clear();
  StreamIndex::Recount(*second);
  StreamIndex::Recount(element);
  if (!attached) return;
  history_->Record({.kind = EditOp::Kind::JoinElements, .parent = Share(element), .node = second, .index = index});
  Changed();
  Notify(DocumentChange::Kind::Children, &element);
  Notify(DocumentChange::Kind::Children, parent);
  // The two tokens removed are the end tag of `element` and the begin tag of `second`; a pointer
  // between them collapses onto the seam.
  ShiftForRemove(at, at + 2);
}

// Sets the attribute, or removes it when `value` is empty of any string (nullopt). Names match
// without regard to case; an existing attribute keeps its place and spelling, a new one is added
// last in lower case. No pointer moves, as attributes take no positions of their own.
void Document::SetAttributeValue(Element& element, std::string_view name, std::optional<std::string> value) {
  auto& attrs = element.attributes_;
  auto it =
      std::find_if(attrs.begin(), attrs.end(), [&](const Attribute& a) { return utf8::EqualsNoCase(a.name, name); });
  std::optional<std::string> before;
  if (it != attrs.end()) before = it->value;
  // Besides skipping edits without effect, this covers the removal of an absent attribute, so `it`
  // is valid at the erase below.
  if (before == value) return;
  if (value) {
    if (it != attrs.end()) {
      it->value = *value;
    } else {
      attrs.push_back({utf8::AsciiLower(name), *value});
    }
  } else {
    attrs.erase(it);
  }
  if (!element.IsInDocument()) return;
  history_->Record({.kind = EditOp::Kind::SetAttribute,
                    .parent = Share(element),
                    .chars = std::string(name),
                    .before = before,
                    .after = value});
  Changed();
  Notify(DocumentChange::Kind::Attribute, &element);
}

// --- Composite helpers ------------------------------------------------------------

Text* Document::InsertTextAt(long cp, std::string_view text) {
  if (text.empty()) return nullptr;
  TreePlace place = Locate(cp);
  if (place.text) {
    InsertChars(*place.text, place.offset, text);
    return place.text;
  }
  Element& parent = *place.parent;
  // Prefer extending a neighbouring text to creating a node beside it. In "<p>ab<b>c</b></p>"
  // starting at 0, position 3 is before <b> with index 1, so the new characters are appended to
  // "ab". The text after the position is tried next.
  if (place.index > 0 && parent.children_[place.index - 1]->IsText()) {
    Text* prev = parent.children_[place.index - 1]->AsText();
    InsertChars(*prev, prev->Length(), text);
    return prev;
  }
  if (place.index < parent.children_.size() && parent.children_[place.index]->IsText()) {
    Text* next = parent.children_[place.index]->AsText();
    InsertChars(*next, 0, text);
    return next;
  }
  TextPtr node = CreateText(text);
  InsertNode(parent, place.index, node);
  return node.get();
}

// Makes `cp` a boundary between nodes and returns it with `text` null, ready for InsertNode. Only
// a position strictly inside a text changes the tree; the result then points at the new second
// half.
TreePlace Document::SplitAt(long cp) {
  TreePlace place = Locate(cp);
  if (!place.text) return place;
  Text& text = *place.text;
  SplitText(text, place.offset);
  return {text.Parent(), text.IndexInParent() + 1, nullptr, 0};
}

void Document::NormalizeAround(Element& parent, std::size_t index) {
  auto& kids = parent.children_;
  const std::size_t lo = index > 0 ? index - 1 : 0;
  // Empty texts go first, so that the texts on either side of one become neighbours and can be
  // merged: "ab", "", "cd" around index 1 ends as "abcd". After a removal `i` stays, because the
  // next child has moved into its place.
  for (std::size_t i = lo; i < kids.size() && i < lo + 3;) {
    if (kids[i]->IsText() && kids[i]->AsText()->Length() == 0) {
      RemoveNode(parent, i);
    } else {
      ++i;
    }
  }
  // Only the pairs starting at `lo` and `lo + 1` are looked at. `i` stays after a merge, so the
  // enlarged text is compared with its new neighbour.
  for (std::size_t i = lo; i + 1 < kids.size() && i <= lo + 1;) {
    if (kids[i]->IsText() && kids[i + 1]->IsText()) {
      MergeTexts(parent, i);
    } else {
      ++i;
    }
  }
}

}  // namespace tellmar::htmledit
