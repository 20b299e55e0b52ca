// The "Page Properties" sheet: General, WAP and Meta Data pages chosen by the platform.
#include "sheets/wx/PagePropertiesSheet.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <strings.h>

#include "sheets/wx/SheetControls.h"

using namespace sheets_wx;

namespace {

// Builds a notebook whose pages and grid columns follow the platformUI bits, and moves a
// page-properties record into its controls and back. SetData() keeps a copy in data_ and fills the
// controls; StoreRecord() overwrites that copy from them when the sheet is accepted. Controls of
// pages that were not built are skipped in both directions, so their fields keep the values
// SetData() received. The Meta Data page is built for every platform, and its two grids share the
// code that creates, loads and stores them.
constexpr int kGridWidth = 540;

std::string ToLower(std::string text) {
  // The cast to unsigned char matters for UTF-8 text: where char is signed, bytes above 0x7F are
  // negative, and tolower() is undefined for them.
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

CPagePropertiesSheet::CPagePropertiesSheet(wxWindow* parent, DWORD platformUI, IPrompter& prompter)
    : wxDialog(parent, wxID_ANY, "Page Properties"), platformUI_(platformUI), prompter_(prompter) {
  pages_ = new wxNotebook(this, wxID_ANY);
  if (platformUI_ & kPlatformUIGeneralPage) {
    auto* page = new wxPanel(pages_);
    auto* fields = new wxFlexGridSizer(2, wxSize(4, 2));
    fields->AddGrowableCol(1);
    AddRow(page, fields, "Page Title:", title_ = MakeEdit(page, wxID_ANY, ""));
    AddRow(page, fields, "Base Location:", base_ = MakeEdit(page, wxID_ANY, ""));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 0, wxEXPAND | wxALL, 6);
    page->SetSizer(sizer);
    pages_->AddPage(page, "General");
  }
  if (platformUI_ & kPlatformUIWapPage) {
    auto* page = new wxPanel(pages_);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, page, "Access Control");
    auto* fields = new wxFlexGridSizer(2, wxSize(4, 2));
    fields->AddGrowableCol(1);
    // The fields are children of the static box, not of the page, because the box's sizer lays
    // them out inside it.
    AddRow(group->GetStaticBox(), fields, "Domain:", domain_ = MakeEdit(group->GetStaticBox(), wxID_ANY, ""));
    AddRow(group->GetStaticBox(), fields, "Path:", path_ = MakeEdit(group->GetStaticBox(), wxID_ANY, ""));
    group->Add(fields, 0, wxEXPAND | wxALL, 4);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(group, 0, wxEXPAND | wxALL, 6);
    page->SetSizer(sizer);
    pages_->AddPage(page, "WAP");
  }
  auto* page = new wxPanel(pages_);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(page, wxID_ANY, "System Variables:"), 0, wxLEFT | wxTOP, 6);
  httpEquiv_ = MakeGrid(page, "HTTP-EQUIV");
  sizer->Add(httpEquiv_, 1, wxEXPAND | wxALL, 6);
  sizer->Add(new wxStaticText(page, wxID_ANY, "User Variables:"), 0, wxLEFT, 6);
  names_ = MakeGrid(page, "Name");
  sizer->Add(names_, 1, wxEXPAND | wxALL, 6);
  page->SetSizer(sizer);
  pages_->AddPage(page, "Meta Data");

  // The callback copies the controls into data_ and returns true whatever they hold.
  LayOutSheet(this, pages_, [this] {
    StoreRecord();
    return true;
  });
}

CGridListCtrl* CPagePropertiesSheet::MakeGrid(wxWindow* page, const std::string& first) {
  auto* grid = new CGridListCtrl(page, wxID_ANY, prompter_);
  const bool forUA = (platformUI_ & kPlatformUIForUA) != 0;
  const int n = forUA ? 3 : 2;
  // With two columns 517 pixels are shared out as 258 and 259; with three, 516 become 172 for the
  // name, 241 for the content and 103 for the choice.
  const int width = kGridWidth - n - 21;
  std::vector<CGridColumn> columns = {{first, width / n, kGridEditBox, ""}, {"Content", 0, kGridEditBox, ""}};
  if (forUA) columns.push_back({"For UA?", width / 5, kGridChoiceBox | kGridYesNo, ""});
  // Content takes what the others leave, so rounding in the divisions loses no pixel. This has to
  // follow the push_back, as it reads the third column's width.
  columns[1].m_nWidth = width - columns[0].m_nWidth - (forUA ? columns[2].m_nWidth : 0);
  grid->SetColumns(columns);
  grid->SetMinSize(wxSize(kGridWidth, 110));
  return grid;
}

void CPagePropertiesSheet::SetData(const CPagePropertiesData& data) {
  data_ = data;
  // ChangeValue() sets the text without sending a text event, unlike SetValue().
  if (title_) title_->ChangeValue(Wide(data_.m_strTitle));
  if (base_) base_->ChangeValue(Wide(data_.m_strBase));
  if (domain_) domain_->ChangeValue(Wide(data_.m_strDomain));
  if (path_) path_->ChangeValue(Wide(data_.m_strPath));
  LoadGrid(httpEquiv_, data_.m_httpEquiv);
  LoadGrid(names_, data_.m_names);
}

void CPagePropertiesSheet::LoadGrid(CGridListCtrl* grid, const CMetaTagArray& rows) {
  const bool forUA = (platformUI_ & kPlatformUIForUA) != 0;
  CGridRowList list;
  for (const CMetaTag& tag : rows) {
    CGridRow row{tag.m_strName, tag.m_strContent};
    // The model refuses rows whose text count differs from its column count, so the third text is
    // added only when the grid has that column.
    if (forUA) {
      const std::string lower = ToLower(tag.m_strForUA);
      // "TRUE" shows as "Yes" and "false" as "No"; other texts, the empty one included, are shown
      // as they stand.
      row.push_back(lower == "true" ? "Yes" : lower == "false" ? "No" : tag.m_strForUA);
    }
    list.push_back(std::move(row));
  }
  grid->LoadRows(list);
}

CMetaTagArray CPagePropertiesSheet::StoreGrid(CGridListCtrl* grid) const {
  const bool forUA = (platformUI_ & kPlatformUIForUA) != 0;
  CMetaTagArray tags;
  for (CGridRow row : grid->StoreRows()) {
    // Rows of a two-column grid get an empty third text, which keeps the indices below valid.
    row.resize(3);
    // A row without a name is dropped even when it has content.
    if (row[0].empty()) continue;
    std::string ua;
    if (forUA) {
      ua = ToLower(row[2]);
      // Reverses LoadGrid(): "Yes" is stored as "true" and "No" as "false", while other text is
      // stored in lower case.
      if (ua == "yes") ua = "true";
      if (ua == "no") ua = "false";
    }
    tags.push_back({row[0], row[1], ua});
  }
  return tags;
}

void CPagePropertiesSheet::StoreRecord() {
  if (title_) data_.m_strTitle = Narrow(title_->GetValue());
  if (base_) data_.m_strBase = Narrow(base_->GetValue());
  if (domain_) data_.m_strDomain = Narrow(domain_->GetValue());
  if (path_) data_.m_strPath = Narrow(path_->GetValue());
  // StoreGrid() closes an open cell editor through StoreRows(), so a text still being typed is
  // part of the record.
  data_.m_httpEquiv = StoreGrid(httpEquiv_);
  data_.m_names = StoreGrid(names_);
}
