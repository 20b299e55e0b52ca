// The find sheet's pages: their controls, the searches they run and the project result list.
#include "views/wx/FindReplacePages.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "base/VisibleText.h"
#include "model/services/ShellServices.h"
#include "model/services/UserProfile.h"
#include "views/wx/FindReplaceSheet.h"

namespace {

// The record of a row, owned by the list.
struct ResultItem final : CListItemData {
  // Takes over the record, which then lives as long as its row's item data.
  explicit ResultItem(std::unique_ptr<CFindResult> r) : result(std::move(r)) {}
  std::unique_ptr<CFindResult> result;
};

std::string TextOf(const wxComboBox& combo) { return combo.GetValue().utf8_string(); }

// The drop-down style without read-only lets the user type new text as well as pick an earlier
// search.
wxComboBox* MakeCombo(wxWindow* parent, int id) {
  return new wxComboBox(parent, id, wxString(), wxDefaultPosition, wxSize(260, -1), 0, nullptr, wxCB_DROPDOWN);
}

// "Match Case" and "Find Whole Word Only", as both kinds of page show them.
wxSizer* MakeChecks(wxWindow* parent, wxCheckBox*& matchCase, wxCheckBox*& wholeWord) {
  // Both pointers are set through the reference parameters, so the caller's members are valid once
  // this returns. The caller must add the returned sizer to one of its own.
  matchCase = new wxCheckBox(parent, find_ids::kMatchCase, "Match Case");
  wholeWord = new wxCheckBox(parent, find_ids::kWholeWord, "Find Whole Word Only");
  auto* checks = new wxBoxSizer(wxVERTICAL);
  checks->Add(matchCase, 0, wxBOTTOM, 4);
  checks->Add(wholeWord);
  return checks;
}

// Closes the sheet the page lies in, as Cancel does.
void CloseSheet(wxWindow* page) {
  // Close sends a close event, which the sheet answers with Destroy. wxWidgets puts off deleting a
  // top-level window until pending events are handled, so the button handler that called this can
  // still finish.
  if (wxWindow* sheet = wxGetTopLevelParent(page)) sheet->Close();
}

}  // namespace

// Rebuilds the drop-down from the recent searches and the text now in the field. Without an
// application object the combo is left as it was.
void RefillFindCombo(wxComboBox& combo) {
  IApplication* app = GetTellmarApp();
  if (app == nullptr) return;
  // Clear also empties the edit field, so the text has to be saved first.
  const wxString current = combo.GetValue();
  combo.Clear();
  for (const std::string& entry : CRecentSearches(app->GetUserProfile()).ComboEntries(current.utf8_string())) {
    combo.Append(wxString::FromUTF8(entry));
  }
  if (combo.GetCount() > 0) {
    // Selecting the first entry also puts it in the edit field.
    combo.SetSelection(0);
  } else {
    combo.SetValue(current);
  }
}

void RememberSearch(const std::string& text) {
  // Without an application there is no profile to store the text in, and nothing happens.
  if (IApplication* app = GetTellmarApp()) CRecentSearches(app->GetUserProfile()).Add(text);
}

// -- Find and Replace ------------------------------------------------------------------

CFindReplacePage::CFindReplacePage(wxWindow* parent, CFindReplaceModel& model, bool replaceMode)
    : wxPanel(parent), model_(model), replaceMode_(replaceMode) {
  // Both modes build the full set of controls. Find mode only hides the replace ones further down,
  // so Run can read replaceWith_ without checking the mode.
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->Add(new wxStaticText(this, wxID_ANY, "Find What:"), 0, wxALIGN_CENTER_VERTICAL);
  findWhat_ = MakeCombo(this, find_ids::kFindWhat);
  grid->Add(findWhat_, 1, wxEXPAND);
  auto* replaceLabel = new wxStaticText(this, find_ids::kReplaceLabel, "Replace With:");
  replaceWith_ = MakeCombo(this, find_ids::kReplaceWith);
  grid->Add(replaceLabel, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(replaceWith_, 1, wxEXPAND);
  grid->AddGrowableCol(1);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(grid, 0, wxEXPAND | wxBOTTOM, 10);
  left->Add(MakeChecks(this, matchCase_, wholeWord_));

  findNext_ = new wxButton(this, find_ids::kFindNext, "Find Next");
  auto* replace = new wxButton(this, find_ids::kReplace, "Replace");
  auto* replaceAll = new wxButton(this, find_ids::kReplaceAll, "Replace All");
  auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  for (wxButton* button : {findNext_, replace, replaceAll, cancel}) buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 4);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(left, 1, wxALL, 10);
  row->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
  SetSizer(row);

  if (!replaceMode_) {
    // The list type is spelled out because the four pointers have different types, from which the
    // loop could not deduce one.
    for (wxWindow* control : std::initializer_list<wxWindow*>{replaceLabel, replaceWith_, replace, replaceAll}) {
      control->Hide();
    }
  }
  // The default button belongs to the whole top-level window, so pages built later replace this
  // one. The sheet sets it again in ApplyLayout for the page that is showing.
  findNext_->SetDefault();
  RefillFindCombo(*findWhat_);

  findNext_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Run(FindAction::FindNext); });
  replace->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Run(FindAction::Replace); });
  replaceAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Run(FindAction::ReplaceAll); });
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseSheet(this); });
}

// Builds one request from the controls and hands it to the model. An empty search text does
// nothing at all.
void CFindReplacePage::Run(FindAction action) {
  const std::string text = TextOf(*findWhat_);
  if (text.empty()) return;
  const CSearchRequest request =
      MakeFindRequest(text, TextOf(*replaceWith_), wholeWord_->GetValue(), matchCase_->GetValue(), action);
  (void)model_.RunFind(request);
  // A Replace All text is not kept among the recent searches.
  if (action == FindAction::ReplaceAll) return;
  // The text must be stored before the refill, which reads the stored searches again.
  RememberSearch(text);
  RefillFindCombo(*findWhat_);
}

// -- The result list -------------------------------------------------------------------

CFindListCtrl::CFindListCtrl(wxWindow* parent, wxWindowID id)
    : CSortedListCtrl(parent, id, TRUE, TRUE, wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES) {
  auto* images = new wxImageList(16, 15);
  // The order sets the image indexes: the file icon is 0, the one AddResult gives its rows, and
  // the find icon is 1.
  for (const char* art : {wxART_NORMAL_FILE, wxART_FIND}) {
    images->Add(wxArtProvider::GetBitmap(art, wxART_LIST, wxSize(16, 15)));
  }
  // AssignImageList hands the images to the list, which deletes them. SetImageList would leave
  // that to this class.
  AssignImageList(images, wxIMAGE_LIST_SMALL);
  // Column widths are counted in letters of the current font. If "w" is 10 pixels wide, the
  // columns start at 30, 150 and 150.
  const int w = GetTextExtent("w").GetWidth();
  InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 3 * w);
  InsertColumn(1, "Project Path", wxLIST_FORMAT_LEFT, 15 * w);
  InsertColumn(2, "Context", wxLIST_FORMAT_LEFT, 15 * w);
  ShowGridLines(TRUE);
  (void)SetWholeRowHighlight(TRUE);
  // The context takes the room the list has: the match stands in it.
  Bind(wxEVT_SIZE, [this, w](wxSizeEvent& event) {
    // Skip lets the list's own size handling run as well.
    event.Skip();
    // With "w" at 10 pixels and a client width of 600, the context gets 600 - 30 - 150 = 420. At a
    // width of 300 only 120 would remain, so the minimum of 150 applies and the list scrolls
    // sideways.
    const int rest = GetClientSize().x - GetColumnWidth(0) - GetColumnWidth(1);
    SetColumnWidth(2, std::max(15 * w, rest));
  });
}

// Appends a row and takes over the record. The cells are filled before the record is moved into
// the item data, as the pointer is empty after that. VisibleText changes only what is shown, and
// the stored record keeps the original strings.
void CFindListCtrl::AddResult(std::unique_ptr<CFindResult> result) {
  const long row = InsertItem(GetItemCount(), wxString(), 0);
  SetItem(row, 1, wxString::FromUTF8(tellmar::VisibleText(result->projectPath)));
  SetItem(row, 2, wxString::FromUTF8(tellmar::VisibleText(result->context)));
  (void)SetItemOwnedData(row, new ResultItem(std::move(result)));
}

// Returns null for a row out of range or without a record. The list still owns the result, so
// don't keep the pointer past the row's removal, for instance by the next RunFind.
const CFindResult* CFindListCtrl::GetResult(long row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  const auto* item = reinterpret_cast<const ResultItem*>(GetItemData(row));
  return item != nullptr ? item->result.get() : nullptr;
}

// The arguments are the rows' item data, not row numbers. A row without a record compares as equal
// to any other. Descending order just flips the sign, so -1 becomes 1.
int CFindListCtrl::CompareItems(LPARAM data1, LPARAM data2) {
  const auto* a = reinterpret_cast<const ResultItem*>(data1);
  const auto* b = reinterpret_cast<const ResultItem*>(data2);
  if (a == nullptr || b == nullptr) return 0;
  const int order = CompareFindResults(*a->result, *b->result, GetSortColumn());
  return IsSortAscending() ? order : -order;
}

// -- Find in Project -------------------------------------------------------------------

CFindInProject::CFindInProject(wxWindow* parent, CFindReplaceModel& model) : wxPanel(parent), model_(model) {
  // The index of the choice is cast straight to ProjectScope, so these entries must stay in the
  // order of that enum.
  const wxString scopes[] = {"Current Device Node", "Current Project", "Resources"};
  scope_ = new wxChoice(this, find_ids::kScope, wxDefaultPosition, wxDefaultSize, 3, scopes);
  // The fixed width and the ellipsis keep a long name from resizing the label and shifting the
  // layout.
  scopeLabel_ = new wxStaticText(this, find_ids::kScopeLabel, wxString(), wxDefaultPosition, wxSize(160, -1),
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  findWhat_ = MakeCombo(this, find_ids::kFindWhat);

  auto* grid = new wxFlexGridSizer(3, 6, 8);
  grid->Add(new wxStaticText(this, wxID_ANY, "Find In:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(scope_, 0, wxEXPAND);
  grid->Add(scopeLabel_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, wxID_ANY, "Find What:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(findWhat_, 0, wxEXPAND);
  // Fills the third cell of the second row, so that a row added later would start in the first
  // column.
  grid->AddSpacer(0);
  grid->AddGrowableCol(1);

  auto* searchIn = new wxStaticBoxSizer(wxVERTICAL, this, "Search In:");
  // wxRB_GROUP starts a new group, and the next radio button joins it because it lacks the flag.
  // Keep the two in this order.
  design_ = new wxRadioButton(searchIn->GetStaticBox(), find_ids::kDesignWindow, "Design Window", wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
  markup_ = new wxRadioButton(searchIn->GetStaticBox(), find_ids::kMarkupLanguage, "Markup Language");
  searchIn->Add(design_, 0, wxALL, 3);
  searchIn->Add(markup_, 0, wxALL, 3);

  auto* options = new wxBoxSizer(wxHORIZONTAL);
  options->Add(MakeChecks(this, matchCase_, wholeWord_), 0, wxRIGHT, 20);
  options->Add(searchIn);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(grid, 0, wxEXPAND | wxBOTTOM, 10);
  left->Add(options);

  find_ = new wxButton(this, find_ids::kFind, "Find");
  auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  buttons->Add(find_, 0, wxEXPAND | wxBOTTOM, 4);
  buttons->Add(cancel, 0, wxEXPAND);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(left, 1, wxALL, 10);
  row->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);

  results_ = new CFindListCtrl(this, find_ids::kResults);
  // Hidden until the first search. RunFind shows it and has the sheet make room.
  results_->Hide();
  results_->Sort(1, TRUE);  // marks "Project Path" in the header; the list is still empty
  // Rows keep the order the search found them in until the user sorts.
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, 0, wxEXPAND);
  column->Add(results_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  SetSizer(column);

  // The selection must be set before RefreshScopeLabel, which reads it.
  scope_->SetSelection(0);
  RefreshScopeLabel();
  RefillFindCombo(*findWhat_);

  find_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunFind(); });
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseSheet(this); });
  scope_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RefreshScopeLabel(); });
  results_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { OpenRow(event.GetIndex()); });
}

// The sheet also calls this when it is activated and when this page is turned to, so the label
// follows changes made elsewhere. No selection counts as the first scope.
void CFindInProject::RefreshScopeLabel() {
  const int index = scope_->GetSelection();
  scopeLabel_->SetLabel(wxString::FromUTF8(ProjectScopeLabel(static_cast<ProjectScope>(index < 0 ? 0 : index))));
}

// Replaces the old results with those of a new search. An empty text still goes to the model and
// still brings up the list, but it isn't remembered.
void CFindInProject::RunFind() {
  results_->DeleteAllItems();
  const std::string text = TextOf(*findWhat_);
  const int index = scope_->GetSelection();
  const ProjectScope scope = static_cast<ProjectScope>(index < 0 ? 0 : index);
  // The label doubles as state: any text in it tells the request that a device node is shown. It
  // has to be up to date before the search starts.
  const bool deviceNodeShown = !scopeLabel_->GetLabel().empty();
  const CSearchRequest request = MakeProjectRequest(text, wholeWord_->GetValue(), matchCase_->GetValue(), scope,
                                                    deviceNodeShown, markup_->GetValue());
  {
    // The busy cursor lasts until the end of this block, so it is gone before the layout changes.
    wxBusyCursor wait;
    // The loop variable is a non-const reference so that each record can be moved out of the
    // returned container into the list.
    for (std::unique_ptr<CFindResult>& result : model_.RunProjectSearch(request)) {
      results_->AddResult(std::move(result));
    }
  }
  // Only the first search gets here. The sheet grows first, then the page lays itself out again to
  // place the list that is now visible.
  if (!results_->IsShown()) {
    results_->Show();
    if (auto* sheet = dynamic_cast<CFindReplaceSheet*>(wxGetTopLevelParent(this))) sheet->ShowResultsLayout();
    Layout();
  }
  if (text.empty()) return;
  // As on the other pages, store first and refill after, so the new text is among the entries.
  RememberSearch(text);
  RefillFindCombo(*findWhat_);
}

void CFindInProject::OpenRow(long row) {
  // A row without a record is ignored.
  if (const CFindResult* result = results_->GetResult(row)) (void)model_.OpenResult(*result);
}
