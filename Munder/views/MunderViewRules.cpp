// The design view's editing rules: where text may go, paragraphs for typing, atomic units, the last card, clicks and caret moves.
#include "views/MunderView.h"

#include "htmledit/HtmlEditor.h"
#include "model/services/ShellServices.h"

namespace {

using tellmar::htmledit::Adjacency;
using tellmar::htmledit::CaretDirection;
using tellmar::htmledit::ContextType;
using tellmar::htmledit::Element;
using tellmar::htmledit::ElementPtr;
using tellmar::htmledit::MarkupPointer;
using tellmar::htmledit::PointerContext;
namespace keys = tellmar::htmledit::keys;

// Decides what keys, clicks and selections do in the design view before the edit component acts on
// them. Handlers set a MarkupPointer at the caret, click or selection and use its scope to find an
// enclosing "master" unit, whose edges the pointers then snap to, so that it is deleted, passed or
// selected whole. Typing takes another path: the place is checked first, then given a paragraph if
// it lacks one. Caret moves and clicks share the view's one markup pointer, while deletes and
// selection changes work on local ones.
constexpr const char* kLastCardMessage = "This card cannot be deleted.  Every WML deck must have one card.";

// A null element and a missing attribute both give an empty string, so callers can compare the
// mark without testing for either.
std::string AtomicMark(const Element* element) {
  return element != nullptr ? element->GetAttribute("atomicselection").value_or(std::string()) : std::string();
}

bool IsParagraph(const ElementPtr& element) { return element && element->LocalName() == "p"; }

// The unit an element belongs to: itself when marked "master", else the
// nearest "master" above an element marked "slave".
ElementPtr MasterOf(const ElementPtr& element) {
  const std::string mark = AtomicMark(element.get());
  if (mark == "master") return element;
  // Only the element's own mark starts the climb: an unmarked element gives null even inside a
  // master. A "slave" label in a "slave" block in a "master" division climbs past the block and
  // returns the division.
  if (mark != "slave") return nullptr;
  for (ElementPtr up = element->ParentElement(); up; up = up->ParentElement()) {
    if (AtomicMark(up.get()) == "master") return up;
  }
  return nullptr;
}

}  // namespace

// -- Where text may go -----------------------------------------------------------------

BOOL CMunderView::CanEditAt(const MarkupPointer& start, const MarkupPointer& end) {
  // Both ends must be positioned, but after that only the scope of start is judged.
  if (!start.IsPositioned() || !end.IsPositioned()) return FALSE;
  const ElementPtr scope = start.CurrentScope();
  if (!scope) return TRUE;
  if (scope->Id() == "i-wml-template") return FALSE;
  // Hit-testing puts the caret into labels and between a unit's blocks too:
  // text typed there would land in the unit or in content nobody edits.
  if (!scope->IsContentEditable() || AtomicMasterAt(start)) return FALSE;
  return CanEditInImlDocument(start, end);
}

// Refuses only a scope whose class name is exactly "i-iml-document"; an editable area, a scope
// without a class and one with another class are all accepted.
BOOL CMunderView::CanEditInImlDocument(const MarkupPointer& start, const MarkupPointer& end) {
  if (!start.IsPositioned() || !end.IsPositioned()) return FALSE;
  const ElementPtr scope = start.CurrentScope();
  if (!scope) return TRUE;
  const std::string className = scope->ClassName();
  if (className.empty() || className == "i-iml-editablearea") return TRUE;
  return className == "i-iml-document" ? FALSE : TRUE;
}

// TRUE where typed text would have no paragraph around it: at the end of an editable area, right
// before a p, or directly in a card's w-body. PreEditKeyPress asks this only after CanEditAt has
// accepted the place.
BOOL CMunderView::NeedsParagraphAt(const MarkupPointer& pointer) {
  const PointerContext right = pointer.PeekRight();
  const ElementPtr element = right.element();
  if (right.type == ContextType::ExitScope && element && element->ClassName() == "i-iml-editablearea") return TRUE;
  if (right.type == ContextType::EnterScope && IsParagraph(element)) return TRUE;
  // Directly in a card's content, between or after its blocks: WML keeps text in paragraphs.
  const ElementPtr scope = pointer.CurrentScope();
  return scope && scope->HasClass("w-body") && scope->Parent() != nullptr &&
                 scope->Parent()->ClassName() == "i-wml-card"
             ? TRUE
             : FALSE;
}

BOOL CMunderView::InsertParagraphAt(MarkupPointer& pointer) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  auto paragraph = editor->Markup().CreateElement("p");
  if (!paragraph.ok() || !editor->Markup().InsertElement(*paragraph, pointer, pointer).ok()) return FALSE;
  // The new p is empty, as both insertion pointers were the same. Moving inside it before the
  // caret is placed makes the pending character land in the paragraph rather than beside it.
  if (!pointer.MoveAdjacentToElement(**paragraph, Adjacency::AfterBegin)) return FALSE;
  (void)MoveCaretToPointer(pointer, CaretDirection::Forward);
  SetContentChanged();
  return TRUE;
}

HRESULT CMunderView::PreEditKeyPress(EventObject* event) {
  if (event == nullptr) return S_FALSE;
  // A page the view does not show takes no typing, without a sound.
  if (!PageParses() || !showingDesign_) return S_OK;
  if (IsReadOnly()) return S_FALSE;
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return S_FALSE;
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  if (!GetSelectionPointers(start, end)) return S_FALSE;
  // This check must come before the paragraph is inserted, or a refused key would still change the
  // page.
  if (!CanEditAt(start, end)) {
    Beep();
    return S_OK;
  }
  if (!NeedsParagraphAt(start)) return S_FALSE;
  if (!InsertParagraphAt(start)) {
    Beep();
    return S_OK;
  }
  // For Return the new paragraph is already the whole result, so the key ends here; another key
  // goes on and is typed into it.
  return event->keyCode == keys::kReturn ? S_OK : S_FALSE;
}

HRESULT CMunderView::NotifyEditKeyPress(EventObject* /*event*/) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  return editor != nullptr && editor->GetCaret().IsVisible() && PageParses() ? S_FALSE : S_OK;
}

// -- Atomic units ----------------------------------------------------------------------

ElementPtr CMunderView::AtomicMasterAt(const MarkupPointer& pointer) const {
  return pointer.IsPositioned() ? MasterOf(pointer.CurrentScope()) : nullptr;
}

// TRUE means the pointer really moved. A pointer outside units stays where it is and gives FALSE,
// which callers take as a sign that there is nothing to do.
BOOL CMunderView::MovePointerOutOfAtomic(MarkupPointer& pointer, Adjacency adjacency) {
  const ElementPtr master = AtomicMasterAt(pointer);
  return master && pointer.MoveAdjacentToElement(*master, adjacency) ? TRUE : FALSE;
}

BOOL CMunderView::SnapPointersOutOfAtomic(MarkupPointer& start, MarkupPointer& end) {
  // Both moves run before the results are joined, since a short-circuit would leave end inside its
  // unit once start had moved. Two pointers in one unit end up exactly around it; in two units,
  // the range covers both.
  const BOOL movedStart = MovePointerOutOfAtomic(start, Adjacency::BeforeBegin);
  const BOOL movedEnd = MovePointerOutOfAtomic(end, Adjacency::AfterEnd);
  return movedStart || movedEnd ? TRUE : FALSE;
}

// A unit that is not a card gives FALSE, so it can still be deleted from the only card of a deck.
BOOL CMunderView::IsLastCard(const Element* element) {
  if (element == nullptr || element->Id() != "i-wml-card" || GetHtmlDocument() == nullptr) return FALSE;
  return GetHtmlDocument()->GetDocument().AllNamed("i-wml-card").size() == 1 ? TRUE : FALSE;
}

BOOL CMunderView::IsSelectionInAtomicMaster() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  // A selected control is tested by its own element, before the text pointers are fetched.
  if (const ElementPtr control = editor->GetSelection().ControlElement(); control && MasterOf(control)) return TRUE;
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  if (!GetSelectionPointers(start, end)) return FALSE;
  if (AtomicMasterAt(start)) return TRUE;
  if (start.IsEqualTo(end)) return FALSE;
  if (end.PeekLeft().type == ContextType::Text && end.PeekRight().type == ContextType::Text) (void)end.Right(true);
  // With start not in a unit, what is left to find is a master that opens within the range.
  while (start.IsLeftOf(end)) {
    const PointerContext step = start.Right(true);
    // At the end of the document start can no longer advance, so the walk has to stop here.
    if (step.type == ContextType::None) return FALSE;
    if (step.type == ContextType::EnterScope && AtomicMark(step.element().get()) == "master") return TRUE;
  }
  return FALSE;
}

// Expects start and end to enclose the master already, because Remove takes exactly that range.
// The master itself serves only for the last-card test.
BOOL CMunderView::DeleteAtomicUnit(MarkupPointer& start, MarkupPointer& end, const ElementPtr& master) {
  // Backspace and Delete keep the deck's last card as a selection's Delete does.
  if (IsLastCard(master.get())) {
    (void)GetPrompter().MessageBox(kLastCardMessage, "", MB_OK | MB_ICONSTOP, 0);
    // TRUE although nothing was removed: the key counts as handled, so the component does not go
    // on to delete the card itself.
    return TRUE;
  }
  if (!GetHtmlDocument()->Markup().Remove(start, end).ok()) return FALSE;
  SetContentChanged();
  return TRUE;
}

BOOL CMunderView::DeleteBackward() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr || HasSelection()) return FALSE;
  MarkupPointer start(editor->GetDocument());
  if (!editor->GetCaret().MoveMarkupPointerToCaret(start)) return FALSE;
  const PointerContext step = start.Left(true);
  // A step over text means the caret has ordinary characters before it, which are the component's
  // to delete. Stepping over a tag instead may have brought start into a unit, and then its scope
  // shows the master.
  const ElementPtr master = step.type == ContextType::Text ? nullptr : AtomicMasterAt(start);
  // Copied after the step, so both pointers stand inside the unit and the snap spreads them to its
  // two edges.
  MarkupPointer end(start);
  if (!master || !SnapPointersOutOfAtomic(start, end)) {
    // An ordinary delete is left to the component, with the ignore flag raised first;
    // PreEditMouseDown lowers it again when it selects a unit.
    SetIgnoreSelectionChange(true);
    return FALSE;
  }
  return DeleteAtomicUnit(start, end, master);
}

BOOL CMunderView::DeleteForward() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  if (!HasSelection()) {
    if (!editor->GetCaret().MoveMarkupPointerToCaret(start)) return FALSE;
    const PointerContext step = start.Right(true);
    // Mirrors DeleteBackward: with the caret right before a unit, the step to the right enters it
    // and the whole unit goes.
    const ElementPtr master = step.type == ContextType::Text ? nullptr : AtomicMasterAt(start);
    end.MoveToPointer(start);
    if (!master || !SnapPointersOutOfAtomic(start, end)) {
      SetIgnoreSelectionChange(true);
      return FALSE;
    }
    return DeleteAtomicUnit(start, end, master);
  }
  if (!GetSelectionPointers(start, end)) {
    SetIgnoreSelectionChange(true);
    return FALSE;
  }
  const PointerContext step = start.Right(true);
  const ElementPtr element = step.element();
  // Only a selection whose very first step enters a master is taken over. One that starts with
  // text is left to the component, even if a unit follows later.
  if (step.type != ContextType::EnterScope || AtomicMark(element.get()) != "master") {
    SetIgnoreSelectionChange(true);
    return FALSE;
  }
  // A selection that begins with a unit deletes exactly that unit.
  if (!start.MoveAdjacentToElement(*element, Adjacency::BeforeBegin) ||
      !end.MoveAdjacentToElement(*element, Adjacency::AfterEnd)) {
    return FALSE;
  }
  return DeleteAtomicUnit(start, end, element);
}

// -- Caret moves -----------------------------------------------------------------------

BOOL CMunderView::MoveCaretLeft() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  // This pointer only probes. The caret stays put until MoveCaretToPointer, so each FALSE lets the
  // component make its normal move from the old place.
  MarkupPointer& pointer = GetMarkupPointer();
  if (!editor->GetCaret().MoveMarkupPointerToCaret(pointer)) return FALSE;
  const PointerContext step = pointer.Left(true, 1);
  if (step.type == ContextType::None) return FALSE;
  if (step.type != ContextType::Text) {
    if (!MovePointerOutOfAtomic(pointer, Adjacency::BeforeBegin)) return FALSE;
    return MoveCaretToPointer(pointer, CaretDirection::Backward);
  }
  // One character was passed, so look at what lies before it. In "[unit]a" with the caret after
  // the a, this second step meets the unit, and the caret is put between the unit and the a.
  const PointerContext next = pointer.Left(true, 1);
  const ElementPtr element = next.element();
  if (next.type == ContextType::Text || !element || !element->HasAttribute("atomicselection")) return FALSE;
  if (!pointer.MoveAdjacentToElement(*element, Adjacency::AfterEnd)) return FALSE;
  return MoveCaretToPointer(pointer, CaretDirection::Backward);
}

BOOL CMunderView::MoveCaretRight() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  MarkupPointer& pointer = GetMarkupPointer();
  if (!editor->GetCaret().MoveMarkupPointerToCaret(pointer)) return FALSE;
  if (pointer.Right(true).type == ContextType::None) return FALSE;
  // Fails unless the step led into a unit, so plain text and ordinary tags keep the component's
  // own move.
  if (!MovePointerOutOfAtomic(pointer, Adjacency::AfterEnd)) return FALSE;
  return MoveCaretToPointer(pointer, CaretDirection::Forward);
}

HRESULT CMunderView::EditTranslateAccelerator(DISPID dispid, EventObject* event) {
  namespace ids = tellmar::htmledit::dispid;
  if (dispid == ids::kKeyDown && event != nullptr && showingDesign_ && PageParses()) {
    const bool plain = !event->ctrlKey && !event->altKey && !event->shiftKey;
    // Backspace and Delete are tried with Ctrl or Shift held too, but the arrows only when plain,
    // because Shift and Ctrl give them other meanings, such as extending the selection.
    if (!IsReadOnly() && !event->altKey) {
      BOOL handled = FALSE;
      switch (event->keyCode) {
        case keys::kBack: handled = DeleteBackward(); break;
        case keys::kDelete: handled = DeleteForward(); break;
        case keys::kLeft: handled = plain ? MoveCaretLeft() : FALSE; break;
        case keys::kRight: handled = plain ? MoveCaretRight() : FALSE; break;
        default: break;
      }
      if (handled) return S_OK;
    }
    // Ctrl+B, I and U follow the platform's formatting mask and the atomic
    // rule, as the menu commands do; the component's own keys never run.
    if (event->ctrlKey && !event->altKey) {
      struct Shortcut {
        int key;
        unsigned command;
        DWORD bit;
      };
      static constexpr Shortcut kShortcuts[] = {{'B', design_cmd::kBold, 0x1},
                                                {'I', design_cmd::kItalic, 0x2},
                                                {'U', design_cmd::kUnderline, 0x4}};
      for (const Shortcut& shortcut : kShortcuts) {
        if (event->keyCode != shortcut.key) continue;
        if (IsReadOnly() || (GetEnabledCommandMask() & shortcut.bit) == 0 || IsSelectionInAtomicMaster()) {
          Beep();
        } else {
          (void)OnCommand(shortcut.command);
        }
        return S_OK;
      }
    }
  }
  return CZorvekHtmlView::EditTranslateAccelerator(dispid, event);
}

// -- Selection changes -------------------------------------------------------------------

void CMunderView::ShrinkSelectionToParagraph(MarkupPointer& start, MarkupPointer& end) {
  if (start.IsEqualTo(end)) return;
  bool movedStart = false, movedEnd = false;
  if (const PointerContext right = start.PeekRight(); right.type == ContextType::EnterScope && IsParagraph(right.element())) {
    (void)start.Right(true);
    movedStart = true;
  }
  if (const PointerContext left = end.PeekLeft(); left.type == ContextType::EnterScope && IsParagraph(left.element())) {
    (void)end.Left(true);
    movedEnd = true;
  }
  // Selects anew only if both ends stood just outside a p: a range around "<p>one</p>" shrinks to
  // "one". An empty p makes the ends meet, and the selection is left alone.
  if (movedStart && movedEnd && !start.IsEqualTo(end)) SelectRange(start, end, true);
}

void CMunderView::AdjustSelection() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return;
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  if (!GetSelectionPointers(start, end)) return;
  ShrinkSelectionToParagraph(start, end);
  // Runs on the pointers as the shrink left them, and reselects only if one of them stood in a
  // unit; the selection then grows to take in that unit whole.
  if (SnapPointersOutOfAtomic(start, end)) SelectRange(start, end, true);
}

// -- Mouse presses -----------------------------------------------------------------------

BOOL CMunderView::PrepareParagraphCaretAnchor(MarkupPointer& pointer) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  for (;;) {
    const PointerContext step = pointer.Left(true);
    if (step.type == ContextType::None) return FALSE;
    const ElementPtr element = step.element();
    // Going left, a p is entered at its end tag and left at its start tag. Only the latter counts,
    // and the pointer then jumps back to that paragraph's end.
    if (step.type != ContextType::ExitScope || !IsParagraph(element)) continue;
    if (!pointer.MoveAdjacentToElement(*element, Adjacency::BeforeEnd)) return FALSE;
    auto anchor = editor->Markup().CreateElement("span", "ID='temp'");
    return anchor.ok() && editor->Markup().InsertElement(*anchor, pointer, pointer).ok() ? TRUE : FALSE;
  }
}

BOOL CMunderView::PlaceCaretForClick(MarkupPointer& pointer) {
  const ElementPtr scope = pointer.CurrentScope();
  const PointerContext left = pointer.PeekLeft();
  const PointerContext right = pointer.PeekRight();
  // Takes its pointer by value, so a failed search leaves the click's place intact for the rules
  // below and for the caller.
  const auto toParagraphEnd = [this](MarkupPointer from) {
    return PrepareParagraphCaretAnchor(from) && MoveCaretToPointer(from, CaretDirection::Forward);
  };
  if (scope && HasClassName(scope.get(), "i-wml-card")) {
    // Starting from the card's end lets the leftward search meet the card's last paragraph first.
    MarkupPointer at(pointer);
    if (at.MoveAdjacentToElement(*scope, Adjacency::BeforeEnd) && toParagraphEnd(at)) return TRUE;
  }
  // In a card's content outside its paragraphs: the nearest paragraph before the click.
  if (scope && scope->HasClass("w-body") && toParagraphEnd(pointer)) return TRUE;
  if (left.type == ContextType::EnterScope && HasClassName(left.element().get(), "i-wml-card") &&
      toParagraphEnd(pointer)) {
    return TRUE;
  }
  if (right.type == ContextType::ExitScope && right.element() && right.element()->LocalName() == "body" &&
      toParagraphEnd(pointer)) {
    return TRUE;
  }
  // Above a card (before its start tag): the start of its first paragraph.
  if (right.type == ContextType::EnterScope && HasClassName(right.element().get(), "i-wml-card")) {
    for (const ElementPtr& p : GetHtmlDocument()->GetDocument().ElementsByTagName("p")) {
      if (!p->IsInside(*right.element())) continue;
      MarkupPointer at(pointer);
      return at.MoveAdjacentToElement(*p, Adjacency::AfterBegin) && MoveCaretToPointer(at, CaretDirection::Forward)
                 ? TRUE
                 : FALSE;
    }
  }
  return FALSE;
}

HRESULT CMunderView::PreEditMouseDown(EventObject* event) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (event == nullptr || editor == nullptr || !PageParses() || !showingDesign_) return S_FALSE;
  if (IsOutsideBodyClientArea(event)) return S_FALSE;
  const long cp = editor->PositionAtPoint(event->clientX, event->clientY);
  if (cp < 0) return S_FALSE;
  MarkupPointer& pointer = GetMarkupPointer();
  pointer.MoveToPosition(editor->GetDocument(), cp);
  // Tried before the unit lookup, so a press in a gap of a card gets a caret even where a master
  // encloses it.
  if (PlaceCaretForClick(pointer)) return S_OK;

  // A press inside a unit selects it whole. The event names the innermost
  // element under the pointer (a label, a picture), the position its scope.
  ElementPtr master = MasterOf(event->srcElement);
  // Falls back to the position's scope when the event's element belongs to no unit.
  if (!master) master = AtomicMasterAt(pointer);
  if (master) {
    MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
    if (start.MoveAdjacentToElement(*master, Adjacency::BeforeBegin) &&
        end.MoveAdjacentToElement(*master, Adjacency::AfterEnd)) {
      SetIgnoreSelectionChange(false);
      SelectRange(start, end, false);
      return S_OK;
    }
  }
  if (event->button == tellmar::htmledit::buttons::kRight) {
    // The context menu acts where the click was.
    (void)MoveCaretToPointer(pointer, CaretDirection::Same);
  }
  return S_FALSE;
}

HRESULT CMunderView::PreEditContextMenu(EventObject* /*event*/) {
  // The component's own contextmenu event brings the view's menu.
  return S_FALSE;
}
