// The design view's editing rules as answers over the editing component's DOM.
#include "views/design/DesignRules.h"

#include <string>

namespace design_rules {

namespace {

using tellmar::htmledit::ContextType;
using tellmar::htmledit::PointerContext;

// A null element and a missing attribute both come back as an empty mark, so callers can compare
// the result without checking first.
std::string AtomicMark(const Element* element) {
  return element != nullptr ? element->GetAttribute("atomicselection").value_or(std::string()) : std::string();
}

bool IsParagraph(const ElementPtr& element) { return element && element->LocalName() == "p"; }

// The element that holds a card's content (its paragraphs), inside the card beside its title.
bool IsCardContent(const Element* element) {
  // The class is looked for among the element's classes, but the parent's class text must match as
  // a whole: a parent with a further class beside it does not count.
  return element != nullptr && element->HasClass("w-body") && element->Parent() != nullptr &&
         element->Parent()->ClassName() == "i-wml-card";
}

}  // namespace

// A master answers for itself and a slave for its nearest master ancestor. An element with any
// other mark, or none, gives null at once, even when it stands inside a master.
ElementPtr AtomicMasterOf(const ElementPtr& element) {
  const std::string mark = AtomicMark(element.get());
  if (mark == "master") return element;
  if (mark != "slave") return nullptr;
  for (ElementPtr up = element->ParentElement(); up; up = up->ParentElement()) {
    if (AtomicMark(up.get()) == "master") return up;
  }
  return nullptr;
}

ElementPtr AtomicMasterAt(const MarkupPointer& pointer) {
  return pointer.IsPositioned() ? AtomicMasterOf(pointer.CurrentScope()) : nullptr;
}

// -- Where text may go -----------------------------------------------------------------

bool CanEditAt(const MarkupPointer& start, const MarkupPointer& end) {
  // The order of the checks matters: a place without a scope is allowed before the scope is read,
  // and the template is refused whatever its editable state.
  if (!start.IsPositioned() || !end.IsPositioned()) return false;
  const ElementPtr scope = start.CurrentScope();
  if (!scope) return true;
  if (scope->Id() == "i-wml-template") return false;
  // Hit-testing puts the caret into labels and between a unit's blocks too:
  // text typed there would land in the unit or in content nobody edits.
  if (!scope->IsContentEditable() || AtomicMasterAt(start)) return false;
  return CanEditInImlDocument(start, end);
}

// Only the scope of `start` decides; `end` merely has to be positioned.
bool CanEditInImlDocument(const MarkupPointer& start, const MarkupPointer& end) {
  if (!start.IsPositioned() || !end.IsPositioned()) return false;
  const ElementPtr scope = start.CurrentScope();
  if (!scope) return true;
  return scope->ClassName() != "i-iml-document";
}

// Looks at what follows without moving the pointer. It is true right before the end of an editable
// area, right before a paragraph opens, and anywhere directly in a card's content.
bool NeedsParagraphAt(const MarkupPointer& pointer) {
  const PointerContext right = pointer.PeekRight();
  const ElementPtr element = right.element();
  if (right.type == ContextType::ExitScope && element && element->ClassName() == "i-iml-editablearea") return true;
  if (right.type == ContextType::EnterScope && IsParagraph(element)) return true;
  // Directly in a card's content, between or after its blocks: WML keeps text in paragraphs.
  return IsCardContent(pointer.CurrentScope().get());
}

bool IsLastCard(const Document& document, const Element* element) {
  if (element == nullptr || element->Id() != "i-wml-card") return false;
  // Cards share one id, so the id is counted over the whole document rather than looked up once.
  return document.AllNamed("i-wml-card").size() == 1;
}

// -- Atomic units ----------------------------------------------------------------------

bool MovePointerOutOfAtomic(MarkupPointer& pointer, Adjacency adjacency) {
  const ElementPtr master = AtomicMasterAt(pointer);
  // Without a master the pointer is left where it was and the answer is false.
  return master && pointer.MoveAdjacentToElement(*master, adjacency);
}

bool MovePointerBesideAtomic(MarkupPointer& pointer) {
  const ElementPtr master = AtomicMasterAt(pointer);
  if (!master) return false;
  const Document& document = *pointer.GetDocument();
  const long before = document.BeginCp(*master), after = document.EndCp(*master);
  const long at = pointer.Position();
  // The nearer edge wins, and a tie goes before the unit. With a unit from 10 to 20, a pointer at
  // 17 has 3 < 7 and goes after it; at 15, 5 < 5 fails and it goes before.
  return pointer.MoveAdjacentToElement(*master,
                                       after - at < at - before ? Adjacency::AfterEnd : Adjacency::BeforeBegin);
}

bool SnapPointersOutOfAtomic(MarkupPointer& start, MarkupPointer& end) {
  // Both moves are made before the results are joined: a direct `||` of the calls would leave
  // `end` inside its unit whenever `start` had moved.
  const bool movedStart = MovePointerOutOfAtomic(start, Adjacency::BeforeBegin);
  const bool movedEnd = MovePointerOutOfAtomic(end, Adjacency::AfterEnd);
  return movedStart || movedEnd;
}

// The pointers are taken by value, so the walk below does not move the caller's.
bool RangeTouchesAtomicMaster(MarkupPointer start, MarkupPointer end) {
  if (AtomicMasterAt(start)) return true;
  if (start.IsEqualTo(end)) return false;
  // An end in the middle of text moves one step on. Only text is passed, so no unit is added to
  // the range.
  if (end.PeekLeft().type == ContextType::Text && end.PeekRight().type == ContextType::Text) (void)end.Right(true);
  while (start.IsLeftOf(end)) {
    const PointerContext step = start.Right(true);
    if (step.type == ContextType::None) return false;
    // Masters that open within the range are found here; one already around `start` was caught by
    // the first check.
    if (step.type == ContextType::EnterScope && AtomicMark(step.element().get()) == "master") return true;
  }
  return false;
}

// Steps once from the caret and, if that lands in a unit, sets `start` and `end` around it. Both
// are overwritten even when the result is null, so they hold a unit only when a master is
// returned.
ElementPtr AtomicUnitBesideCaret(const MarkupPointer& caret, bool forward, MarkupPointer& start, MarkupPointer& end) {
  (void)start.MoveToPointer(caret);
  const PointerContext step = forward ? start.Right(true) : start.Left(true);
  // A step over text cannot have entered a unit, so the scope is not examined then.
  const ElementPtr master = step.type == ContextType::Text ? nullptr : AtomicMasterAt(start);
  (void)end.MoveToPointer(start);
  return master && SnapPointersOutOfAtomic(start, end) ? master : nullptr;
}

ElementPtr AtomicUnitOpening(const MarkupPointer& start) {
  const PointerContext step = start.PeekRight();
  const ElementPtr element = step.element();
  return step.type == ContextType::EnterScope && AtomicMark(element.get()) == "master" ? element : nullptr;
}

// -- Caret moves -----------------------------------------------------------------------

bool LeftArrowPastAtomic(MarkupPointer& pointer) {
  // One character at most, so that the caret's next place can be tested for a unit standing right
  // before it.
  const PointerContext step = pointer.Left(true, 1);
  if (step.type == ContextType::None) return false;
  if (step.type != ContextType::Text) return MovePointerOutOfAtomic(pointer, Adjacency::BeforeBegin);
  // The first step passed a character; this second one looks at what lies beyond it. If that is a
  // marked element, the caret goes right after it instead of into it. On false the pointer has
  // still moved, so the caller cannot take it as the old caret.
  const PointerContext next = pointer.Left(true, 1);
  const ElementPtr element = next.element();
  if (next.type == ContextType::Text || !element || !element->HasAttribute("atomicselection")) return false;
  return pointer.MoveAdjacentToElement(*element, Adjacency::AfterEnd);
}

bool RightArrowPastAtomic(MarkupPointer& pointer) {
  if (pointer.Right(true).type == ContextType::None) return false;
  return MovePointerOutOfAtomic(pointer, Adjacency::AfterEnd);
}

// True means that the caret stood at the card's edge, even when no paragraph lies beyond;
// `pointer` then stays in place. The walk uses a copy, so a false answer does not move it either.
bool ArrowPastCardEdge(MarkupPointer& pointer, bool left) {
  // Only end tags (start tags, going left) lie between the caret and the edge.
  MarkupPointer walk(pointer);
  for (;;) {
    const PointerContext step = left ? walk.Left(true) : walk.Right(true);
    // Text or an opening element before the edge means that the caret can still move within the
    // card.
    if (step.type != ContextType::ExitScope) return false;
    if (IsCardContent(step.element().get())) break;
  }
  if (left ? MoveToParagraphEndBefore(walk) : MoveToParagraphStartAfter(walk)) (void)pointer.MoveToPointer(walk);
  return true;
}

// -- Selections and clicks ---------------------------------------------------------------

bool ShrinkSelectionToParagraph(MarkupPointer& start, MarkupPointer& end) {
  // For a selection drawn around a whole paragraph, both ends step inside it. True needs both to
  // move and something to remain between them: around an empty paragraph they meet and the answer
  // is false, though the pointers have moved.
  if (start.IsEqualTo(end)) return false;
  bool movedStart = false, movedEnd = false;
  if (const PointerContext right = start.PeekRight();
      right.type == ContextType::EnterScope && IsParagraph(right.element())) {
    (void)start.Right(true);
    movedStart = true;
  }
  if (const PointerContext left = end.PeekLeft(); left.type == ContextType::EnterScope && IsParagraph(left.element())) {
    (void)end.Left(true);
    movedEnd = true;
  }
  return movedStart && movedEnd && !start.IsEqualTo(end);
}

bool MoveToParagraphEndBefore(MarkupPointer& pointer) {
  for (;;) {
    const PointerContext step = pointer.Left(true);
    if (step.type == ContextType::None) return false;
    const ElementPtr element = step.element();
    // Going left, a paragraph is left through its start tag, so the walk first crosses all of it
    // and then jumps to its end. Begun inside a paragraph, it would find that same one.
    if (step.type != ContextType::ExitScope || !IsParagraph(element)) continue;
    return pointer.MoveAdjacentToElement(*element, Adjacency::BeforeEnd);
  }
}

bool MoveToParagraphStartAfter(MarkupPointer& pointer) {
  for (;;) {
    const PointerContext step = pointer.Right(true);
    if (step.type == ContextType::None) return false;
    // Going right, entering a paragraph already leaves the pointer at its start, so no jump is
    // needed.
    if (step.type == ContextType::EnterScope && IsParagraph(step.element())) return true;
  }
}

ElementPtr FirstParagraphIn(const Document& document, const Element& card) {
  for (const ElementPtr& p : document.ElementsByTagName("p")) {
    // Paragraphs at any depth in the card count; null means the card has none.
    if (p->IsInside(card)) return p;
  }
  return nullptr;
}

}  // namespace design_rules
