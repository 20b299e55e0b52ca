// The selection and the caret.
#include "htmledit/Selection.h"

#include "htmledit/Document.h"
#include "htmledit/TextRange.h"

namespace tellmar::htmledit {

// Keeps what is selected as an anchor and an active pointer, with a third pointer for the caret
// and a state that says whether they count as a range, a selected element or nothing. Questions go
// through GetType, which looks at the pointers and the element at the moment of asking, so the
// stored state alone is not the answer. A change takes the old mark and state first, moves the
// pointers, then passes both to Changed, which decides whether the listener runs. The Caret
// methods read and move the selection's own position.
Selection::Selection(Document& document) : doc_(document), anchor_(document), active_(document), caret_(document) {}

SelectionType Selection::GetType() const {
  switch (state_) {
    case State::None: return SelectionType::None;
    case State::Control:
      if (control_ && control_->IsInDocument()) return SelectionType::Control;
      break;  // the element went away: what is left is a caret
    case State::Range: break;
  }
  // A Control state whose element is gone is answered here too, from the pointers alone: equal
  // positions give Caret, different ones Text.
  if (!anchor_.IsPositioned() || !active_.IsPositioned()) return SelectionType::None;
  return anchor_.Position() == active_.Position() ? SelectionType::Caret : SelectionType::Text;
}

std::string Selection::TypeName() const {
  switch (GetType()) {
    case SelectionType::Text: return "Text";
    case SelectionType::Control: return "Control";
    default: return "None";
  }
}

long Selection::Start() const {
  if (GetType() == SelectionType::None) return -1;
  // The anchor lies after the active end in a backward selection, so the two are compared: anchor
  // 9 and active 4 give 4 here and 9 from End.
  return std::min(anchor_.Position(), active_.Position());
}

long Selection::End() const {
  if (GetType() == SelectionType::None) return -1;
  return std::max(anchor_.Position(), active_.Position());
}

bool Selection::GetPointers(MarkupPointer& start, MarkupPointer& end) const {
  if (GetType() == SelectionType::None) return false;
  start.MoveToPosition(doc_, Start());
  end.MoveToPosition(doc_, End());
  return true;
}

ElementPtr Selection::ControlElement() const { return GetType() == SelectionType::Control ? control_ : nullptr; }

SelectionMark Selection::Mark() const {
  if (GetType() == SelectionType::None) return {};
  return {anchor_.Position(), active_.Position()};
}

// Anchor and active keep their order, so a backward selection comes back backward. A mark holds
// positions only, so a selected element returns as a range over the same stretch.
void Selection::Restore(const SelectionMark& mark) {
  if (mark.anchor < 0 || mark.active < 0) {
    Empty();
  } else {
    SetRange(mark.anchor, mark.active);
  }
}

void Selection::Changed(const SelectionMark& before, State stateBefore) {
  // The state is compared as well because selecting an element whose positions were already
  // selected as a range leaves the mark equal.
  if ((Mark() != before || state_ != stateBefore) && listener_) listener_();
}

void Selection::SetCaret(long cp, CaretDirection direction) { Set(cp, cp, direction); }

void Selection::SetRange(long anchor, long active) { Set(anchor, active, direction_); }

void Selection::Set(long anchor, long active, CaretDirection direction) {
  const SelectionMark before = Mark();
  const State stateBefore = state_;
  anchor_.MoveToPosition(doc_, anchor);
  active_.MoveToPosition(doc_, active);
  caret_.MoveToPosition(doc_, active);
  control_.reset();
  state_ = State::Range;
  direction_ = direction;
  Changed(before, stateBefore);
}

bool Selection::SelectElement(const ElementPtr& element) {
  if (!element || element->OwnerDocument() != &doc_) return false;
  const long begin = doc_.BeginCp(*element);
  if (begin < 0) return false;
  const SelectionMark before = Mark();
  const State stateBefore = state_;
  anchor_.MoveToPosition(doc_, begin);
  active_.MoveToPosition(doc_, doc_.EndCp(*element));
  caret_.MoveToPosition(doc_, active_.Position());
  control_ = element;
  state_ = State::Control;
  Changed(before, stateBefore);
  return true;
}

// The pointers stay where they are; CreateRange relies on this to find the last caret position.
void Selection::Empty() {
  const SelectionMark before = Mark();
  const State stateBefore = state_;
  state_ = State::None;
  control_.reset();
  Changed(before, stateBefore);
}

std::optional<TextRange> Selection::CreateRange() {
  const SelectionType type = GetType();
  if (type == SelectionType::Control) return std::nullopt;
  if (type == SelectionType::None) {
    // With nothing selected the range goes to the last caret position. If the caret was never
    // placed, it goes just inside the body, one token past its begin tag, or to 0 without a body.
    long cp = caret_.Position();
    if (cp < 0) {
      ElementPtr body = doc_.Body();
      cp = body ? doc_.BeginCp(*body) + 1 : 0;
    }
    return TextRange(doc_, cp, this);
  }
  TextRange range(doc_, Start(), this);
  // The status can be dropped because both pointers have just been placed in this document, which
  // is what MoveToPointers checks.
  MarkupPointer start(doc_), end(doc_);
  GetPointers(start, end);
  (void)range.MoveToPointers(start, end);
  return range;
}

bool Caret::MoveCaretToPointer(const MarkupPointer& pointer, bool scrollIntoView, CaretDirection direction) {
  if (!pointer.IsPositioned() || pointer.GetDocument() != &selection_.GetDocument()) return false;
  selection_.SetCaret(pointer.Position(), direction);
  if (scrollIntoView && scroll_) scroll_();
  return true;
}

bool Caret::MoveMarkupPointerToCaret(MarkupPointer& pointer) const {
  const long cp = selection_.CaretPosition();
  if (cp < 0) return false;
  pointer.MoveToPosition(selection_.GetDocument(), cp);
  return true;
}

void Caret::Show(bool scrollIntoView) {
  selection_.SetCaretVisible(true);
  if (scrollIntoView && scroll_) scroll_();
}

}  // namespace tellmar::htmledit
