// Editing building blocks shared by the markup services, text ranges, commands and the editor.
#include "EditPrimitives.h"

#include <algorithm>
#include <array>

#include "StreamIndex.h"
#include "Utf8.h"
#include "htmledit/MarkupPointer.h"
#include "htmledit/Serializer.h"

namespace tellmar::htmledit {

namespace {

// Provides the tree surgery behind deleting, splitting, joining, inserting and copying ranges, in
// positions where characters and tags each count. A position is turned into a parent and child
// index by splitting the text there, nodes are then moved or removed, and the neighbourhood is
// normalized. Functions that change the tree return the resulting position or node, since
// positions held from before may no longer fit. The predicates on display, editability and
// blankness decide which elements may be joined, dropped or passed over, and they answer from the
// current style and tree.
void CollectInside(const Document& doc, const Element& el, long from, long to, std::vector<NodePtr>& out) {
  for (const NodePtr& child : el.Children()) {
    const long b = doc.BeginCp(*child);
    const long e = doc.EndCp(*child);
    // A node ending at from is skipped, but an empty text node standing exactly at from is still
    // collected.
    if (b >= to || (e <= from && b < from)) continue;
    if (b >= from && e <= to) {
      // A node wholly inside is taken with its subtree and not entered, so no collected node
      // contains another and each can be removed on its own.
      out.push_back(child);
    } else if (child->IsElement() && !child->AsElement()->IsNoScope()) {
      // An element only partly covered keeps its tags; just the covered part of its content is
      // collected.
      CollectInside(doc, *child->AsElement(), from, to, out);
    }
  }
}

// Empty text counts as blank; comments and elements do not.
bool IsBlankText(const Node& node) {
  if (!node.IsText()) return false;
  for (char ch : node.Data()) {
    if (!utf8::IsCollapsibleSpace(static_cast<unsigned char>(ch))) return false;
  }
  return true;
}

// Accepts null. Only empty text may remain inside, and an id, class or data- attribute keeps the
// element, since something may refer to it.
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

bool IsParagraph(const Element* el) { return el && el->LocalName() == "p"; }

// The blocks that join when the text between them is deleted: text blocks,
// never containers such as DIV (cards and their bodies must stay apart).
bool IsJoinableBlock(const Element& el) {
  static constexpr std::array<std::string_view, 9> kNames = {"p", "pre", "li", "h1", "h2", "h3", "h4", "h5", "h6"};
  return std::find(kNames.begin(), kNames.end(), el.LocalName()) != kNames.end();
}

// A copy of the part of `node`, which begins at `b`, that lies in
// [from, to), or null.
NodePtr CloneRange(Document& doc, const Node& node, long b, long from, long to) {
  const long e = b + StreamIndex::Tokens(node);
  if (e <= from || b >= to) {
    // A node that takes no positions passes when it stands inside the range; empty text is then
    // turned away further down.
    if (!(b == e && b >= from && b < to)) return nullptr;
  }
  switch (node.Kind()) {
    case NodeKind::Text: {
      // Clips the range to this node in characters: text "hello" at 10 with the range 12 to 14
      // gives first 2 and last 4, so "ll".
      const std::size_t first = static_cast<std::size_t>(std::max(from - b, 0L));
      const std::size_t last = static_cast<std::size_t>(std::min(to, e) - b);
      const std::string& data = node.Data();
      const std::size_t fb = utf8::ByteOffset(data, first);
      const std::size_t lb = utf8::ByteOffset(data, last);
      return lb > fb ? doc.CreateText(data.substr(fb, lb - fb)) : nullptr;
    }
    case NodeKind::Comment: return doc.CreateComment(node.Data());
    case NodeKind::ProcessingInstruction:
      return doc.CreateProcessingInstruction(static_cast<const ProcessingInstruction&>(node).Target(), node.Data());
    case NodeKind::Element: {
      const Element& el = *node.AsElement();
      ElementPtr copy = doc.CreateElement(el.LocalName());
      for (const Attribute& a : el.Attributes()) copy->SetAttribute(a.name, a.value);
      // The start tag takes one position, so the children begin at b + 1.
      long cp = b + 1;
      for (const NodePtr& child : el.Children()) {
        // The element is copied with both tags even if the range covers only one of them; children
        // outside the range give null and are left out, but still advance cp.
        if (NodePtr c = CloneRange(doc, *child, cp, from, to)) doc.InsertNode(*copy, copy->Children().size(), c);
        cp += StreamIndex::Tokens(*child);
      }
      return copy;
    }
  }
  return nullptr;
}

}  // namespace

// The comparison is exact, so the name must already be in lower case.
bool IsFormattingName(std::string_view lowerName) {
  static constexpr std::array<std::string_view, 15> kNames = {
      "b", "i", "u", "em", "strong", "big", "small", "font", "tt", "strike", "s", "sub", "sup", "code", "kbd"};
  return std::find(kNames.begin(), kNames.end(), lowerName) != kNames.end();
}

// The style's display decides, not the tag name, so a style change can turn an inline element into
// a block here.
bool IsBlock(const Document& document, const Element& element) {
  return IsBlockDisplay(document.Style().GetDisplay(element));
}

bool IsHiddenElement(const Document& document, const Element& element) {
  return document.Style().GetDisplay(element) == Display::None;
}

// The outermost editable element: its parent is missing, the root or not editable. In design mode
// the body takes that role unless an earlier test already matched.
bool IsEditingHost(const Document& document, const Element& element) {
  if (!document.IsEditable(element)) return false;
  const Element* parent = element.Parent();
  if (!parent || parent->IsRoot()) return true;
  if (document.DesignMode()) return element.LocalName() == "body";
  return !document.IsEditable(*parent);
}

// True only for the outermost non-editable element; those nested in it have a non-editable parent
// and do not count.
bool IsAtomic(const Document& document, const Element& element) {
  const Element* parent = element.Parent();
  return parent && !parent->IsRoot() && !document.IsEditable(element) && document.IsEditable(*parent);
}

// Returns the innermost block around cp, never the root, and null when there is none.
Element* BlockAt(const Document& document, long cp) {
  for (Element* el = document.ScopeAt(cp); el && !el->IsRoot(); el = el->Parent()) {
    if (IsBlock(document, *el)) return el;
  }
  return nullptr;
}

// Blank text is passed over, but visible text or a comment ends the search, so two elements count
// as neighbours only with nothing but blanks between them.
Element* PreviousElementSibling(const Node& node) {
  for (NodePtr n = node.PreviousSibling(); n; n = n->PreviousSibling()) {
    if (n->IsElement()) return n->AsElement();
    if (!IsBlankText(*n)) return nullptr;
  }
  return nullptr;
}

Element* NextElementSibling(const Node& node) {
  for (NodePtr n = node.NextSibling(); n; n = n->NextSibling()) {
    if (n->IsElement()) return n->AsElement();
    if (!IsBlankText(*n)) return nullptr;
  }
  return nullptr;
}

bool IsLayoutBlank(const Document& document, const Text& text) {
  if (!IsBlankText(text)) return false;
  const Element* parent = text.Parent();
  const Element* prev = PreviousElementSibling(text);
  const Element* next = NextElementSibling(text);
  if ((prev && IsBlock(document, *prev)) || (next && IsBlock(document, *next))) return true;
  return !prev && !next && parent && (parent->IsRoot() || IsBlock(document, *parent));
}

// Hidden elements and nested empty ones do not count as content, but a visible void element does:
// a paragraph holding just a BR is not empty.
bool IsVisiblyEmpty(const Document& document, const Element& element) {
  for (const NodePtr& child : element.Children()) {
    if (child->IsText() && !IsBlankText(*child)) return false;
    if (child->IsElement()) {
      const Element& el = *child->AsElement();
      if (IsHiddenElement(document, el)) continue;
      if (el.IsNoScope() || !IsVisiblyEmpty(document, el)) return false;
    }
  }
  return true;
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

// Copies the tag and attributes without children. The id is left out because it must stay unique
// in the document once both halves of a split stand in it.
ElementPtr CloneShallow(Document& document, const Element& element) {
  ElementPtr copy = document.CreateElement(element.LocalName());
  for (const Attribute& a : element.Attributes()) {
    if (a.name == "id" || a.name == "data-wml-id" || a.name == "data-w-placeholder") continue;
    copy->SetAttribute(a.name, a.value);
  }
  return copy;
}

// Splits from the inside outwards and returns the second half of top. With "a" and a B holding
// "bc" in a P, a split between b and c first divides the B, then the P after the first B, so the
// new P holds a B with "c". The position must lie inside top; otherwise the climb ends at the root
// with null.
ElementPtr SplitUpTo(Document& document, Element& top, long cp, bool keepEmpty) {
  const TreePlace place = document.SplitAt(cp);
  Element* parent = place.parent;
  std::size_t index = place.index;
  while (parent && !parent->IsRoot()) {
    const bool isTop = parent == &top;
    const std::size_t count = parent->Children().size();
    if (!isTop && (index == 0 || index == count)) {  // at an edge: step out without a split
      // Stepping out before or after the element avoids leaving an empty formatting copy in one of
      // the halves.
      index = parent->IndexInParent() + (index == 0 ? 0 : 1);
      parent = parent->Parent();
      continue;
    }
    // An inner split always leaves something on both sides, so when this applies no element has
    // been split yet.
    if (isTop && !keepEmpty && (index == 0 || index == count)) return nullptr;
    ElementPtr second = CloneShallow(document, *parent);
    document.SplitElement(*parent, index, second);
    if (isTop) return second;
    // The second half now stands right after the first, so the next level is divided between them.
    index = parent->IndexInParent() + 1;
    parent = parent->Parent();
  }
  return nullptr;
}

// Merges the next block into first and returns the seam, or -1 with the document untouched. Both
// must have the same name, so a P never joins an H1.
long JoinWithNext(Document& document, Element& first) {
  Element* second = NextElementSibling(first);
  if (!second || second->LocalName() != first.LocalName() || !IsJoinableBlock(first) || !document.IsEditable(first) ||
      !document.IsEditable(*second) || IsHiddenElement(document, *second)) {
    return -1;
  }
  Element& parent = *first.Parent();
  while (first.IndexInParent() + 1 < second->IndexInParent()) {  // blanks between the two
    // NextElementSibling passes only blank text, so nothing visible is lost here.
    document.RemoveNode(parent, first.IndexInParent() + 1);
  }
  // Taken before the join, while the end tag still marks where the first block's content stops;
  // afterwards it would lie behind the second block's content too.
  const long junction = document.EndTagCp(first);
  const std::size_t index = first.Children().size();
  document.JoinElements(first);
  document.NormalizeAround(first, index);
  return junction;
}

long DeleteRange(Document& document, long from, long to, DeleteMode mode) {
  if (from > to) std::swap(from, to);
  if (from == to) return from;
  const bool join = mode != DeleteMode::Markup;
  // The blocks are looked up before anything is removed; Markup mode leaves them null and so never
  // joins paragraphs.
  Element* first = join ? BlockAt(document, from) : nullptr;
  Element* second = join ? BlockAt(document, to) : nullptr;
  NodePtr keepFirst = first ? first->shared_from_this() : nullptr;
  NodePtr keepSecond = second ? second->shared_from_this() : nullptr;

  // Splitting text adds no positions, so from and to still hold, and no text node straddles either
  // end afterwards.
  document.SplitAt(to);
  document.SplitAt(from);
  std::vector<NodePtr> inside;
  CollectInside(document, document.Root(), from, to, inside);
  // Going backwards, no removal shifts the position of a node still waiting.
  for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
    Node& node = **it;
    document.RemoveNode(*node.Parent(), node.IndexInParent());
  }
  MarkupPointer at(document);  // the tidying below may remove tags before `from`
  // Everything removed lay at or after from, so from still marks the gap.
  at.MoveToPosition(document, from);
  // Deleting from after "ab" in one paragraph to before "gh" in the next leaves two remnants side
  // by side, which become "abgh". Blocks with different parents, such as paragraphs in two table
  // cells, stay apart.
  if (first && second && first != second && first->IsInDocument() && second->IsInDocument() &&
      first->Parent() == second->Parent() && NextElementSibling(*first) == second) {
    JoinWithNext(document, *first);
  }
  if (mode == DeleteMode::Edit) DropEmptyFormatting(document, at.Position());
  const TreePlace place = document.Locate(at.Position());
  document.NormalizeAround(*place.parent, place.index);
  return at.Position();
}

long InsertNodeAt(Document& document, long cp, NodePtr node) {
  const TreePlace place = document.SplitAt(cp);
  // The reference is taken first because node is empty after the move; the element itself lives on
  // in the tree.
  Node& inserted = *node;
  document.InsertNode(*place.parent, place.index, std::move(node));
  return document.EndCp(inserted);
}

long InsertPlainText(Document& document, long cp, std::string_view text) {
  std::string line;
  const auto flush = [&] {
    if (line.empty()) return;
    document.InsertTextAt(cp, line);
    // Advances by characters, not bytes, as positions do.
    cp += static_cast<long>(utf8::Count(line));
    line.clear();
  };
  for (char ch : text) {
    // Dropping the CR makes a CR LF pair give one BR. Going byte by byte is fine, as neither value
    // occurs inside a multi-byte UTF-8 character.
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

long InsertFragmentAt(Document& document, long cp, std::vector<NodePtr> nodes) {
  // Only the top-level nodes are checked; a block nested in an inline element does not cause a
  // split.
  const bool hasBlock = std::any_of(nodes.begin(), nodes.end(), [&](const NodePtr& n) {
    return n->IsElement() && IsBlock(document, *n->AsElement());
  });
  Element* paragraph = hasBlock ? BlockAt(document, cp) : nullptr;
  if (paragraph && IsParagraph(paragraph)) {
    // Blocks do not go into a paragraph: split it and put them between the halves.
    ElementPtr second = SplitUpTo(document, *paragraph, cp, true);
    // Content goes after the first half. A heading pasted between "ab" and "cd" ends up between
    // two paragraphs; pasted into an empty paragraph it takes that paragraph's place, as both
    // empty halves are removed.
    cp = document.EndCp(*paragraph);
    if (IsVisiblyEmpty(document, *paragraph)) {
      // Read before the removal, so the content lands where the empty half began.
      cp = document.BeginCp(*paragraph);
      document.RemoveNode(*paragraph->Parent(), paragraph->IndexInParent());
    }
    if (second && IsVisiblyEmpty(document, *second)) {
      document.RemoveNode(*second->Parent(), second->IndexInParent());
    }
  }
  for (NodePtr& node : nodes) {
    if (node->IsText()) {
      document.InsertTextAt(cp, node->Data());
      cp += static_cast<long>(node->AsText()->Length());
    } else {
      cp = InsertNodeAt(document, cp, node);
    }
  }
  const TreePlace place = document.Locate(cp);
  document.NormalizeAround(*place.parent, place.index);
  return cp;
}

std::string RangeHtml(const Document& document, long from, long to) {
  Document& doc = const_cast<Document&>(document);  // clones are new nodes; the tree is not touched
  if (from >= to) return std::string();
  // Starts at the element around from and climbs until one ends at or after to, which makes it
  // hold the whole range.
  Element* common = document.ScopeAt(from);
  while (common && !common->IsRoot() && document.EndTagCp(*common) < to) common = common->Parent();
  const Element& container = common ? *common : document.Root();
  std::string html;
  long cp = container.Children().empty() ? 0 : document.BeginCp(*container.Children().front());
  for (const NodePtr& child : container.Children()) {
    if (NodePtr copy = CloneRange(doc, *child, cp, from, to)) html += OuterHtml(*copy);
    cp += StreamIndex::Tokens(*child);
  }
  // Keep the formatting the content stands in.
  for (const Element* el = common; el && !el->IsRoot() && !IsBlock(document, *el); el = el->Parent()) {
    // Wraps from the inside outwards and stops at the first block, so part of a bold word keeps
    // its B but not the paragraph around it.
    ElementPtr wrapper = CloneShallow(doc, *el);
    std::string open = OuterHtml(*wrapper);
    const std::string close = "</" + el->LocalName() + ">";
    // The wrapper is empty, so cutting the end tag leaves just the start tag: for a B, 7
    // characters less 4 leave 3.
    open.resize(open.size() - close.size());
    html = open + html + close;
  }
  return html;
}

}  // namespace tellmar::htmledit
