// A page's undo history and its distance from the saved state.
#include "model/page/UndoStore.h"

#include <algorithm>
#include <utility>

#include "model/page/Markers.h"

void CUndoStore::ResetBaseline(std::string raw) {
  ForgetSavedStateInRedo();
  Clear();
  m_strUndoBase = std::move(raw);
}

void CUndoStore::PlaceBaseCaret(std::size_t at) {
  m_strUndoBase.insert(std::min(at, m_strUndoBase.size()), kCaretMarker.instruction);
}

void CUndoStore::ForgetSavedStateInRedo() {
  // A negative count means the saved state is that many steps up the redo
  // stack. Undo can only go down to the base again, so one above the undo
  // stack's depth is a count that never comes back to 0.
  if (m_nCleanCount < 0 && !redo_.empty()) m_nCleanCount = static_cast<int>(undo_.size()) + 1;
}

bool CUndoStore::RecordStep(std::string raw, IMunderView* sender) {
  CTypingChange* last = undo_.empty() ? nullptr : undo_.back().get();
  int caret = -1;
  int start = -1;
  ExtractMarkers(raw, &caret, &start, nullptr);
  const int pos = std::max(caret, start);

  auto change = std::make_unique<CTypingChange>();
  if (!change->Diff(m_strUndoBase, raw)) return false;
  m_strUndoBase = std::move(raw);

  ForgetSavedStateInRedo();
  // Never merge the first step after a save: undo must land on the saved text.
  if (m_nCleanCount != 0 && last != nullptr && last->MergeWordwise(*change)) {
    redo_.clear();
    last->m_nCaretAfter = pos;
  } else {
    change->m_pSender = sender;
    redo_.clear();
    change->m_nCaretBefore = last != nullptr ? last->m_nCaretAfter : -1;
    change->m_nCaretAfter = pos;
    undo_.push_back(std::move(change));
    ++m_nCleanCount;
  }
  // One record past the limit at most: each step adds one.
  if (static_cast<long long>(undo_.size()) > m_nUndoLimit) undo_.erase(undo_.begin());
  return true;
}

bool CUndoStore::Step(bool undo, std::string& text) {
  auto& from = undo ? undo_ : redo_;
  auto& to = undo ? redo_ : undo_;
  if (from.empty()) return false;
  to.push_back(std::move(from.back()));
  from.pop_back();
  const CTypingChange& change = *to.back();
  int caret;
  if (undo) {
    m_strUndoBase.replace(static_cast<std::size_t>(change.m_nNewStart), static_cast<std::size_t>(change.m_nNewLength),
                          change.m_strRemoved);
    caret = change.m_nCaretBefore;
    --m_nCleanCount;
  } else {
    m_strUndoBase.replace(static_cast<std::size_t>(change.m_nOldStart), static_cast<std::size_t>(change.m_nOldLength),
                          change.m_strInserted);
    caret = change.m_nCaretAfter;
    ++m_nCleanCount;
  }
  text = m_strUndoBase;
  // A caret beyond the text (a base reset under it) is left out rather than misplaced.
  if (caret > 0 && static_cast<std::size_t>(caret) <= text.size()) {
    text.insert(static_cast<std::size_t>(caret), kCaretMarker.instruction);
  }
  return true;
}

void CUndoStore::Clear() {
  redo_.clear();
  undo_.clear();
}
