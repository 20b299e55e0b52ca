// The markup stream's index, kept up to date in the tree.
#include "StreamIndex.h"

#include <algorithm>
#include <cassert>

#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// Code points in `text`, and whether every byte belongs to a whole UTF-8
// sequence (a U+FFFD that takes one byte stands for a broken one).
std::size_t CountChars(std::string_view text, bool* wellFormed) {
  std::size_t n = 0;
  bool clean = true;
  for (std::size_t i = 0; i < text.size(); ++n) {
    const std::size_t at = i;
    if (utf8::Next(text, i) == 0xFFFD && i - at == 1) clean = false;
  }
  if (wellFormed) *wellFormed = clean;
  return n;
}

}  // namespace

// --- Questions ----------------------------------------------------------------------

std::size_t StreamIndex::IndexOf(const Node& node) {
  const Element* parent = node.parent_;
  if (!parent) return 0;
  const auto& kids = parent->children_;
  // The stored index is only a hint, since Insert and Remove do not update the later siblings. It
  // is checked against the actual slot, and a mismatch renumbers all children of the parent once.
  if (node.index_ >= kids.size() || kids[node.index_].get() != &node) Renumber(*parent);
  return node.index_;
}

void StreamIndex::Renumber(const Element& element) {
  const auto& kids = element.children_;
  for (std::size_t i = 0; i < kids.size(); ++i) kids[i]->index_ = i;
}

// With stored starts 1, 4, 9, `stepFrom_` 2 and `step_` 3, the children really begin at 1, 4 and
// 12. Reading `starts_` directly would miss the shift.
long StreamIndex::Start(const Element& element, std::size_t index) {
  return element.starts_[index] + (index >= element.stepFrom_ ? element.step_ : 0);
}

long StreamIndex::Begin(const Node& node, const Node** top) {
  long cp = 0;
  const Node* n = &node;
  // A start is counted from the parent's own first token and so already includes its begin tag;
  // the sum needs no correction per level.
  for (; n->parent_; n = n->parent_) cp += Start(*n->parent_, IndexOf(*n));
  if (top) *top = n;
  return cp;
}

long StreamIndex::ContentEnd(const Element& element, long begin) {
  // An element with three characters spans 5 tokens, so with `begin` 10 its end tag is at 14.
  return begin + element.tokens_ - (IsContainer(element) ? 0 : 1);
}

Token StreamIndex::At(const Element& root, long cp) {
  if (cp < 0 || cp >= root.tokens_) return {};
  const Element* el = &root;
  long rel = cp;  // from the first token of `el`
  for (;;) {
    auto* self = const_cast<Element*>(el);
    if (el != &root) {
      if (rel == 0) return {TokenKind::BeginTag, self, 0};
      if (rel == el->tokens_ - 1) return {TokenKind::EndTag, self, 0};
    }
    // The last child that starts at or before the position (empty texts
    // share their start with what follows them and are passed over).
    std::size_t lo = 0, hi = el->children_.size();
    // Finds the first child that starts after `rel`, so the one before it holds the position. With
    // starts 1, 4, 4, 9 and `rel` 4, `lo` ends at 3 and child 2 is taken, not the empty text at
    // index 1.
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (Start(*el, mid) <= rel) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    // Holds because the tags were answered above: what remains is at or after the first child's
    // start, which is 1 in an ordinary element and 0 in the root.
    assert(lo > 0);
    Node& child = *el->children_[lo - 1];
    rel -= Start(*el, lo - 1);
    switch (child.Kind()) {
      case NodeKind::Text: return {TokenKind::Char, &child, static_cast<std::size_t>(rel)};
      case NodeKind::Comment:
      case NodeKind::ProcessingInstruction: return {TokenKind::NoScope, &child, 0};
      case NodeKind::Element:
        if (child.AsElement()->IsNoScope()) return {TokenKind::NoScope, &child, 0};
        el = child.AsElement();
        break;
    }
  }
}

// --- The pending shift ------------------------------------------------------------------

// Puts the shift's edge at `from` without changing any child's start: the
// starts passed over take the shift in or give it back.
void StreamIndex::MoveStep(Element& element, std::size_t from) {
  auto& starts = element.starts_;
  from = std::min(from, starts.size());
  if (element.step_ != 0) {
    const std::size_t edge = std::min(element.stepFrom_, starts.size());
    // At most one of the two loops does any work. With starts 1, 4, 9, 12, a shift of 3 and the
    // edge at 2, moving to 3 stores child 2 as 12; moving to 1 stores child 1 as 1, which still
    // reads as 4.
    for (std::size_t k = edge; k < from; ++k) starts[k] += element.step_;
    for (std::size_t k = from; k < edge; ++k) starts[k] -= element.step_;
  }
  element.stepFrom_ = from;
  if (from == starts.size()) element.step_ = 0;  // nobody owes it
}

// The children after `index` move by `delta` tokens.
void StreamIndex::ShiftAfter(Element& element, std::size_t index, long delta) {
  if (delta == 0 || index + 1 >= element.starts_.size()) return;
  MoveStep(element, index + 1);
  // The edge now lies right after the child, so the shift belongs to exactly the children that
  // have to move, and one addition moves them all.
  element.step_ += delta;
}

// The node spans `delta` more tokens, and so does everything above it.
void StreamIndex::Grow(Node& node, long delta) {
  if (delta == 0) return;
  node.tokens_ += delta;
  // Each ancestor gets its later children shifted and its own count raised. The node must still be
  // linked to its parent for the index lookup, so Insert and Remove settle the direct siblings
  // themselves and call this on the parent.
  for (Node* child = &node; child->parent_; child = child->parent_) {
    Element& parent = *child->parent_;
    ShiftAfter(parent, IndexOf(*child), delta);
    parent.tokens_ += delta;
  }
}

// --- Structure --------------------------------------------------------------------------

void StreamIndex::Insert(Element& parent, std::size_t index, NodePtr node) {
  assert(node && !node->parent_);
  const std::size_t size = parent.children_.size();
  index = std::min(index, size);
  // The new child begins where the child now at `index` does, or at the end of the content when
  // appended. This has to be read before the lists and the token count change.
  const long start = index < size ? Start(parent, index) : ContentEnd(parent, 0);
  long stored = start;
  if (index < parent.stepFrom_) {
    ++parent.stepFrom_;  // the children that owe the shift moved along
  } else {
    stored -= parent.step_;  // among them: it owes it too
  }
  parent.starts_.insert(parent.starts_.begin() + static_cast<long>(index), stored);
  const long tokens = node->tokens_;
  node->parent_ = &parent;
  node->index_ = index;
  parent.children_.insert(parent.children_.begin() + static_cast<long>(index), std::move(node));
  // The later siblings can move only once both lists contain the new child, since the shift's edge
  // is an index into them.
  ShiftAfter(parent, index, tokens);
  Grow(parent, tokens);
}

NodePtr StreamIndex::Remove(Element& parent, std::size_t index) {
  assert(index < parent.children_.size());
  NodePtr node = std::move(parent.children_[index]);
  const long tokens = node->tokens_;
  // The siblings move back while the removed child still has its slot. The edge may then stand at
  // `index` + 1, and the next line lowers it to match the erased entry.
  ShiftAfter(parent, index, -tokens);
  if (index < parent.stepFrom_) --parent.stepFrom_;
  parent.starts_.erase(parent.starts_.begin() + static_cast<long>(index));
  parent.children_.erase(parent.children_.begin() + static_cast<long>(index));
  node->parent_ = nullptr;
  node->index_ = 0;
  Grow(parent, -tokens);
  return node;
}

// Lays the starts out afresh from the children's own token counts, which are taken as they stand.
// The pending shift is dropped because the new starts are exact. Ancestors hear only of the
// difference from the old count.
void StreamIndex::Recount(Element& element) {
  auto& kids = element.children_;
  element.starts_.resize(kids.size());
  element.step_ = 0;
  element.stepFrom_ = kids.size();
  long at = ContentOrigin(element);
  for (std::size_t i = 0; i < kids.size(); ++i) {
    kids[i]->parent_ = &element;
    kids[i]->index_ = i;
    element.starts_[i] = at;
    at += kids[i]->tokens_;
  }
  // `at` is now one past the last child. An ordinary element with children of 3 and 2 tokens has
  // starts 1 and 4, reaches 6 and spans 7 with its end tag.
  const long tokens = IsContainer(element) ? at : element.IsNoScope() ? 1 : at + 1;
  Grow(element, tokens - element.tokens_);
}

// --- Text -------------------------------------------------------------------------------

void StreamIndex::TextChanged(Text& text, long delta, bool exact) {
  // Adding up partial counts works only if the pieces are well-formed UTF-8, because joining
  // broken sequences can change how the bytes decode. Otherwise the whole text is counted again
  // and `delta` becomes the difference from the old length.
  if (!exact) {
    bool clean = true;
    delta = static_cast<long>(CountChars(text.data_, &clean)) - text.tokens_;
    text.wellFormed_ = clean;
  }
  Grow(text, delta);
}

void StreamIndex::SetData(Text& text, std::string data) {
  text.data_ = std::move(data);
  TextChanged(text, 0, false);
}

void StreamIndex::InsertChars(Text& text, std::size_t offset, std::string_view chars) {
  bool clean = true;
  const auto count = static_cast<long>(CountChars(chars, &clean));
  text.data_.insert(utf8::ByteOffset(text.data_, offset), chars);
  TextChanged(text, count, text.wellFormed_ && clean);
}

std::string StreamIndex::RemoveChars(Text& text, std::size_t offset, std::size_t count) {
  std::string& data = text.data_;
  const std::size_t from = utf8::ByteOffset(data, offset);
  // The second offset is measured from `from`, so `count` is in characters after the cut, not from
  // the start of the text.
  const std::size_t to = from + utf8::ByteOffset(std::string_view(data).substr(from), count);
  std::string removed = data.substr(from, to - from);
  data.erase(from, to - from);
  // The count passed here is used only while the text was well formed before; if not, TextChanged
  // counts what is left.
  TextChanged(text, -static_cast<long>(utf8::Count(removed)), text.wellFormed_);
  return removed;
}

std::string StreamIndex::Truncate(Text& text, std::size_t offset) {
  std::string& data = text.data_;
  const std::size_t at = utf8::ByteOffset(data, offset);
  std::string tail = data.substr(at);
  data.erase(at);
  TextChanged(text, -static_cast<long>(utf8::Count(tail)), text.wellFormed_);
  return tail;
}

void StreamIndex::Append(Text& text, std::string_view chars) {
  bool clean = true;
  const auto count = static_cast<long>(CountChars(chars, &clean));
  text.data_ += chars;
  TextChanged(text, count, text.wellFormed_ && clean);
}

}  // namespace tellmar::htmledit
