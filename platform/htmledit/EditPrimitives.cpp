// Editing building blocks shared by the markup services, text ranges and the editor.
#include "EditPrimitives.h"

#include <algorithm>
#include <array>

#include "Utf8.h"
#include "htmledit/MarkupPointer.h"

namespace tellmar::htmledit {

namespace {

void CollectInside(const Document& doc, const Element& el, long from, long to, std::vector<NodePtr>& out) {
  for (const NodePtr& child : el.Children()) {
    const long b = doc.BeginCp(*child);
    const long e = doc.EndCp(*child);
    if (b >= to || (e <= from && b < from)) continue;
    if (b >= from && e <= to) {
      out.push_back(child);
    } else if (child->IsElement() && !child->AsElement()->IsNoScope()) {
      CollectInside(doc, *child->AsElement(), from, to, out);
    }
  }
}

// Joins block `second` into block `first` (its previous sibling): the end tag
// of the first and the start tag of the second go, content stays in place,
// so pointers in both keep their places.
void JoinBlocks(Document& doc, Element& first, Element& second) {
  Element& parent = *first.Parent();
  const std::size_t index = first.IndexInParent();
  const std::size_t count = first.Children().size() + second.Children().size();
  const std::size_t junction = first.Children().size();
  ElementPtr keep = std::static_pointer_cast<Element>(first.shared_from_this());
  doc.Unwrap(second);
  doc.Unwrap(first);
  doc.Wrap(parent, index, index + count, keep);
  doc.NormalizeAround(*keep, junction);
}

bool IsRemovableFormatting(const Element* el) {
  if (!el || !IsFormattingName(el->LocalName())) return false;
  for (const NodePtr& child : el->Children()) {
    if (!child->IsText() || child->AsText()->Length() > 0) return false;
  }
  for (const Attribute& a : el->Attributes()) {
    if (a.name == "id" || a.name == "class" || a.name.starts_with("data-")) return false;
  }
  return true;
}

}  // namespace

bool IsFormattingName(std::string_view lowerName) {
  static constexpr std::array<std::string_view, 15> kNames = {
      "b", "i", "u", "em", "strong", "big", "small", "font", "tt", "strike", "s", "sub", "sup", "code", "kbd"};
  return std::find(kNames.begin(), kNames.end(), lowerName) != kNames.end();
}

Element* BlockAt(const Document& document, long cp) {
  const IElementStyle& style = document.Style();
  for (Element* el = document.ScopeAt(cp); el && !el->IsRoot(); el = el->Parent()) {
    if (IsBlockDisplay(style.GetDisplay(*el))) return el;
  }
  return nullptr;
}

void DropEmptyFormatting(Document& document, long cp) {
  MarkupPointer p(document);
  p.MoveToPosition(document, cp);
  for (int guard = 0; guard < 64; ++guard) {
    Element* victim = document.ScopeAt(p.Position());
    if (!IsRemovableFormatting(victim)) {
      const PointerContext right = p.PeekRight();
      const PointerContext left = p.PeekLeft();
      if (right.type == ContextType::EnterScope && IsRemovableFormatting(right.node->AsElement())) {
        victim = right.node->AsElement();
      } else if (left.type == ContextType::EnterScope && IsRemovableFormatting(left.node->AsElement())) {
        victim = left.node->AsElement();
      } else {
        break;
      }
    }
    Element& parent = *victim->Parent();
    const std::size_t index = victim->IndexInParent();
    document.RemoveNode(parent, index);
    document.NormalizeAround(parent, index);
  }
}

long DeleteRange(Document& document, long from, long to, DeleteMode mode) {
  const bool join = mode != DeleteMode::Markup;
  if (from > to) std::swap(from, to);
  if (from == to) return from;
  Element* first = join ? BlockAt(document, from) : nullptr;
  Element* second = join ? BlockAt(document, to) : nullptr;
  NodePtr keepFirst = first ? first->shared_from_this() : nullptr;
  NodePtr keepSecond = second ? second->shared_from_this() : nullptr;

  document.SplitAt(to);
  document.SplitAt(from);
  std::vector<NodePtr> inside;
  CollectInside(document, document.Root(), from, to, inside);
  for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
    Node& node = **it;
    document.RemoveNode(*node.Parent(), node.IndexInParent());
  }
  if (first && second && first != second && first->IsInDocument() && second->IsInDocument() &&
      first->Parent() == second->Parent() && first->LocalName() == second->LocalName() &&
      second->IndexInParent() == first->IndexInParent() + 1 && document.IsEditable(*first)) {
    JoinBlocks(document, *first, *second);
  }
  MarkupPointer at(document);  // the tidying below may remove tags before `from`
  at.MoveToPosition(document, from);
  if (mode == DeleteMode::Edit) DropEmptyFormatting(document, from);
  const TreePlace place = document.Locate(at.Position());
  document.NormalizeAround(*place.parent, place.index);
  return at.Position();
}

long InsertNodeAt(Document& document, long cp, NodePtr node) {
  const TreePlace place = document.SplitAt(cp);
  Node& inserted = *node;
  document.InsertNode(*place.parent, place.index, std::move(node));
  return document.EndCp(inserted);
}

long InsertPlainText(Document& document, long cp, std::string_view text) {
  std::string line;
  const auto flush = [&] {
    if (line.empty()) return;
    document.InsertTextAt(cp, line);
    cp += static_cast<long>(utf8::Count(line));
    line.clear();
  };
  for (char ch : text) {
    if (ch == '\r') continue;
    if (ch == '\n') {
      flush();
      cp = InsertNodeAt(document, cp, document.CreateElement("br"));
    } else {
      line += ch;
    }
  }
  flush();
  return cp;
}

}  // namespace tellmar::htmledit
