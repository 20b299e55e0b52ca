// The anchor, key, event and timer property sheets: a General page with the task, an Advanced page with the grids.
#include "sheets/wx/TaskSheetDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <iterator>

#include "sheets/wx/SheetControls.h"
#include "ui/Prompter.h"

using namespace sheets_wx;

namespace {

// Builds one dialog for four kinds of record, told apart by dynamic_cast, and moves values between
// the record and the controls. The constructor makes both pages, then LoadTask fills in the task
// and UpdateGrids enables the grids that apply to it. The task's kind lives in the record, where
// OnKind puts it at each click, while the other values wait in the controls until StoreRecord
// collects them. OK goes through StoreOnOk, which can keep the sheet open.
std::string CaptionOf(CTaskSheetData& record) {
  if (dynamic_cast<CAnchorData*>(&record)) return "Anchor";
  if (dynamic_cast<CAssignKeyData*>(&record)) return "Assign Key";
  if (dynamic_cast<CAssignEventData*>(&record)) return "Assign Event";
  return "Timer";
}

// The pointers cannot convert to std::string, so the braces choose the vector's iterator-range
// constructor and copy each text between them.
std::vector<std::string> Entries(const char* const* begin, const char* const* end) { return {begin, end}; }

std::vector<CGridColumn> NameValueColumns() {
  return {{"Name", 80, kGridEditBox, ""}, {"Value", 216, kGridEditBox, ""}};
}

}  // namespace

// The record is kept by reference and must outlive the dialog. It has to be one of the four types:
// the casts leave the other pointers null, and the last else of MakeGeneralPage and StoreRecord
// uses timer_ without a test. LoadTask and UpdateGrids need controls from the pages, so they run
// after both are made.
CTaskSheetDialog::CTaskSheetDialog(wxWindow* parent, CTaskSheetData& record, IPrompter& prompter,
                                   LinkChooser chooseLink)
    : wxDialog(parent, wxID_ANY, Wide(CaptionOf(record) + " Properties")),
      record_(record),
      prompter_(prompter),
      chooseLink_(std::move(chooseLink)),
      anchor_(dynamic_cast<CAnchorData*>(&record)),
      key_(dynamic_cast<CAssignKeyData*>(&record)),
      event_(dynamic_cast<CAssignEventData*>(&record)),
      timer_(dynamic_cast<CTimerData*>(&record)) {
  pages_ = new wxNotebook(this, wxID_ANY);
  pages_->AddPage(MakeGeneralPage(), "General");
  pages_->AddPage(MakeAdvancedPage(), "Advanced");
  LayOutSheet(this, pages_, [this] { return StoreOnOk(); });
  LoadTask();
  UpdateGrids();
  // The method list has no handler of its own, so a change from or to "post" reaches the Post
  // Fields grid when the user switches pages.
  pages_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
    UpdateGrids();
    e.Skip();
  });
}

wxWindow* CTaskSheetDialog::MakeGeneralPage() {
  auto* page = new wxPanel(pages_);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* fields = new wxFlexGridSizer(2, wxSize(4, 2));
  fields->AddGrowableCol(1);
  if (anchor_) {
    AddRow(page, fields, "Title:", title_ = MakeEdit(page, kIdTitle, anchor_->m_strTitle));
    accessKey_ = MakeChoice(page, kIdAccessKey, Entries(std::begin(kAccessKeys), std::end(kAccessKeys)));
    LoadChoice(accessKey_, anchor_->m_strAccessKey);
    AddRow(page, fields, "Access Key:", accessKey_);
  } else if (key_) {
    keyType_ = MakeChoice(page, kIdKey, Entries(std::begin(kKeyTypes), std::end(kKeyTypes)));
    // LoadChoice matches by prefix, while StoreRecord writes back the whole entry selected.
    LoadChoice(keyType_, key_->m_strType);
    AddRow(page, fields, "Key:", keyType_);
    AddRow(page, fields, "Label:", label_ = MakeEdit(page, kIdLabel, key_->m_strLabel));
  } else if (event_) {
    eventType_ = MakeChoice(page, kIdEvent, Entries(std::begin(kEventTypes), std::end(kEventTypes)));
    LoadChoice(eventType_, event_->m_strType);
    AddRow(page, fields, "Event:", eventType_);
  } else {
    AddRow(page, fields, "Name:", timerName_ = MakeEdit(page, kIdName, timer_->m_strName));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Counted in tenths of a second: 15 means 1.5 seconds.
    duration_ = MakeEdit(page, kIdDuration, timer_->m_strValue, true);
    row->Add(duration_, 1, wxEXPAND);
    row->Add(new wxStaticText(page, wxID_ANY, "1/10 seconds"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    // AddRow takes a window and `row` is a sizer, so the label and its field are added by hand
    // with the same flags.
    fields->Add(new wxStaticText(page, wxID_ANY, "Duration:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    fields->Add(row, 1, wxEXPAND | wxALL, 4);
  }
  sizer->Add(fields, 0, wxEXPAND | wxALL, 6);

  auto* group = new wxStaticBoxSizer(wxVERTICAL, page, "Task");
  wxWindow* box = group->GetStaticBox();
  const char* labels[] = {"Go to Designated Card (GO)", "Go to Previous Card (PREV)", "Refresh Variables (REFRESH)",
                          "No Operation (NOOP)"};
  // A group of radio buttons always has one set: a hidden first button
  // stands for "no task chosen yet".
  noKind_ = new wxRadioButton(box, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  noKind_->Hide();
  for (int i = 0; i < 4; ++i) {
    // An anchor offers no NOOP, so kinds_[3] stays null there and LoadTask has to test each
    // pointer.
    if (i == 3 && anchor_) break;
    // The ids run on from kIdGo (1184 to 1187) in the order of the labels and of kTaskKinds;
    // OnKind turns an id back into an index on that basis.
    kinds_[i] = new wxRadioButton(box, kIdGo + i, labels[i]);
    kinds_[i]->Bind(wxEVT_RADIOBUTTON, &CTaskSheetDialog::OnKind, this);
    group->Add(kinds_[i], 0, wxALL, 3);
    if (i == 0) {
      auto* goFields = new wxFlexGridSizer(3, wxSize(4, 2));
      goFields->AddGrowableCol(1);
      goFields->Add(new wxStaticText(box, wxID_ANY, "Destination:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
      destination_ = MakeEdit(box, kIdDestination, "");
      goFields->Add(destination_, 1, wxEXPAND);
      auto* browse = new wxButton(box, kIdBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
      browse->Bind(wxEVT_BUTTON, &CTaskSheetDialog::OnBrowse, this);
      goFields->Add(browse);
      goFields->Add(new wxStaticText(box, wxID_ANY, "Submit Method:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
      method_ = MakeChoice(box, kIdMethod, Entries(std::begin(kSubmitMethods), std::end(kSubmitMethods)));
      goFields->Add(method_, 0);
      // Fills the third column, which holds the browse button in the row above.
      goFields->AddSpacer(0);
      group->Add(goFields, 0, wxEXPAND | wxALL, 2);
    }
  }
  sizer->Add(group, 0, wxEXPAND | wxALL, 6);
  page->SetSizer(sizer);
  return page;
}

wxWindow* CTaskSheetDialog::MakeAdvancedPage() {
  auto* page = new wxPanel(pages_);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  if (key_) {
    auto* fields = new wxFlexGridSizer(2, wxSize(4, 2));
    fields->AddGrowableCol(1);
    AddRow(page, fields, "Name:", keyName_ = MakeEdit(page, kIdName, key_->m_strName));
    sizer->Add(fields, 0, wxEXPAND | wxALL, 4);
  }
  sizer->Add(new wxStaticText(page, wxID_ANY, "Set Variables:"), 0, wxLEFT | wxTOP, 6);
  setVars_ = new CGridListCtrl(page, kIdSetVars, prompter_);
  setVars_->SetColumns(NameValueColumns());
  setVars_->LoadRows(record_.m_setVars);
  sizer->Add(setVars_, 1, wxEXPAND | wxALL, 6);
  sizer->Add(new wxStaticText(page, wxID_ANY, "Post Fields:"), 0, wxLEFT, 6);
  postFields_ = new CGridListCtrl(page, kIdPostFields, prompter_);
  postFields_->SetColumns(NameValueColumns());
  postFields_->LoadRows(record_.m_postFields);
  sizer->Add(postFields_, 1, wxEXPAND | wxALL, 6);
  if (key_) {
    optional_ = new wxCheckBox(page, kIdOptional, "Task May Be Ignored by Device");
    optional_->SetValue(key_->m_bOptional != FALSE);
    sizer->Add(optional_, 0, wxALL, 6);
  }
  page->SetSizer(sizer);
  return page;
}

void CTaskSheetDialog::LoadTask() {
  // Setting the hidden button first clears an earlier choice; it stays set if the record's kind
  // matches no visible button. SetValue sends no radio event, so OnKind does not run.
  noKind_->SetValue(true);
  for (int i = 0; i < 4; ++i) {
    if (kinds_[i] && record_.task.m_strKind == kTaskKinds[i]) kinds_[i]->SetValue(true);
  }
  destination_->ChangeValue(Wide(record_.task.m_strHref));
  LoadChoice(method_, record_.task.m_strMethod);
}

void CTaskSheetDialog::OnKind(wxCommandEvent& event) {
  // For example, kIdRefresh gives 1186 - 1184 = 2, hence kTaskKinds[2].
  const int index = event.GetId() - kIdGo;
  if (index >= 0 && index < 4) record_.task.m_strKind = kTaskKinds[index];
  UpdateGrids();
}

// Takes the kind from the record but the method from its list, since the method is not stored
// until StoreRecord runs. A "go" by "post" enables both grids, and by another method only Set
// Variables. A "noop" disables Set Variables for keys and events, but not for a timer.
void CTaskSheetDialog::UpdateGrids() {
  const auto& task = record_.task;
  const std::string method = StoreChoice(method_);
  postFields_->Enable(task.m_strKind == "go" && method == "post");
  setVars_->Enable(!((key_ || event_) && task.m_strKind == "noop"));
}

void CTaskSheetDialog::OnBrowse(wxCommandEvent&) {
  if (!chooseLink_) return;
  const auto link = chooseLink_(Narrow(destination_->GetValue()));
  if (!link) return;
  // LoadTask reloads the destination and method from the record, so the controls are stored first;
  // otherwise a method chosen but not yet stored would be lost.
  StoreRecord();
  record_.task.m_strHref = *link;
  LoadTask();
}

void CTaskSheetDialog::StoreRecord() {
  if (anchor_) {
    anchor_->m_strTitle = Narrow(title_->GetValue());
    anchor_->m_strAccessKey = StoreChoice(accessKey_);
  } else if (key_) {
    key_->m_strType = StoreChoice(keyType_);
    key_->m_strLabel = Narrow(label_->GetValue());
    key_->m_strName = Narrow(keyName_->GetValue());
    key_->m_bOptional = optional_->GetValue() ? TRUE : FALSE;
  } else if (event_) {
    event_->m_strType = StoreChoice(eventType_);
  } else {
    timer_->m_strName = Narrow(timerName_->GetValue());
    timer_->m_strValue = Narrow(duration_->GetValue());
  }
  record_.task.m_strHref = Narrow(destination_->GetValue());
  record_.task.m_strMethod = StoreChoice(method_);
  // Both grids are stored whether enabled or not, so rows in a disabled grid are kept.
  record_.m_setVars = setVars_->StoreRows();
  record_.m_postFields = postFields_->StoreRows();
}

bool CTaskSheetDialog::StoreOnOk() {
  StoreRecord();
  if (record_.task.m_strKind == "go" && record_.task.m_strHref.empty()) {
    // A go needs a destination: the page would not be valid without one.
    prompter_.MessageBox("Enter the destination of the GO task.", "", MB_OK | MB_ICONEXCLAMATION, 0);
    // OK may be pressed on the Advanced page, so the General page is brought up before its field
    // takes the focus.
    pages_->SetSelection(0);
    destination_->SetFocus();
    return false;
  }
  return true;
}
