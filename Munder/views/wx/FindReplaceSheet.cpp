// The modeless find sheet: its three pages, Enter and Escape, and the compact and expanded layouts.
#include "views/wx/FindReplaceSheet.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "views/wx/FindReplacePages.h"

CFindReplaceSheet::CFindReplaceSheet(wxWindow* parent, const IEditView* view, int startPage,
                                     std::function<void()> onDestroyed)
    : wxDialog(parent, wxID_ANY, "Find and Replace", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      model_(view),
      onDestroyed_(std::move(onDestroyed)) {
  book_ = new wxNotebook(this, wxID_ANY);
  find_ = new CFindReplacePage(book_, model_, false);
  replace_ = new CFindReplacePage(book_, model_, true);
  project_ = new CFindInProject(book_, model_);
  book_->AddPage(find_, "Find");
  book_->AddPage(replace_, "Replace");
  book_->AddPage(project_, "Find in Project");

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(book_, 1, wxEXPAND | wxALL, 6);
  SetSizerAndFit(sizer);
  compact_ = GetSize();

  book_->SetSelection(static_cast<size_t>(startPage >= 0 && startPage <= 2 ? startPage : 0));
  ApplyLayout();
  book_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CFindReplaceSheet::OnPageChanged, this);
  Bind(wxEVT_CHAR_HOOK, &CFindReplaceSheet::OnCharHook, this);
  Bind(wxEVT_ACTIVATE, &CFindReplaceSheet::OnActivate, this);
  Bind(wxEVT_CLOSE_WINDOW, &CFindReplaceSheet::OnClose, this);
  FocusProjectFindText();
}

CFindReplaceSheet::~CFindReplaceSheet() {
  if (onDestroyed_) onDestroyed_();
}

int CFindReplaceSheet::GetActivePage() const { return book_->GetSelection(); }

void CFindReplaceSheet::ShowResultsLayout() {
  resultsShown_ = true;
  ApplyLayout();
}

// Compact on Find and Replace and before any results; twice as high with the
// result list once Find in Project has shown some.
void CFindReplaceSheet::ApplyLayout() {
  const bool expanded = resultsShown_ && GetActivePage() == 2;
  SetMinSize(wxDefaultSize);
  SetSize(expanded ? wxSize(compact_.x, 2 * compact_.y) : compact_);
  Layout();
  project_->Layout();
  // The page's main button is the default one.
  wxButton* button = GetActivePage() == 2   ? project_->GetDefaultButton()
                     : GetActivePage() == 1 ? replace_->GetDefaultButton()
                                            : find_->GetDefaultButton();
  button->SetDefault();
}

void CFindReplaceSheet::OnPageChanged(wxBookCtrlEvent& event) {
  event.Skip();
  if (GetActivePage() == 2) project_->RefreshScopeLabel();
  ApplyLayout();
  // After the tab control is done with the click, which focuses the tabs.
  CallAfter(&CFindReplaceSheet::FocusProjectFindText);
}

// On Find in Project the keys go to "Find What" (its first control is the scope list).
void CFindReplaceSheet::FocusProjectFindText() {
  if (GetActivePage() == 2) project_->GetFindCombo()->SetFocus();
}

void CFindReplaceSheet::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  wxWindow* focus = wxWindow::FindFocus();
  // A control that takes every key (a multi-line text) keeps Enter and Escape.
  const bool wantsAll = focus != nullptr && focus->HasFlag(wxWANTS_CHARS);
  if (wantsAll || event.HasAnyModifiers()) {
    event.Skip();
    return;
  }
  if (key == WXK_ESCAPE) {
    Close();
    return;
  }
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    // The result list opens its row itself.
    if (focus == project_->GetResults()) {
      event.Skip();
      return;
    }
    switch (GetActivePage()) {
      case 2: project_->RunDefault(); break;
      case 1: replace_->RunDefault(); break;
      default: find_->RunDefault(); break;
    }
    return;
  }
  event.Skip();
}

void CFindReplaceSheet::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (event.GetActive() && GetActivePage() == 2) project_->RefreshScopeLabel();
}

void CFindReplaceSheet::OnClose(wxCloseEvent&) { Destroy(); }
