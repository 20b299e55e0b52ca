// A page's undo history: typing records over the raw page text, and how far the text is from its saved state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/page/TextChange.h"

/// The undo and redo stacks of one page. Every edit is compared with the
/// raw text of the last recorded state (the base): scripts decoded, the
/// page's own DOCTYPE, markers out once a step has been recorded. Typing of
/// one word and the blanks after it merges into one step.
///
/// The clean count says how many steps the text is away from its saved
/// state; the page is modified whenever it is not 0. Once the saved state
/// cannot be reached any more (its step was discarded), the count is moved
/// where undo and redo can never bring it back to 0, so the page stays
/// modified until it is saved again.
class CUndoStore {
 public:
  /// The number of steps kept (Settings\UndoLevels); fewer than 1 keeps none.
  void SetLimit(int limit) { m_nUndoLimit = limit; }
  int GetLimit() const { return m_nUndoLimit; }

  /// Forgets both stacks and takes `raw` (markers and all) as the new base.
  void ResetBaseline(std::string raw);
  /// Puts the caret marker into the base at byte `at` (clamped to its end).
  void PlaceBaseCaret(std::size_t at);
  /// Records the change from the base to `raw` (whose markers give the
  /// caret to restore on redo) as a new step or merged into the newest one.
  /// FALSE when nothing changed: no step, and the page's mark stays as it was.
  bool RecordStep(std::string raw, IMunderView* sender);
  /// Takes back the newest step (undo) or puts back the newest undone one.
  /// On success `text` is the base as it is now, with the caret marker put
  /// in at the step's caret offset when that is above 0. FALSE, and nothing
  /// changed, when there is no such step.
  bool Step(bool undo, std::string& text);

  /// The current text is the saved file's.
  void MarkSaved() { m_nCleanCount = 0; }
  /// The text differs from the saved file (or may: see the class comment).
  bool IsModified() const { return m_nCleanCount != 0; }
  int GetCleanCount() const { return m_nCleanCount; }

  /// Deletes every record, the redo stack first. The base stays.
  void Clear();

  const std::string& GetBase() const { return m_strUndoBase; }
  std::size_t GetUndoCount() const { return undo_.size(); }
  std::size_t GetRedoCount() const { return redo_.size(); }
  const CTypingChange* GetNewestUndo() const { return undo_.empty() ? nullptr : undo_.back().get(); }

 private:
  // The redo stack is about to go: when the saved state lay in it, make it
  // unreachable (the count can then never return to 0 through undo or redo).
  void ForgetSavedStateInRedo();

  std::vector<std::unique_ptr<CTypingChange>> undo_;  // newest at the back
  std::vector<std::unique_ptr<CTypingChange>> redo_;  // newest at the back
  std::string m_strUndoBase;
  int m_nCleanCount = 0;
  int m_nUndoLimit = 200;
};
