// The "Selection List" property sheets: the options in a grid with arrow and delete buttons, and the WML attributes.
#include "sheets/wx/SelectSheetDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "sheets/wx/SheetControls.h"

using namespace sheets_wx;

// Shows one of two selection-list records in a notebook and copies the controls back on OK. A set
// wml_ gives General and Advanced pages; otherwise html_ is read without a test, so one of the two
// must be given, and it must outlive the dialog. The grid's rows carry keys that tie them to the
// options they were loaded from, and StoreRecord rebuilds the option array from rows, keys and old
// options together.
CSelectSheetDialog::CSelectSheetDialog(wxWindow* parent, CSelectData* html, CSelectWMLData* wml, IPrompter& prompter)
    : wxDialog(parent, wxID_ANY, "Selection List"), html_(html), wml_(wml), prompter_(prompter) {
  pages_ = new wxNotebook(this, wxID_ANY);
  if (wml_) {
    pages_->AddPage(MakeGeneralPage(wml_->m_strName, wml_->m_bMultiple, wml_->m_options), "General");
    pages_->AddPage(MakeAdvancedPage(), "Advanced");
  } else {
    pages_->AddPage(MakeGeneralPage(html_->m_strName, html_->m_bMultiple, html_->m_options), "General");
  }
  // Comes after the pages are added, because LayOutSheet fits the dialog to their size. The
  // handler answers true whatever the controls hold, so OK closes the sheet without checking the
  // values.
  LayOutSheet(this, pages_, [this] {
    StoreRecord();
    return true;
  });
}

wxWindow* CSelectSheetDialog::MakeGeneralPage(const std::string& name, BOOL multiple,
                                              const CSelectOptionArray& options) {
  auto* page = new wxPanel(pages_);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* fields = new wxFlexGridSizer(2, wxSize(4, 2));
  fields->AddGrowableCol(1);
  AddRow(page, fields, "Name:", name_ = MakeEdit(page, kIdSelectName, name));
  // With a WML record height_ stays null; StoreRecord reads it in the html_ branch alone.
  if (html_) AddRow(page, fields, "Height:", height_ = MakeEdit(page, kIdHeight, html_->m_strSize, true));
  sizer->Add(fields, 0, wxEXPAND | wxALL, 4);
  multiple_ = new wxCheckBox(page, kIdMultiple, "Allow Multiple Selections");
  multiple_->SetValue(multiple != FALSE);
  sizer->Add(multiple_, 0, wxALL, 6);
  sizer->Add(new wxStaticText(page, wxID_ANY, "Values"), 0, wxLEFT, 6);

  grid_ = new CGridListCtrl(page, kIdValues, prompter_);
  const bool withDestination = wml_ != nullptr;
  // Divides the grid's minimum width evenly in whole pixels: (540 - 25) / 4 = 128 with the
  // destination column, (540 - 24) / 3 = 172 without it.
  const int share = (540 - (withDestination ? 25 : 24)) / (withDestination ? 4 : 3);
  std::vector<CGridColumn> columns = {{"Name", share, kGridEditBox, ""}, {"Value", share, kGridEditBox, ""}};
  if (withDestination) columns.push_back({"Destination URL", share, kGridEditBox, ""});
  columns.push_back({"Selected", share, kGridChoiceBox | kGridYesNo | kGridEmptyChoice, ""});
  grid_->SetColumns(columns);
  grid_->SetMinSize(wxSize(540, 150));
  int key = 0;
  // The key is the row's place at loading, counted from 1, so it differs from AddRow's default key
  // of 0.
  for (const CGridRow& row : OptionsToRows(options, withDestination)) grid_->AddRow(row, -1, ++key);
  sizer->Add(grid_, 1, wxEXPAND | wxALL, 6);

  // Up, down and delete: the rows' order is the options' order.
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* up = new wxButton(page, kIdRowUp, wxString::FromUTF8("\u25B2"), wxDefaultPosition, wxSize(36, -1));
  auto* down = new wxButton(page, kIdRowDown, wxString::FromUTF8("\u25BC"), wxDefaultPosition, wxSize(36, -1));
  auto* remove = new wxButton(page, kIdRowDelete, wxString::FromUTF8("\u2715"), wxDefaultPosition, wxSize(36, -1));
  up->SetToolTip("Move Up");
  down->SetToolTip("Move Down");
  remove->SetToolTip("Delete");
  up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { grid_->MoveUp(); });
  down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { grid_->MoveDown(); });
  remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { grid_->DeleteCurrent(); });
  buttons->Add(up, 0, wxRIGHT, 4);
  buttons->Add(down, 0, wxRIGHT, 4);
  buttons->Add(remove, 0);
  sizer->Add(buttons, 0, wxALL, 6);
  page->SetSizer(sizer);
  return page;
}

// Reads wml_ without a test, so it may be called for a WML record only.
wxWindow* CSelectSheetDialog::MakeAdvancedPage() {
  auto* page = new wxPanel(pages_);
  auto* fields = new wxFlexGridSizer(2, wxSize(4, 2));
  fields->AddGrowableCol(1);
  AddRow(page, fields, "Index Name:", indexName_ = MakeEdit(page, kIdIndexName, wml_->m_strIName));
  AddRow(page, fields, "Title:", title_ = MakeEdit(page, 1010, wml_->m_strTitle));
  AddRow(page, fields, "Tab Index:", tabIndex_ = MakeEdit(page, kIdTabIndex, wml_->m_strTabIndex, true));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(fields, 0, wxEXPAND | wxALL, 6);
  page->SetSizer(sizer);
  return page;
}

void CSelectSheetDialog::StoreRecord() {
  const bool withDestination = wml_ != nullptr;
  // StoreRows ends a cell edit in progress, so it must run before the keys are collected: keys[i]
  // has to belong to rows[i].
  const CGridRowList rows = grid_->StoreRows();
  std::vector<int> keys;
  for (int i = 0; i < grid_->GetRowCount(); ++i) keys.push_back(grid_->GetRowKey(i));
  if (wml_) {
    wml_->m_strName = Narrow(name_->GetValue());
    wml_->m_bMultiple = multiple_->GetValue() ? TRUE : FALSE;
    // The old options are an input here and are replaced only once the new array is built.
    // withDestination must have the value MakeGeneralPage used to lay out the rows.
    wml_->m_options = RowsToOptions(rows, keys, wml_->m_options, withDestination);
    wml_->m_strIName = Narrow(indexName_->GetValue());
    wml_->m_strTitle = Narrow(title_->GetValue());
    wml_->m_strTabIndex = Narrow(tabIndex_->GetValue());
  } else {
    html_->m_strName = Narrow(name_->GetValue());
    html_->m_bMultiple = multiple_->GetValue() ? TRUE : FALSE;
    html_->m_strSize = Narrow(height_->GetValue());
    html_->m_options = RowsToOptions(rows, keys, html_->m_options, withDestination);
  }
}
