// The find sheet's pages: Find or Replace over the active page, and Find in Project with its result list.
#pragma once

#include <wx/panel.h>

#include <memory>
#include <string>

#include "ui/wx/SortedListCtrl.h"
#include "views/FindReplace.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxStaticText;

/// Fills a find box from the recent searches, the entry equal to its text first.
void RefillFindCombo(wxComboBox& combo);
/// Adds the text to the recent searches (nothing without a profile).
void RememberSearch(const std::string& text);

/// The Find page, or in replace mode the Replace page.
class CFindReplacePage : public wxPanel {
 public:
  CFindReplacePage(wxWindow* parent, CFindReplaceModel& model, bool replaceMode);

  bool IsReplaceMode() const { return replaceMode_; }
  /// Runs Find Next, Replace or Replace All with the controls' values.
  void Run(FindAction action);
  /// The page's default action (Enter): Find Next.
  void RunDefault() { Run(FindAction::FindNext); }
  wxButton* GetDefaultButton() const { return findNext_; }
  wxComboBox* GetFindCombo() const { return findWhat_; }
  wxComboBox* GetReplaceCombo() const { return replaceWith_; }

 private:
  CFindReplaceModel& model_;
  bool replaceMode_;
  wxComboBox* findWhat_ = nullptr;
  wxComboBox* replaceWith_ = nullptr;
  wxCheckBox* matchCase_ = nullptr;
  wxCheckBox* wholeWord_ = nullptr;
  wxButton* findNext_ = nullptr;
};

/// The result list: an image column, "Project Path" and "Context"; owns its records.
class CFindListCtrl : public CSortedListCtrl {
 public:
  CFindListCtrl(wxWindow* parent, wxWindowID id);
  /// Appends a row and takes the record over.
  void AddResult(std::unique_ptr<CFindResult> result);
  /// The record of a row, or null.
  const CFindResult* GetResult(long row) const;
  int CompareItems(LPARAM data1, LPARAM data2) override;
};

/// The Find in Project page.
class CFindInProject : public wxPanel {
 public:
  CFindInProject(wxWindow* parent, CFindReplaceModel& model);

  /// Runs the project search and lists its hits; the sheet grows for the list
  /// the first time.
  void RunFind();
  void RunDefault() { RunFind(); }
  /// The scope label names the device node, the project or "Resources".
  void RefreshScopeLabel();
  /// Opens the row's page (double click).
  void OpenRow(long row);
  wxButton* GetDefaultButton() const { return find_; }
  wxComboBox* GetFindCombo() const { return findWhat_; }
  wxChoice* GetScope() const { return scope_; }
  wxStaticText* GetScopeLabel() const { return scopeLabel_; }
  wxRadioButton* GetMarkupButton() const { return markup_; }
  CFindListCtrl* GetResults() const { return results_; }

 private:
  CFindReplaceModel& model_;
  wxChoice* scope_ = nullptr;
  wxStaticText* scopeLabel_ = nullptr;
  wxComboBox* findWhat_ = nullptr;
  wxCheckBox* matchCase_ = nullptr;
  wxCheckBox* wholeWord_ = nullptr;
  wxRadioButton* design_ = nullptr;
  wxRadioButton* markup_ = nullptr;
  wxButton* find_ = nullptr;
  CFindListCtrl* results_ = nullptr;
};
