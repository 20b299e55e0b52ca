// The New Project and Select Devices dialogs with their shared device check list and its Add, Change and Delete buttons.
#include "explorers/wx/DeviceDialogs.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "explorers/DeviceNodeWizard.h"
#include "explorers/wx/DeviceNodePages.h"
#include "explorers/wx/DialogEnd.h"
#include "model/catalogue/Catalogue.h"
#include "model/services/Prompter.h"
#include "model/services/ShellServices.h"

namespace {

using tellmar::DeviceCheck;

// Check box pictures: unchecked, checked, indeterminate; then the same greyed.
wxImageList* CheckImages(wxWindow& window) {
  // The order of the pictures is a contract with Refresh, which computes a picture's index as the
  // check value plus 3 for a disabled line.
  const wxSize size = window.FromDIP(wxSize(16, 16));
  auto* images = new wxImageList(size.x, size.y, true);
  for (int disabled = 0; disabled < 2; ++disabled) {
    for (int flags : {0, int(wxCONTROL_CHECKED), int(wxCONTROL_UNDETERMINED)}) {
      wxBitmap bitmap(size);
      {
        // The inner block ends the DC's life before the bitmap is used again: a bitmap still
        // selected into a memory DC must not be handed to the image list.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxRendererNative::Get().DrawCheckBox(&window, dc, wxRect(size),
                                             flags | (disabled ? int(wxCONTROL_DISABLED) : 0));
      }
      images->Add(bitmap);
    }
  }
  return images;
}

// Collects plain pointers to the records; the template list goes on owning them, so a pointer is
// good only while its record stays in that list.
std::vector<const CSpecificDeviceInfo*> Templates(CCatalogue& catalogue) {
  std::vector<const CSpecificDeviceInfo*> templates;
  for (const auto& record : catalogue.GetDeviceNodeTemplates()) templates.push_back(record.get());
  return templates;
}

}  // namespace

CDeviceListDialog::CDeviceListDialog(wxWindow* parent, const wxString& title, CCatalogue& catalogue)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      catalogue_(catalogue) {}

// Has to run before MakeOkCancel, whose Refresh reads the choice, the list and the Change and
// Delete buttons made here. `existingNames` may be null, as the New Project dialog passes it.
wxSizer* CDeviceListDialog::MakeDeviceGroup(const std::vector<std::string>* existingNames) {
  choice_ = std::make_unique<tellmar::DeviceChoice>(Templates(catalogue_), existingNames);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Target Devices");
  list_ = new wxListCtrl(group->GetStaticBox(), 1072, wxDefaultPosition, FromDIP(wxSize(300, 150)),
                         wxLC_REPORT | wxLC_NO_HEADER);
  // AssignImageList, unlike SetImageList, makes the control the owner of the images, so nothing
  // here deletes them.
  list_->AssignImageList(CheckImages(*list_), wxIMAGE_LIST_SMALL);
  list_->AppendColumn("");
  auto* add = new wxButton(group->GetStaticBox(), 1066, "Add...");
  change_ = new wxButton(group->GetStaticBox(), 1105, "Change...");
  delete_ = new wxButton(group->GetStaticBox(), 1104, "Delete");
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  buttons->Add(add, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
  buttons->Add(change_, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
  buttons->Add(delete_, 0, wxEXPAND);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(list_, 1, wxEXPAND | wxRIGHT, FromDIP(8));
  row->Add(buttons);
  group->Add(row, 1, wxEXPAND | wxALL, FromDIP(6));

  add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
  change_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChange(); });
  delete_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
  list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { Refresh(); });
  list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { Refresh(); });
  // Only a click on the picture toggles a line; a click on its text just selects. Skip lets the
  // control do its own selecting in both cases.
  list_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    int flags = 0;
    const long line = list_->HitTest(event.GetPosition(), flags);
    if (line != wxNOT_FOUND && (flags & wxLIST_HITTEST_ONITEMICON)) ToggleLine(static_cast<int>(line));
    event.Skip();
  });
  // Space toggles the selected lines and is not passed on, while other keys go to the control. The
  // loop runs over the copy that Selection returned, so the Refresh inside ToggleLine cannot
  // disturb it.
  list_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_SPACE) return event.Skip();
    for (int line : Selection()) ToggleLine(line);
  });
  return group;
}

wxSizer* CDeviceListDialog::MakeOkCancel() {
  ok_ = new wxButton(this, wxID_OK, "OK");
  ok_->SetDefault();
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(ok_, 0, wxRIGHT, FromDIP(6));
  row->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogWith(*this, wxID_CANCEL); }, wxID_CANCEL);
  // The first fill of the list. It comes after ok_ is set so that OK, too, starts enabled or
  // disabled according to the choice.
  Refresh(false);
  return row;
}

// Walks the selected rows from the top, starting at -1, so the indexes come out in ascending
// order; OnDelete relies on that. With nothing selected the result is empty.
std::vector<int> CDeviceListDialog::Selection() const {
  std::vector<int> lines;
  for (long line = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); line != -1;
       line = list_->GetNextItem(line, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    lines.push_back(static_cast<int>(line));
  }
  return lines;
}

void CDeviceListDialog::Refresh(bool keepSelection) {
  const std::vector<int> selected = keepSelection ? Selection() : std::vector<int>{};
  const auto& lines = choice_->Lines();
  // Rows are rebuilt only when their number differs from the choice's. Otherwise the loop below
  // rewrites text, picture and colour in place, which leaves the control's selection alone.
  if (list_->GetItemCount() != static_cast<int>(lines.size())) {
    list_->DeleteAllItems();
    for (size_t i = 0; i < lines.size(); ++i) list_->InsertItem(static_cast<long>(i), "");
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const long line = static_cast<long>(i);
    // The pictures of disabled lines start at index 3: a check value of 1 shows picture 1 when
    // enabled and picture 1 + 3 = 4, the greyed checked box, when not.
    list_->SetItem(line, 0, wxString::FromUTF8(lines[i].text),
                   static_cast<int>(lines[i].check) + (lines[i].enabled ? 0 : 3));
    list_->SetItemTextColour(
        line, wxSystemSettings::GetColour(lines[i].enabled ? wxSYS_COLOUR_LISTBOXTEXT : wxSYS_COLOUR_GRAYTEXT));
  }
  list_->SetColumnWidth(0, wxLIST_AUTOSIZE);
  // The selection is read again after the rows are updated, since a rebuild may have changed it
  // and both buttons depend on it.
  const std::vector<int> now = Selection();
  change_->Enable(choice_->CanChange(now));
  delete_->Enable(choice_->CanDelete(now));
  // ok_ is null until MakeOkCancel has run, and the list's events are bound before that.
  if (ok_ != nullptr) ok_->Enable(choice_->CanFinish());
}

// Ignores indexes outside the list and disabled lines. A checked line becomes unchecked; an
// unchecked or indeterminate one becomes checked, so a toggle never leads back to indeterminate.
void CDeviceListDialog::ToggleLine(int index) {
  const auto& lines = choice_->Lines();
  if (index < 0 || index >= static_cast<int>(lines.size()) || !lines[index].enabled) return;
  choice_->SetCheck(index, lines[index].check == DeviceCheck::Checked ? DeviceCheck::Unchecked : DeviceCheck::Checked);
  Refresh();
}

// The wizard fills a record that this method owns. Cancelling destroys it with the unique_ptr;
// finishing moves it into the template list, and a line appears only if the list accepted it.
void CDeviceListDialog::OnAdd() {
  auto record = std::make_unique<CSpecificDeviceInfo>();
  WxDeviceNodeWizardPages pages(this);
  tellmar::CDeviceNodeWizard wizard(catalogue_.GetPlatforms(), catalogue_.GetSimulators(), pages);
  wizard.SetDevice(record.get(), false);
  if (wizard.Run() != IDOK) return;
  // Taken before the move, because `record` is empty afterwards and the new line needs the
  // address.
  const CSpecificDeviceInfo* added = record.get();
  if (!catalogue_.GetDeviceNodeTemplates().Add(std::move(record))) return;
  choice_->AddLine(added);
  Refresh();
}

// Edits the catalogue's own record in place. The choice holds const pointers to the same records,
// hence the cast, and the line's pointer stays the same, so only its contents need updating.
void CDeviceListDialog::OnChange() {
  const std::vector<int> selected = Selection();
  // selected[0] is read below, so this check has to refuse an empty selection.
  if (!choice_->CanChange(selected)) return;
  auto* record = const_cast<CSpecificDeviceInfo*>(choice_->Lines()[selected[0]].record);
  WxDeviceNodeWizardPages pages(this);
  tellmar::CDeviceNodeWizard wizard(catalogue_.GetPlatforms(), catalogue_.GetSimulators(), pages);
  wizard.SetDevice(record, true);
  if (wizard.Run() != IDOK) return;
  (void)catalogue_.GetDeviceNodeTemplates().Update(record);
  choice_->UpdateLine(selected[0]);
  Refresh();
}

void CDeviceListDialog::OnDelete() {
  std::vector<int> selected = Selection();
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    const auto& line = choice_->Lines()[*it];
    if (line.record->IsBuiltIn()) continue;
    // Copied out because `line` refers into the choice's lines and must not be used once
    // RemoveLine has run. The choice gives up its line before the record leaves the template list,
    // so it keeps no pointer to a removed record.
    const CSpecificDeviceInfo* record = line.record;
    choice_->RemoveLine(*it);
    (void)catalogue_.GetDeviceNodeTemplates().Remove(record);
  }
  // Emptying the control makes its row count differ from the choice's, which forces Refresh to
  // rebuild the rows, and drops the selection of deleted lines. If no lines are left, both counts
  // are 0 and the list stays empty.
  list_->DeleteAllItems();
  Refresh(false);
}

// Asks the choice again instead of relying on the button's state; when it cannot finish, the
// dialog just stays open.
void CDeviceListDialog::OnOk() {
  if (choice_->CanFinish()) EndDialogWith(*this, wxID_OK);
}

CSelectDevicesDlg::CSelectDevicesDlg(wxWindow* parent, CCatalogue& catalogue, const std::string& title,
                                     const std::string& prompt, const std::vector<std::string>& existingNames)
    : CDeviceListDialog(parent, wxString::FromUTF8(title), catalogue) {
  auto* label = new wxStaticText(this, 1084, wxString::FromUTF8(prompt));
  label->Wrap(FromDIP(400));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(label, 0, wxALL, FromDIP(12));
  sizer->Add(MakeDeviceGroup(&existingNames), 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));
  sizer->Add(MakeOkCancel(), 0, wxALIGN_RIGHT | wxALL, FromDIP(12));
  SetSizerAndFit(sizer);
}

CNewProjectDlg::CNewProjectDlg(wxWindow* parent, CCatalogue& catalogue, const std::string& location)
    : CDeviceListDialog(parent, "New Project", catalogue), paths_(location) {
  name_ = new wxTextCtrl(this, 1061, "");
  folder_ = new wxTextCtrl(this, 1062, wxString::FromUTF8(location));
  folder_->AutoCompleteDirectories();
  auto* browse = new wxButton(this, 1063, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  auto* grid = new wxFlexGridSizer(3, FromDIP(6), FromDIP(6));
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, 1064, "Project Name:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(name_, 1, wxEXPAND);
  grid->AddSpacer(0);
  grid->Add(new wxStaticText(this, 1065, "Project Location:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(folder_, 1, wxEXPAND);
  grid->Add(browse);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(grid, 0, wxEXPAND | wxALL, FromDIP(12));
  // A new project has no device nodes yet, so there are no existing names to pass.
  sizer->Add(MakeDeviceGroup(nullptr), 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));
  sizer->Add(MakeOkCancel(), 0, wxALIGN_RIGHT | wxALL, FromDIP(12));
  SetSizerAndFit(sizer);
  // Sets the width after the fit; -1 leaves the fitted height as it is.
  SetSize(FromDIP(wxSize(460, -1)).x, -1);

  // Each change of the name goes through paths_, which gives back the folder to show. ChangeValue,
  // unlike SetValue, sets the text without sending a text event.
  name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    paths_.OnNameChanged(name_->GetValue().utf8_string());
    folder_->ChangeValue(wxString::FromUTF8(paths_.Folder()));
  });
  // A typed folder is handed over when the field loses the focus, not at each key. Skip is needed
  // because the control has its own work to do on focus changes.
  folder_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    paths_.OnFolderEdited(folder_->GetValue().utf8_string());
    event.Skip();
  });
  browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    FolderDialogRequest request{"Select a folder for your new project:", folder_->GetValue().utf8_string()};
    // A cancelled chooser gives no value and leaves both paths_ and the field untouched.
    if (const std::optional<std::string> chosen = GetPrompter().ChooseFolder(request)) {
      paths_.OnFolderChosen(*chosen);
      folder_->ChangeValue(wxString::FromUTF8(paths_.Folder()));
    }
  });
  name_->SetFocus();
}

// Takes both fields over once more, since Enter can press OK while the folder field still has the
// focus and its last edit has not been handed over. If the paths are not accepted, the dialog
// stays open with the name selected for retyping; otherwise the base class decides on the devices.
void CNewProjectDlg::OnOk() {
  paths_.OnNameChanged(name_->GetValue().utf8_string());
  paths_.OnFolderEdited(folder_->GetValue().utf8_string());
  if (!paths_.Accept()) {
    name_->SelectAll();
    name_->SetFocus();
    return;
  }
  CDeviceListDialog::OnOk();
}
