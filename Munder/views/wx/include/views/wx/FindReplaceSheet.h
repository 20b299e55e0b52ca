// The modeless "Find and Replace" sheet: Find, Replace and Find in Project pages over the find logic.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <memory>

#include "views/FindReplace.h"

class wxNotebook;
class wxBookCtrlEvent;
class CFindReplacePage;
class CFindInProject;

/// Control ids of the pages (the program's dialog ids).
namespace find_ids {
inline constexpr int kFindWhat = 1091;
inline constexpr int kReplaceWith = 1090;
inline constexpr int kReplaceLabel = 1094;
inline constexpr int kMatchCase = 1092;
inline constexpr int kWholeWord = 1093;
inline constexpr int kReplace = 3;
inline constexpr int kReplaceAll = 5;
inline constexpr int kFindNext = 4;
inline constexpr int kScope = 1094;
inline constexpr int kScopeLabel = 1095;
inline constexpr int kFind = 1096;
inline constexpr int kDesignWindow = 1097;
inline constexpr int kMarkupLanguage = 1098;
inline constexpr int kResults = 1100;
}  // namespace find_ids

/// The one find sheet of the main window. It searches the active page
/// window (its source view when opened from a shown source view, else its
/// design view) and the project through the Project Explorer. Closing it
/// (Cancel, Escape, the close box) destroys it; `onDestroyed` then tells
/// the main frame, which forgets its pointer.
class CFindReplaceSheet : public wxDialog {
 public:
  /// `view`: the view that asked (null for Find in Project); `startPage`
  /// 0 Find, 1 Replace, 2 Find in Project.
  CFindReplaceSheet(wxWindow* parent, const IEditView* view, int startPage, std::function<void()> onDestroyed);
  ~CFindReplaceSheet() override;

  CFindReplaceModel& Model() { return model_; }
  /// The owner goes first: nobody is told of the destruction.
  void ForgetOwner() { onDestroyed_ = nullptr; }
  /// The page shown (0, 1 or 2).
  int GetActivePage() const;
  CFindReplacePage* GetFindPage() const { return find_; }
  CFindReplacePage* GetReplacePage() const { return replace_; }
  CFindInProject* GetProjectPage() const { return project_; }

  /// The Find in Project page is about to show results: the sheet grows
  /// to hold the result list (and shrinks again on the other tabs).
  void ShowResultsLayout();

 private:
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnClose(wxCloseEvent& event);
  void ApplyLayout();
  void FocusProjectFindText();

  CFindReplaceModel model_;
  std::function<void()> onDestroyed_;
  wxNotebook* book_ = nullptr;
  CFindReplacePage* find_ = nullptr;
  CFindReplacePage* replace_ = nullptr;
  CFindInProject* project_ = nullptr;
  wxSize compact_;
  bool resultsShown_ = false;
};
