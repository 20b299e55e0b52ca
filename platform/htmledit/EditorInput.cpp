// The editing component's input: keys, mouse, drag and drop, the clipboard, and their default actions.
#include <algorithm>

#include "CaretMotion.h"
#include "EditActions.h"
#include "TextFlattener.h"
#include "TextSearch.h"
#include "Utf8.h"
#include "htmledit/HtmlEditor.h"

namespace tellmar::htmledit {

namespace {

// Turns the host's keys, mouse, drag and clipboard calls into events, and then into default
// actions. Key and mouse calls build an EventObject and give it to Dispatch together with the
// default action; drag, drop and clipboard calls fire the event and test for cancelling
// themselves. Defaults that change content go through RunEdit to the edit actions, the others move
// the selection. Two members link separate calls: mouseSelecting_ is set by a press and cleared by
// MouseUp, and dragSource_ lives from DragStart to DragEnd, so Drop has to come before DragEnd for
// a move to remove its source.
bool IsControlSelectable(const Element& el) { return el.LocalName() == "img" || el.LocalName() == "object"; }

}  // namespace

EventObject HtmlEditor::MakeKeyEvent(std::int32_t id, int keyCode, Modifiers modifiers) {
  EventObject event;
  event.type = id;
  event.keyCode = keyCode;
  event.ctrlKey = modifiers.ctrl;
  event.shiftKey = modifiers.shift;
  event.altKey = modifiers.alt;
  const long caret = selection_.CaretPosition();
  Element* scope = caret >= 0 ? doc_.ScopeAt(caret) : nullptr;
  // A key has no target of its own, so it is reported on the element around the caret, or on the
  // body when there is no caret.
  event.srcElement = scope ? std::static_pointer_cast<Element>(scope->shared_from_this()) : doc_.Body();
  return event;
}

EventObject HtmlEditor::MakeMouseEvent(std::int32_t id, const MouseInput& input) {
  EventObject event;
  event.type = id;
  event.button = input.button;
  event.clientX = input.clientX;
  event.clientY = input.clientY;
  event.screenX = input.screenX;
  event.screenY = input.screenY;
  event.ctrlKey = input.modifiers.ctrl;
  event.shiftKey = input.modifiers.shift;
  event.altKey = input.modifiers.alt;
  event.srcElement = input.target;
  // A target given by the host wins over the hit test. Without a layout, or with nothing under the
  // point, the event goes to the body.
  if (!event.srcElement && layout_) event.srcElement = layout_->ElementAtPoint(input.clientX, input.clientY);
  if (!event.srcElement) event.srcElement = doc_.Body();
  return event;
}

// --- Keys ------------------------------------------------------------------------------

bool HtmlEditor::KeyDown(int keyCode, Modifiers modifiers) {
  EventObject event = MakeKeyEvent(dispid::kKeyDown, keyCode, modifiers);
  // The default action reads the event object and not the arguments, so a key code or modifier
  // changed by a handler takes effect.
  return Dispatch(dispid::kKeyDown, event, true, [&] { return DefaultKeyDown(event); });
}

bool HtmlEditor::KeyPress(char32_t character, Modifiers modifiers) {
  // For this event keyCode carries the character itself; DefaultKeyPress casts it back.
  EventObject event = MakeKeyEvent(dispid::kKeyPress, static_cast<int>(character), modifiers);
  return Dispatch(dispid::kKeyPress, event, false, [&] { return DefaultKeyPress(event); });
}

void HtmlEditor::KeyUp(int keyCode, Modifiers modifiers) {
  EventObject event = MakeKeyEvent(dispid::kKeyUp, keyCode, modifiers);
  Dispatch(dispid::kKeyUp, event, false, nullptr);
}

bool HtmlEditor::DefaultKeyDown(const EventObject& event) {
  // Ctrl together with Alt is not taken as Ctrl, because AltGr arrives that way on Windows:
  // characters typed with it must not set off shortcuts.
  const bool ctrl = event.ctrlKey && !event.altKey;
  switch (event.keyCode) {
    case keys::kBack: return RunEdit(UndoKind::Edit, [this] { return actions_->DeleteBackward(); });
    case keys::kDelete:
      // Shift+Delete cuts, but Ctrl+Shift+Delete falls through to the plain forward deletion.
      if (event.shiftKey && !ctrl) return ClipboardCommand(dispid::kCut);
      return RunEdit(UndoKind::Edit, [this] { return actions_->DeleteForward(); });
    case keys::kInsert:
      // Ctrl is tested first, so Ctrl+Shift+Insert copies and does not paste.
      if (ctrl) return ClipboardCommand(dispid::kCopy);
      if (event.shiftKey) return ClipboardCommand(dispid::kPaste);
      return false;
    case keys::kLeft:
    case keys::kRight:
    case keys::kUp:
    case keys::kDown:
    case keys::kHome:
    case keys::kEnd:
    case keys::kPageUp:
    case keys::kPageDown: return MoveCaret(event.keyCode, event.shiftKey, ctrl);
    default: break;
  }
  if (!ctrl) return false;
  // Letter keys have the code of their capital letter, whatever the state of Shift. Ctrl+Shift+Z
  // therefore undoes just as Ctrl+Z does.
  switch (event.keyCode) {
    case 'A': return ExecCommand("SelectAll").ok();
    case 'C': return ClipboardCommand(dispid::kCopy);
    case 'X': return ClipboardCommand(dispid::kCut);
    case 'V': return ClipboardCommand(dispid::kPaste);
    case 'Z': return Undo();
    case 'Y': return Redo();
    // A refused command, such as Bold in content that is not editable, makes the key count as not
    // handled.
    case 'B': return ExecCommand("Bold").ok();
    case 'I': return ExecCommand("Italic").ok();
    case 'U': return ExecCommand("Underline").ok();
    default: return false;
  }
}

bool HtmlEditor::DefaultKeyPress(const EventObject& event) {
  const auto c = static_cast<char32_t>(event.keyCode);
  if (c == '\r' || c == '\n') {
    const bool lineBreak = event.shiftKey;  // a designer may have set it
    return RunEdit(UndoKind::Edit,
                   [&] { return lineBreak ? actions_->InsertLineBreak() : actions_->InsertParagraph(); });
  }
  // Control characters insert nothing; Backspace, for one, has done its work in KeyDown. Ctrl+Alt
  // is let through so that AltGr characters can be typed.
  if (c < 0x20 || c == 0x7F || (event.ctrlKey && !event.altKey)) return false;
  return RunEdit(UndoKind::Typing, [&] { return actions_->InsertCharacter(c); });
}

// Works out a new active end from the key, then either extends from the anchor (Shift) or sets a
// caret. `target` starts as the current position, so a move that finds no place to go leaves the
// caret where it is.
bool HtmlEditor::MoveCaret(int keyCode, bool shift, bool ctrl) {
  long active =
      selection_.GetType() == SelectionType::None ? selection_.CaretPosition() : selection_.Active().Position();
  // With neither a selection nor a caret, the move starts from the beginning of the host found at
  // position 0.
  if (active < 0) active = HostEdge(doc_, 0, false);
  const long anchor = selection_.GetType() == SelectionType::None ? active : selection_.Anchor().Position();
  const bool forward =
      keyCode == keys::kRight || keyCode == keys::kDown || keyCode == keys::kEnd || keyCode == keys::kPageDown;
  // Plain Left or Right on a selection only drops it at one edge: with 5 to 9 selected, Right
  // gives 9 and Left gives 5. This is tested before Ctrl, so Ctrl+Right gives 9 as well.
  const bool collapsing =
      !shift && (selection_.GetType() == SelectionType::Text || selection_.GetType() == SelectionType::Control);
  long target = active;
  switch (keyCode) {
    case keys::kLeft:
    case keys::kRight:
      if (collapsing) {
        target = forward ? selection_.End() : selection_.Start();
      } else if (ctrl) {
        target = forward ? NextWordStart(doc_, active) : PreviousWordStart(doc_, active);
        // A word search can run past the editing host, so the snapped result is held between the
        // host's two edges.
        target = std::clamp(SnapToCaretPosition(doc_, target, forward), HostEdge(doc_, active, false),
                            HostEdge(doc_, active, true));
      } else {
        target = NextCaretStop(doc_, active, forward);
      }
      break;
    case keys::kUp:
    case keys::kDown:
    case keys::kPageUp:
    case keys::kPageDown: {
      const bool page = keyCode == keys::kPageUp || keyCode == keys::kPageDown;
      if (layout_) {
        const int step = forward ? 1 : -1;
        // The sign gives the direction: Page Up with 20 lines to a page moves by -20.
        long moved = layout_->MoveByLines(active, (page ? layout_->LinesPerPage() : 1) * step);
        // Lines of a non-editable block (a card's title) hold no caret: the
        // move goes on past them; with no line left, to the line's end.
        bool passed = false;
        // The guard ends the loop after at most as many steps as the document has positions, even
        // if the layout keeps returning uneditable lines.
        for (long guard = doc_.Length(); moved >= 0 && IsInUneditableBlock(doc_, moved) && guard > 0; --guard) {
          // Goes on by single lines even for a page move, so the caret stops at the first line
          // that can hold it.
          moved = layout_->MoveByLines(moved, step);
          passed = true;
        }
        // A line move lands beside a unit it meets, never inside it.
        if (moved >= 0) {
          target = SnapToNearestCaretPosition(doc_, moved);
        } else if (passed) {
          // Reached when only uneditable lines followed: the caret goes to the edge of its own
          // line. If none were passed, `target` stays unchanged.
          target = SnapToCaretPosition(doc_, layout_->LineBoundary(active, forward), forward);
        }
      } else {
        // Lines are known only to the layout; without one, the vertical keys go from block to
        // block.
        target = NeighbourBlockStart(doc_, active, forward);
      }
      break;
    }
    case keys::kHome:
    case keys::kEnd:
      if (ctrl) {
        target = HostEdge(doc_, active, forward);
      } else if (layout_) {
        // A line that ends (or starts) inside a unit: the caret goes behind (or before) it.
        target = SnapToCaretPosition(doc_, layout_->LineBoundary(active, forward), forward);
      } else {
        target = BlockEdge(doc_, active, forward);
      }
      break;
    default: return false;
  }
  if (shift) {
    // Keeps the anchor and moves the other end, so repeated Shift moves grow or shrink the same
    // selection.
    selection_.SetRange(anchor, target);
  } else {
    selection_.SetCaret(target, forward ? CaretDirection::Backward : CaretDirection::Forward);
  }
  // Ends the typing run, so that characters typed before and after the move are not taken as one
  // piece of typing.
  doc_.History().BreakTyping();
  host_.ScrollCaretIntoView();
  return true;
}

// --- Mouse -----------------------------------------------------------------------------

bool HtmlEditor::MouseDown(const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kMouseDown, input);
  return Dispatch(dispid::kMouseDown, event, false, [&] { return DefaultMouseDown(event, input); });
}

bool HtmlEditor::DefaultMouseDown(const EventObject& event, const MouseInput& input) {
  const ElementPtr& target = event.srcElement;
  // The parent's editability decides here: an image is picked as a whole when the content it
  // stands in can be edited.
  if (target && event.button == buttons::kLeft && IsControlSelectable(*target) && target->Parent() &&
      doc_.IsEditable(*target->Parent())) {
    EventObject select;
    select.type = dispid::kControlSelect;
    select.srcElement = target;
    Fire(dispid::kControlSelect, select);
    // A cancelled control selection is not the end of the press: it goes on below and places a
    // caret like any other click.
    if (!select.IsCancelled()) return selection_.SelectElement(target);
  }
  const long cp = CaretPositionAtPoint(input);
  if (cp < 0) return false;
  if (event.shiftKey && selection_.GetType() != SelectionType::None) {
    selection_.SetRange(selection_.Anchor().Position(), cp);
  } else {
    selection_.SetCaret(cp);
  }
  // Only the left button starts selecting by dragging. A press that selected an image has returned
  // above and does not get here.
  mouseSelecting_ = event.button == buttons::kLeft;
  doc_.History().BreakTyping();
  return true;
}

void HtmlEditor::MouseUp(const MouseInput& input) {
  // Cleared before the event goes out, so the drag ends even if a handler cancels the event.
  mouseSelecting_ = false;
  EventObject event = MakeMouseEvent(dispid::kMouseUp, input);
  Dispatch(dispid::kMouseUp, event, false, nullptr);
}

void HtmlEditor::MouseMove(const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kMouseMove, input);
  Dispatch(dispid::kMouseMove, event, false, [&] {
    // Dragging with the button down selects from where the press was.
    if (!mouseSelecting_ || selection_.GetType() == SelectionType::None) return false;
    const long cp = CaretPositionAtPoint(input);
    if (cp < 0) return false;
    // The anchor stays where the press put it; the pointer may go back past it, which makes the
    // range run the other way.
    selection_.SetRange(selection_.Anchor().Position(), cp);
    return true;
  });
}

void HtmlEditor::MouseOver(const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kMouseOver, input);
  Dispatch(dispid::kMouseOver, event, false, nullptr);
}

void HtmlEditor::MouseOut(const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kMouseOut, input);
  Dispatch(dispid::kMouseOut, event, false, nullptr);
}

void HtmlEditor::Click(const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kClick, input);
  Dispatch(dispid::kClick, event, false, nullptr);  // links do not navigate while editing
}

void HtmlEditor::DblClick(const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kDblClick, input);
  Dispatch(dispid::kDblClick, event, false, [this] {
    // The word is looked up at the caret and not at the pointer, so this builds on the caret
    // placed by the press before it.
    const long caret = selection_.CaretPosition();
    if (caret < 0 || selection_.GetType() == SelectionType::Control) return false;
    const auto word = WordAt(doc_, caret);
    if (!word) return false;
    selection_.SetRange(word->start, word->end);
    return true;
  });
}

bool HtmlEditor::ContextMenu(const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kContextMenu, input);
  bool open = false;
  // The assignment is also the callback's result. `open` stays false when the default action does
  // not run, which tells the host to show no menu.
  Dispatch(dispid::kContextMenu, event, false, [&open] { return open = true; });
  return open;
}

void HtmlEditor::Activated() {
  // A caret that is already there is kept; only a first activation, or one without a caret, places
  // it.
  if (selection_.CaretPosition() < 0 && doc_.Body()) {
    const long start = HostEdge(doc_, doc_.BeginCp(*doc_.Body()) + 1, false);
    const long stop = NextCaretStop(doc_, start, true);
    // One stop forward and one back lands on a true caret stop and not on the host's bare edge. If
    // there is no further stop, the edge itself is used.
    selection_.SetCaret(stop != start ? NextCaretStop(doc_, stop, false) : start);
  }
  EventObject event;
  event.type = dispid::kActivate;
  event.srcElement = doc_.Body();
  Fire(dispid::kActivate, event);
}

// --- Drag and drop ---------------------------------------------------------------------

long HtmlEditor::CaretPositionAtPoint(const MouseInput& input) const {
  const long cp = layout_ ? layout_->PositionAtPoint(input.clientX, input.clientY) : -1;
  // -1 covers both a missing layout and a point that hits no position; callers test for a negative
  // value.
  return cp < 0 ? -1 : SnapToNearestCaretPosition(doc_, cp);
}

long HtmlEditor::DropPosition(const MouseInput& input) const {
  const long cp = CaretPositionAtPoint(input);
  // Where the point gives no position, the drop goes to the caret. That can be negative too, when
  // there is no caret.
  return cp >= 0 ? cp : selection_.CaretPosition();
}

bool HtmlEditor::DragStart(DataTransfer& data, const MouseInput& input) {
  if (selection_.GetType() != SelectionType::Text && selection_.GetType() != SelectionType::Control) return false;
  const long from = selection_.Start(), to = selection_.End();
  // Both formats are filled in before the event fires, so a handler can replace them or add its
  // own.
  data.SetData("Text", utf8::Encode(FlattenRange(doc_, from, to).text));
  data.SetData("Html", RangeHtml(doc_, from, to));
  EventObject event = MakeMouseEvent(dispid::kDragStart, input);
  event.dataTransfer = &data;
  Fire(dispid::kDragStart, event);
  if (event.IsCancelled()) return false;
  // Remembers the source as a range because its ends follow later edits; plain numbers would be
  // wrong once the drop has inserted text. It is made at the start and then stretched to both
  // ends.
  dragSource_ = std::make_unique<TextRange>(doc_, from, nullptr);
  MarkupPointer start(doc_), end(doc_);
  start.MoveToPosition(doc_, from);
  end.MoveToPosition(doc_, to);
  (void)dragSource_->MoveToPointers(start, end);
  return true;
}

void HtmlEditor::DragEnd(DataTransfer& data, const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kDragEnd, input);
  event.dataTransfer = &data;
  Fire(dispid::kDragEnd, event);
  // Released after the event, so that handlers still run with the drag in place. Later drops then
  // count as coming from elsewhere.
  dragSource_.reset();
}

bool HtmlEditor::DragEnter(DataTransfer& data, const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kDragEnter, input);
  event.dataTransfer = &data;
  Fire(dispid::kDragEnter, event);
  // The answer tells the host whether a drop is possible here: no handler cancelled, and the
  // position can be edited.
  return !event.IsCancelled() && actions_->CanEditAt(DropPosition(input));
}

bool HtmlEditor::DragOver(DataTransfer& data, const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kDragOver, input);
  event.dataTransfer = &data;
  Fire(dispid::kDragOver, event);
  return !event.IsCancelled() && actions_->CanEditAt(DropPosition(input));
}

void HtmlEditor::DragLeave(DataTransfer& data, const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kDragLeave, input);
  event.dataTransfer = &data;
  Fire(dispid::kDragLeave, event);
}

bool HtmlEditor::Drop(DataTransfer& data, const MouseInput& input) {
  EventObject event = MakeMouseEvent(dispid::kDrop, input);
  event.dataTransfer = &data;
  Fire(dispid::kDrop, event);
  // Cancelling means that the built-in insertion is skipped; false is returned even if the handler
  // did the drop itself.
  if (event.IsCancelled()) return false;
  return DefaultDrop(data, input);
}

bool HtmlEditor::DefaultDrop(DataTransfer& data, const MouseInput& input) {
  const long cp = DropPosition(input);
  const auto html = data.GetData("Html");
  const auto text = data.GetData("Text");
  if (!html && !text) return false;
  // The source is deleted only for a drag that began in this editor and ended as a move. A copy,
  // or data from elsewhere, just inserts.
  const bool move = dragSource_ && data.dropEffect == "move";
  // Both edges count as inside: with a source of 20 to 30, drops at 20 and at 30 do nothing.
  if (move && cp >= dragSource_->Start().Position() && cp <= dragSource_->End().Position()) {
    return false;  // dropped onto itself
  }
  return RunEdit(UndoKind::Edit, [&] {
    // HTML is preferred when both formats are there; the last argument says which one was passed.
    // The insertion comes first, so if it fails the source is still intact.
    if (!actions_->InsertAt(cp, html ? *html : *text, html.has_value())) return false;
    if (move) {
      // The source's pointers followed the insertion; the new content stays selected.
      const SelectionMark inserted = selection_.Mark();
      // Pointers follow the deletion where saved numbers would not: with plain text moved from 5
      // to 9 and now standing at 20 to 24, removing the source shifts the new text to 16 to 20.
      MarkupPointer start(doc_), end(doc_);
      start.MoveToPosition(doc_, inserted.anchor);
      end.MoveToPosition(doc_, inserted.active);
      end.SetGravity(Gravity::Right);
      DeleteRange(doc_, dragSource_->Start().Position(), dragSource_->End().Position(), DeleteMode::Edit);
      selection_.SetRange(start.Position(), end.Position());
    }
    return true;
  });
}

// --- Clipboard --------------------------------------------------------------------------

bool HtmlEditor::ClipboardCommand(std::int32_t id) {
  EventObject event;
  event.type = id;
  event.srcElement = doc_.Body();
  Fire(id, event);
  // True makes the key count as handled, so it is not passed on when a handler has taken over.
  if (event.IsCancelled()) return true;  // a handler did it, or refused it
  // Read after the event, since a handler may have changed the selection.
  const SelectionType type = selection_.GetType();
  if (id == dispid::kCopy || id == dispid::kCut) {
    if (type == SelectionType::Control) {
      ElementPtr el = selection_.ControlElement();
      // The plain text form of an image or object is its alt text, or an empty string if it has
      // none.
      host_.SetClipboard(el->GetAttribute("alt").value_or(std::string()), el->OuterHtml());
    } else if (type == SelectionType::Text) {
      const long from = selection_.Start(), to = selection_.End();
      host_.SetClipboard(utf8::Encode(FlattenRange(doc_, from, to).text), RangeHtml(doc_, from, to));
    } else {
      // A bare caret has nothing to copy, so the clipboard keeps its old content.
      return false;
    }
    if (id == dispid::kCopy) return true;
    // Cut is a copy followed by a deletion inside RunEdit. The clipboard is filled first, while
    // the content still exists.
    return RunEdit(UndoKind::Edit, [this] { return actions_->DeleteSelection(DeleteMode::Edit); });
  }
  // HTML comes first because it keeps the formatting; plain text is used only when the clipboard
  // offers no HTML.
  if (const auto html = host_.GetClipboardHtml()) {
    return RunEdit(UndoKind::Edit, [&] { return actions_->InsertHtml(*html); });
  }
  if (const auto text = host_.GetClipboardText()) {
    return RunEdit(UndoKind::Edit, [&] { return actions_->InsertText(*text); });
  }
  return false;
}

}  // namespace tellmar::htmledit
