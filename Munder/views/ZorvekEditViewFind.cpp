// The editing-view base: find, replace and replace all, with the question to go on from the top.
#include "views/ZorvekEditView.h"

#include "model/services/Prompter.h"
#include "model/services/ShellServices.h"

namespace {

constexpr const char* kWrapQuestion =
    "Munder has finished searching the document.\n\nPress OK to search from the top of the document.";

unsigned EditorFlags(DWORD searchFlags) {
  unsigned flags = 0;
  if (searchFlags & SEARCH_WHOLE_WORD) flags |= kEditFindWholeWord;
  if (searchFlags & SEARCH_MATCH_CASE) flags |= kEditFindMatchCase;
  return flags;
}

}  // namespace

BOOL CZorvekEditView::FindText(const CSearchRequest& request) {
  IPrompter& prompter = GetPrompter();
  const std::optional<EditSpan> selection =
      request.findText.empty() || editor_ == nullptr ? std::nullopt : editor_->GetSelectionSpan();
  if (!selection) {
    prompter.MessageBeep(MB_ICONHAND);
    return FALSE;
  }
  const unsigned flags = EditorFlags(request.flags);
  if (request.flags & SEARCH_REPLACE_ALL) {
    if (ReplaceAll(request.findText, request.replaceText, flags)) return TRUE;
    prompter.MessageBeep(MB_ICONASTERISK);
    return FALSE;
  }
  EditSpan range = *selection;
  bool replaced = false;
  // A read-only view only finds: replacing would change what the user may not edit.
  if ((request.flags & SEARCH_REPLACE) && !readOnly_ && IsMatch(range, request.findText, flags)) {
    if (const std::optional<long> after = editor_->ReplaceSpan(range, request.replaceText)) {
      contentChanged_ = true;
      replaced = true;
      range = {*after, *after};
    }
  }
  const int found = FindNext(range, request.findText, flags);
  if (found == 0) prompter.MessageBeep(MB_ICONASTERISK);
  return found == 1 || replaced ? TRUE : FALSE;
}

// The range is itself a match: not empty, and a search from its start finds exactly it.
bool CZorvekEditView::IsMatch(const EditSpan& range, const std::string& text, unsigned flags) {
  if (range.IsEmpty()) return false;
  const std::optional<EditSpan> hit = editor_->FindTextFrom(text, range.start, flags);
  return hit && *hit == range;
}

// 1 found (and selected), 0 nothing else found, -1 the user did not want to
// go on from the top. A hit that is the range it started from counts as
// nothing found.
int CZorvekEditView::FindNext(const EditSpan& range, const std::string& text, unsigned flags) {
  const EditSpan saved = range;
  const long from = IsMatch(range, text, flags) ? range.end : range.start;
  if (const std::optional<EditSpan> hit = editor_->FindTextFrom(text, from, flags)) {
    editor_->SelectSpan(*hit);
    if (*hit != saved) return 1;
  }
  if (GetPrompter().MessageBox(kWrapQuestion, std::string(), MB_OKCANCEL, 0) != IDOK) return -1;
  const std::optional<EditSpan> whole = editor_->GetEditableSpan();
  if (!whole) return 0;
  if (const std::optional<EditSpan> hit = editor_->FindTextFrom(text, whole->start, flags)) {
    editor_->SelectSpan(*hit);
    if (*hit != saved) return 1;
  }
  return 0;
}

BOOL CZorvekEditView::ReplaceAll(const std::string& text, const std::string& replacement, unsigned flags) {
  int count = 0;
  const std::optional<EditSpan> whole = readOnly_ ? std::nullopt : editor_->GetEditableSpan();
  if (whole) {
    long from = whole->start;
    while (const std::optional<EditSpan> hit = editor_->FindTextFrom(text, from, flags)) {
      const std::optional<long> after = editor_->ReplaceSpan(*hit, replacement);
      if (!after) break;
      contentChanged_ = true;
      ++count;
      // The search goes on after the new text, so a replacement that holds
      // the text it replaces is not found again.
      if (*after < hit->start) break;
      from = *after;
    }
  }
  if (count == 0) {
    GetPrompter().MessageBeep(MB_ICONASTERISK);
    return FALSE;
  }
  return TRUE;
}
