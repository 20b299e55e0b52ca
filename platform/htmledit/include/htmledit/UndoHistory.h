// The editing component's own undo history: units of low-level edits, replayed backwards and forwards.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tellmar::htmledit {

class Document;
struct EditOp;

/// Selection positions (stream positions) saved with an undo unit, so that
/// undo and redo put the selection back.
struct SelectionMark {
  long anchor = -1;
  long active = -1;
  bool operator==(const SelectionMark&) const = default;
};

/// What kind of action a unit holds; consecutive typing units merge.
enum class UndoKind { Edit, Typing };

/// Undo for the component's own edits. An editing action opens a unit, its
/// low-level edits are recorded into it, and closing it makes one undo step.
/// Edits made while no unit is open (markup services called by the program)
/// cannot be replayed safely around, so they clear the history.
class UndoHistory {
 public:
  explicit UndoHistory(Document& document);
  ~UndoHistory();
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  /// Opens a unit. Nested opens join the outer one. A typing unit opened at
  /// the selection where the previous typing unit ended continues it.
  void BeginUnit(UndoKind kind, SelectionMark before);
  /// Closes the unit opened last; the outermost close makes it an undo step
  /// (a unit with no edits is dropped).
  void EndUnit(SelectionMark after);
  bool InUnit() const { return depth_ > 0; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  /// Undoes the last step; returns the selection to restore.
  std::optional<SelectionMark> Undo();
  /// Redoes the step undone last; returns the selection to restore.
  std::optional<SelectionMark> Redo();
  /// Forgets every step.
  void Clear();
  /// Keeps at most `steps` undo steps (default 100).
  void SetLimit(std::size_t steps);
  /// Ends merging of typing into the last step (the caret moved, a command ran).
  void BreakTyping() { typingOpen_ = false; }

  /// Called by the document for every low-level edit.
  void Record(EditOp op);
  bool Replaying() const { return replaying_; }

 private:
  struct Unit;
  std::optional<SelectionMark> Step(std::vector<std::unique_ptr<Unit>>& from, std::vector<std::unique_ptr<Unit>>& to,
                                    bool backwards);
  void Replay(Unit& unit, bool backwards);

  Document& document_;
  std::vector<std::unique_ptr<Unit>> undo_;
  std::vector<std::unique_ptr<Unit>> redo_;
  std::unique_ptr<Unit> open_;
  int depth_ = 0;
  bool replaying_ = false;
  bool typingOpen_ = false;
  std::size_t limit_ = 100;
};

}  // namespace tellmar::htmledit
