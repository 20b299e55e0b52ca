// The selection (nothing, a caret, a text range or one element as a unit) and the caret with its direction.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "htmledit/MarkupPointer.h"
#include "htmledit/Node.h"
#include "htmledit/UndoHistory.h"

namespace tellmar::htmledit {

class Document;
class TextRange;

/// What is selected: the segment-list types.
enum class SelectionType { None, Caret, Text, Control };

/// Which side a caret at a boundary belongs to; the values are the caret
/// directions the component's callers pass.
enum class CaretDirection { Indeterminate = 0, Same = 1, Backward = 2, Forward = 3 };

/// The document's selection: one segment between an anchor (where it began)
/// and an active end (where the caret is), or one element selected as a unit
/// (a "control" selection of an IMG or OBJECT), or nothing. The ends are live
/// pointers, so the selection follows edits. Changes made through these calls
/// are reported to the change listener (the editor turns them into the
/// selectionchange event).
class Selection {
 public:
  explicit Selection(Document& document);

  SelectionType GetType() const;
  /// document.selection.type: "None" (nothing, or only a caret), "Text" or "Control".
  std::string TypeName() const;
  /// The segment's ends in document order; false when nothing is selected.
  bool GetPointers(MarkupPointer& start, MarkupPointer& end) const;
  /// Stream positions of the ends in document order (-1 when nothing is selected).
  long Start() const;
  long End() const;
  const MarkupPointer& Anchor() const { return anchor_; }
  const MarkupPointer& Active() const { return active_; }
  /// The element selected as a unit (Control), else null.
  ElementPtr ControlElement() const;

  /// A caret at `cp`.
  void SetCaret(long cp, CaretDirection direction = CaretDirection::Same);
  /// A text selection from `anchor` to `active` (a caret when they meet).
  void SetRange(long anchor, long active);
  /// Selects an element as a unit; false when it is not in the document.
  bool SelectElement(const ElementPtr& element);
  /// Nothing selected (selection.empty); the caret keeps its place.
  void Empty();
  /// The selection as a text range (collapsed at the caret when only a caret
  /// or nothing is selected); none for a control selection.
  std::optional<TextRange> CreateRange();

  /// The caret: its position (-1 before the first placement), direction and visibility.
  long CaretPosition() const { return caret_.Position(); }
  CaretDirection GetCaretDirection() const { return direction_; }
  void SetCaretVisible(bool visible) { caretVisible_ = visible; }
  bool IsCaretVisible() const { return caretVisible_; }

  /// The selection as stream positions, for undo; and back.
  SelectionMark Mark() const;
  void Restore(const SelectionMark& mark);

  /// Called after every change made through this class.
  void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
  Document& GetDocument() const { return doc_; }

 private:
  enum class State { None, Range, Control };
  void Set(long anchor, long active, CaretDirection direction);
  void Changed(const SelectionMark& before, State stateBefore);

  Document& doc_;
  State state_ = State::None;
  MarkupPointer anchor_;
  MarkupPointer active_;
  MarkupPointer caret_;
  ElementPtr control_;
  CaretDirection direction_ = CaretDirection::Same;
  bool caretVisible_ = true;
  std::function<void()> listener_;
};

/// The caret calls of the component (IHTMLCaret): moving the caret makes the
/// selection a caret at that place.
class Caret {
 public:
  /// `scroll` is asked to bring the caret into view (the layout's job).
  Caret(Selection& selection, std::function<void()> scroll) : selection_(selection), scroll_(std::move(scroll)) {}

  bool MoveCaretToPointer(const MarkupPointer& pointer, bool scrollIntoView, CaretDirection direction);
  bool MoveMarkupPointerToCaret(MarkupPointer& pointer) const;
  void Show(bool scrollIntoView);
  void Hide() { selection_.SetCaretVisible(false); }
  bool IsVisible() const { return selection_.IsCaretVisible(); }
  CaretDirection Direction() const { return selection_.GetCaretDirection(); }

 private:
  Selection& selection_;
  std::function<void()> scroll_;
};

}  // namespace tellmar::htmledit
