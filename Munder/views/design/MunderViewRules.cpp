// The design view's editing rules: where text may go, paragraphs for typing, atomic units, the last card, clicks and caret moves.
#include "views/MunderView.h"

#include "htmledit/HtmlEditor.h"
#include "model/services/ShellServices.h"
#include "views/design/DesignCardTracker.h"
#include "views/design/DesignRules.h"

namespace {

using tellmar::htmledit::Adjacency;
using tellmar::htmledit::CaretDirection;
using tellmar::htmledit::ContextType;
using tellmar::htmledit::ElementPtr;
using tellmar::htmledit::HookResult;
using tellmar::htmledit::MarkupPointer;
using tellmar::htmledit::PointerContext;
namespace keys = tellmar::htmledit::keys;

constexpr const char* kLastCardMessage = "This card cannot be deleted.  Every WML deck must have one card.";

}  // namespace

// -- Typing ------------------------------------------------------------------------------

BOOL CMunderView::InsertParagraphAt(MarkupPointer& pointer) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  auto paragraph = editor->Markup().CreateElement("p");
  if (!paragraph.ok() || !editor->Markup().InsertElement(*paragraph, pointer, pointer).ok()) return FALSE;
  if (!pointer.MoveAdjacentToElement(**paragraph, Adjacency::AfterBegin)) return FALSE;
  (void)MoveCaretToPointer(pointer, CaretDirection::Forward);
  SetContentChanged();
  return TRUE;
}

HookResult CMunderView::PreEditKeyPress(EventObject* event) {
  if (event == nullptr) return HookResult::Continue;
  // A page the view does not show takes no typing, without a sound.
  if (!PageParses() || !state_.IsShowingDesign()) return HookResult::Handled;
  if (IsReadOnly()) return HookResult::Continue;
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return HookResult::Continue;
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  if (!GetSelectionPointers(start, end)) return HookResult::Continue;
  if (!design_rules::CanEditAt(start, end)) {
    Beep();
    return HookResult::Handled;
  }
  if (!design_rules::NeedsParagraphAt(start)) return HookResult::Continue;
  if (!InsertParagraphAt(start)) {
    Beep();
    return HookResult::Handled;
  }
  return event->keyCode == keys::kReturn ? HookResult::Handled : HookResult::Continue;
}

HookResult CMunderView::NotifyEditKeyPress(EventObject* /*event*/) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  return editor != nullptr && editor->GetCaret().IsVisible() && PageParses() ? HookResult::Continue
                                                                             : HookResult::Handled;
}

// -- Atomic units ----------------------------------------------------------------------

BOOL CMunderView::IsSelectionInAtomicMaster() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  if (design_rules::AtomicMasterOf(editor->GetSelection().ControlElement())) return TRUE;
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  if (!GetSelectionPointers(start, end)) return FALSE;
  return design_rules::RangeTouchesAtomicMaster(start, end) ? TRUE : FALSE;
}

// Whether the key was handled: true also when the unit is the last card and stays.
bool CMunderView::DeleteAtomicUnit(MarkupPointer& start, MarkupPointer& end, const ElementPtr& master) {
  // Backspace and Delete keep the deck's last card as a selection's Delete does.
  if (design_rules::IsLastCard(GetHtmlDocument()->GetDocument(), master.get())) {
    // A box with one button: its answer says nothing.
    (void)GetPrompter().MessageBox(kLastCardMessage, "", MB_OK | MB_ICONSTOP, 0);
    return true;
  }
  const bool card = IsDesignCard(*master);
  if (!GetHtmlDocument()->Markup().Remove(start, end).ok()) return false;
  SetContentChanged();
  // Where the card stood, between cards, no text or tool can go: the caret
  // goes to the start of the card that now stands there, or where a click
  // there puts it.
  if (card) PlaceCaretWhereCardWas(start);
  return true;
}

void CMunderView::PlaceCaretWhereCardWas(const MarkupPointer& where) {
  MarkupPointer at(where);
  const PointerContext right = at.PeekRight();
  if (right.type == ContextType::EnterScope && right.element() && IsDesignCard(*right.element())) {
    if (const ElementPtr p = design_rules::FirstParagraphIn(GetHtmlDocument()->GetDocument(), *right.element());
        p && at.MoveAdjacentToElement(*p, Adjacency::AfterBegin) && MoveCaretToPointer(at, CaretDirection::Forward)) {
      return;
    }
    (void)at.MoveToPointer(where);
  }
  (void)PlaceCaretForClick(at);
}

bool CMunderView::DeleteAtCaret(bool forward) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return false;
  MarkupPointer caret(editor->GetDocument()), start(editor->GetDocument()), end(editor->GetDocument());
  if (!editor->GetCaret().MoveMarkupPointerToCaret(caret)) return false;
  const ElementPtr master = design_rules::AtomicUnitBesideCaret(caret, forward, start, end);
  if (!master) {
    SetIgnoreSelectionChange(true);
    return false;
  }
  return DeleteAtomicUnit(start, end, master);
}

BOOL CMunderView::DeleteBackward() {
  if (GetHtmlDocument() == nullptr || HasSelection()) return FALSE;
  return DeleteAtCaret(false) ? TRUE : FALSE;
}

BOOL CMunderView::DeleteForward() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  if (!HasSelection()) return DeleteAtCaret(true) ? TRUE : FALSE;
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  if (!GetSelectionPointers(start, end)) {
    SetIgnoreSelectionChange(true);
    return FALSE;
  }
  const ElementPtr unit = design_rules::AtomicUnitOpening(start);
  if (!unit) {
    SetIgnoreSelectionChange(true);
    return FALSE;
  }
  // A selection that begins with a unit deletes exactly that unit.
  if (!start.MoveAdjacentToElement(*unit, Adjacency::BeforeBegin) ||
      !end.MoveAdjacentToElement(*unit, Adjacency::AfterEnd)) {
    return FALSE;
  }
  return DeleteAtomicUnit(start, end, unit) ? TRUE : FALSE;
}

// -- Caret moves -----------------------------------------------------------------------

bool CMunderView::MoveCaretPastAtomic(bool left) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return false;
  MarkupPointer& pointer = GetMarkupPointer();
  if (!editor->GetCaret().MoveMarkupPointerToCaret(pointer)) return false;
  const MarkupPointer caret(pointer);
  const bool moved = left ? design_rules::LeftArrowPastAtomic(pointer) : design_rules::RightArrowPastAtomic(pointer);
  if (!moved) {
    // The component's step would leave a card's content for the card's frame.
    (void)pointer.MoveToPointer(caret);
    if (HasSelection() || !design_rules::ArrowPastCardEdge(pointer, left)) return false;
    if (pointer.IsEqualTo(caret)) return true;  // no paragraph that way: the key does nothing
  }
  return MoveCaretToPointer(pointer, left ? CaretDirection::Backward : CaretDirection::Forward) != FALSE;
}

HookResult CMunderView::EditTranslateAccelerator(DISPID dispid, EventObject* event) {
  namespace ids = tellmar::htmledit::dispid;
  if (dispid == ids::kKeyDown && event != nullptr && state_.IsShowingDesign() && PageParses()) {
    const bool plain = !event->ctrlKey && !event->altKey && !event->shiftKey;
    if (!IsReadOnly() && !event->altKey) {
      bool handled = false;
      switch (event->keyCode) {
        case keys::kBack: handled = DeleteBackward() != FALSE; break;
        case keys::kDelete: handled = DeleteForward() != FALSE; break;
        case keys::kLeft: handled = plain && MoveCaretPastAtomic(true); break;
        case keys::kRight: handled = plain && MoveCaretPastAtomic(false); break;
        default: break;
      }
      if (handled) return HookResult::Handled;
    }
    // Ctrl+B, I and U follow the platform's formatting mask and the atomic
    // rule, as the menu commands do; the component's own keys never run.
    if (event->ctrlKey && !event->altKey) {
      struct Shortcut {
        int key;
        unsigned command;
        DWORD bit;
      };
      static constexpr Shortcut kShortcuts[] = {
          {'B', design_cmd::kBold, 0x1}, {'I', design_cmd::kItalic, 0x2}, {'U', design_cmd::kUnderline, 0x4}};
      for (const Shortcut& shortcut : kShortcuts) {
        if (event->keyCode != shortcut.key) continue;
        if (IsReadOnly() || (GetEnabledCommandMask() & shortcut.bit) == 0 || IsSelectionInAtomicMaster()) {
          Beep();
        } else {
          (void)OnCommand(shortcut.command);
        }
        return HookResult::Handled;
      }
    }
  }
  return CZorvekHtmlView::EditTranslateAccelerator(dispid, event);
}

// -- Selection changes -------------------------------------------------------------------

void CMunderView::AdjustSelection() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return;
  MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
  if (!GetSelectionPointers(start, end)) return;
  // A caret that a move put inside a unit goes beside it: only a click on
  // the unit, or a range, selects it, so that the next key never replaces
  // it unasked.
  if (start.IsEqualTo(end)) {
    if (design_rules::MovePointerBesideAtomic(start)) SelectRange(start, start, true);
    return;
  }
  if (design_rules::ShrinkSelectionToParagraph(start, end)) SelectRange(start, end, true);
  if (design_rules::SnapPointersOutOfAtomic(start, end)) SelectRange(start, end, true);
}

// -- Mouse presses -----------------------------------------------------------------------

BOOL CMunderView::PrepareParagraphCaretAnchor(MarkupPointer& pointer) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr || !design_rules::MoveToParagraphEndBefore(pointer)) return FALSE;
  auto anchor = editor->Markup().CreateElement("span", "ID='temp'");
  return anchor.ok() && editor->Markup().InsertElement(*anchor, pointer, pointer).ok() ? TRUE : FALSE;
}

BOOL CMunderView::PlaceCaretForClick(MarkupPointer& pointer) {
  const ElementPtr scope = pointer.CurrentScope();
  const PointerContext left = pointer.PeekLeft();
  const PointerContext right = pointer.PeekRight();
  const auto toParagraphEnd = [this](MarkupPointer from) {
    return PrepareParagraphCaretAnchor(from) && MoveCaretToPointer(from, CaretDirection::Forward);
  };
  if (scope && HasClassName(scope.get(), "i-wml-card")) {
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
    if (const ElementPtr p = design_rules::FirstParagraphIn(GetHtmlDocument()->GetDocument(), *right.element())) {
      MarkupPointer at(pointer);
      return at.MoveAdjacentToElement(*p, Adjacency::AfterBegin) && MoveCaretToPointer(at, CaretDirection::Forward)
                 ? TRUE
                 : FALSE;
    }
  }
  return FALSE;
}

HookResult CMunderView::PreEditMouseDown(EventObject* event) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (event == nullptr || editor == nullptr || !PageParses() || !state_.IsShowingDesign()) return HookResult::Continue;
  if (IsOutsideBodyClientArea(event)) return HookResult::Continue;
  const long cp = editor->PositionAtPoint(event->clientX, event->clientY);
  if (cp < 0) return HookResult::Continue;
  MarkupPointer& pointer = GetMarkupPointer();
  pointer.MoveToPosition(editor->GetDocument(), cp);
  if (PlaceCaretForClick(pointer)) return HookResult::Handled;

  // A press on a unit selects it whole. The event names the innermost
  // element under the pointer (a label, a picture, the link's text). A press
  // beside a line that ends (or starts) in a unit hit-tests to a position in
  // it but is not on it: the caret goes beside the unit (the component puts
  // it there for the left button; the pointer serves the right one's).
  const ElementPtr master = design_rules::AtomicMasterOf(event->srcElement);
  if (!master) (void)design_rules::MovePointerBesideAtomic(pointer);
  if (master) {
    MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
    if (start.MoveAdjacentToElement(*master, Adjacency::BeforeBegin) &&
        end.MoveAdjacentToElement(*master, Adjacency::AfterEnd)) {
      SetIgnoreSelectionChange(false);
      SelectRange(start, end, false);
      return HookResult::Handled;
    }
  }
  if (event->button == tellmar::htmledit::buttons::kRight) {
    // The context menu acts where the click was.
    (void)MoveCaretToPointer(pointer, CaretDirection::Same);
  }
  return HookResult::Continue;
}

HookResult CMunderView::PreEditContextMenu(EventObject* /*event*/) {
  // The component's own contextmenu event brings the view's menu.
  return HookResult::Continue;
}
