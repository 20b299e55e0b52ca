// The project properties sheet: the project's name and publishing settings, or a device node's publishing settings.
#include "explorers/wx/FilePropertiesSheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>

#include "model/project/PasswordCrypt.h"
#include "model/project/ProjectSettings.h"
#include "model/project/PublishingInfo.h"
#include "model/services/ShellLauncher.h"
#include "model/services/ShellServices.h"
#include "ui/Prompter.h"

using tellmar::PublishTarget;

namespace {

// Shows project or device node publishing settings in a modal sheet and writes them back only
// after OK. The sheet loads a record into plain page data, and the publishing panel keeps its own
// copy in step with the controls through their events. OK runs the general page's check, then the
// publishing page's, which also settles the password; only when both pass does the dialog end and
// Store write the result. Cancel therefore leaves the settings and the node as they were. The
// settings object and the node must outlive the sheet, which holds them by reference and pointer.
constexpr size_t kMaxPath = 260;

void ShowMessage(const char* text) { (void)GetPrompter().MessageBox(text, "", MB_OK, 0); }

wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }
std::string Utf8(const wxTextCtrl* field) { return field->GetValue().utf8_string(); }

wxTextCtrl* AddRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, int id, long style = 0) {
  grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  auto* field = new wxTextCtrl(parent, id, "", wxDefaultPosition, wxDefaultSize, style);
  grid->Add(field, 1, wxEXPAND);
  return field;
}

// Whether `program` is an executable file in one of the PATH's folders.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string folders = path;
  size_t at = 0;
  while (at <= folders.size()) {
    // The last folder has no colon after it, so the end is capped at the string's size. For
    // "/usr/bin:/bin" (13 characters) the pieces are 0 to 8 and 9 to 13; then at becomes 14 and
    // the loop ends.
    const size_t end = std::min(folders.find(':', at), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(at, end - at)) / program;
    std::error_code error;
    // An empty entry is skipped rather than taken as the current folder. The error_code overload
    // makes an unreadable folder count as no match instead of throwing.
    if (end > at && std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    at = end + 1;
  }
  return false;
}

}  // namespace

// -- General ------------------------------------------------------------------------

CProjectGeneralProperties::CProjectGeneralProperties(wxWindow* parent, IProjectSettings& settings,
                                                     const std::string& location)
    : wxPanel(parent, wxID_ANY), settings_(settings) {
  auto* grid = new wxFlexGridSizer(2, 5, 8);
  grid->AddGrowableCol(1);
  name_ = AddRow(this, grid, "Project name:", kNameId);
  AddRow(this, grid, "Location:", kLocationId, wxTE_READONLY)->ChangeValue(Wx(location));
  AddRow(this, grid, "Created by Tellmar version:", kVersionId, wxTE_READONLY)
      ->ChangeValue(Wx(settings.GetAppVersion()));
  name_->ChangeValue(Wx(settings.GetProjectName()));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
  SetSizer(sizer);
}

std::string CProjectGeneralProperties::GetProjectName() const { return Utf8(name_); }

bool CProjectGeneralProperties::TransferDataFromWindow() {
  if (!name_->GetValue().empty()) return true;
  // The panel's parent is the book it was created in, and this page is its first. It is brought to
  // the front so that the message and the focus below concern a visible field.
  if (auto* book = dynamic_cast<wxBookCtrlBase*>(GetParent())) book->SetSelection(0);
  ShowMessage("You must supply a project name!");
  // Puts back the name still held by the settings, which Store has not yet changed, and selects it
  // for retyping.
  name_->ChangeValue(Wx(settings_.GetProjectName()));
  name_->SelectAll();
  name_->SetFocus();
  return false;
}

// -- Publishing -----------------------------------------------------------------------

CProjectPublishingProperties::CProjectPublishingProperties(wxWindow* parent, tellmar::PublishingPageData data)
    : wxPanel(parent, wxID_ANY), data_(std::move(data)) {
  loading_ = true;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  targets_[0] = new wxRadioButton(this, kDefaultsId, "Use Project-wide default settings (set on Project Properties).",
                                  wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  sizer->Add(targets_[0], 0, wxALL, 5);
  // Hidden for the project form but still created: it opens the radio group, and the array's
  // positions must match the PublishTarget values 0 to 2.
  targets_[0]->Show(!data_.projectForm);

  targets_[1] = new wxRadioButton(this, kFtpId, "FTP Address:");
  host_ = new wxTextCtrl(this, kHostId);
  auto* ftpRow = new wxBoxSizer(wxHORIZONTAL);
  ftpRow->Add(targets_[1], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  ftpRow->Add(host_, 1);
  sizer->Add(ftpRow, 0, wxEXPAND | wxALL, 5);

  auto* grid = new wxFlexGridSizer(2, 5, 8);
  grid->AddGrowableCol(1);
  directory_ = AddRow(this, grid, "Directory:", kDirectoryId);
  user_ = AddRow(this, grid, "Username:", kUserId);
  password_ = AddRow(this, grid, "Password:", kPasswordId, wxTE_PASSWORD);
  sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 25);
  auto* checks = new wxBoxSizer(wxHORIZONTAL);
  anonymous_ = new wxCheckBox(this, kAnonymousId, "Anonymous");
  remember_ = new wxCheckBox(this, kRememberId, "Remember Password");
  proxy_ = new wxButton(this, kProxyId, "Proxy Settings");
  checks->Add(anonymous_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  checks->Add(remember_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  checks->AddStretchSpacer();
  checks->Add(proxy_);
  sizer->Add(checks, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  sizer->AddSpacer(5);

  targets_[2] = new wxRadioButton(this, kFolderId, "Local / Network Path:");
  path_ = new wxTextCtrl(this, kPathId);
  path_->AutoCompleteDirectories();
  browse_ = new wxButton(this, kBrowseId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  pathRow->Add(targets_[2], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  pathRow->Add(path_, 1, wxRIGHT, 5);
  pathRow->Add(browse_);
  sizer->Add(pathRow, 0, wxEXPAND | wxALL, 5);
  SetSizer(sizer);

  host_->ChangeValue(Wx(data_.ftpHost));
  directory_->ChangeValue(Wx(data_.ftpDirectory));
  user_->ChangeValue(Wx(data_.userName));
  // The field starts with the record's encrypted text, not a readable password. ChangeValue sends
  // no text event, so filling it does not mark the password as edited.
  password_->ChangeValue(Wx(data_.password));
  path_->ChangeValue(Wx(data_.localPath));
  anonymous_->SetValue(data_.anonymous);
  remember_->SetValue(data_.rememberPassword);
  const int target = static_cast<int>(data_.target);
  // The range test keeps PublishTarget::None (-1) from indexing the array.
  if (target >= 0 && target < 3) targets_[target]->SetValue(true);
  loading_ = false;
  // Called directly because the handlers that would do it are bound further down.
  UpdateEnabling();

  for (wxRadioButton* radio : targets_) {
    radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ReadBack(); });
  }
  anonymous_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadBack(); });
  remember_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadBack(); });
  for (wxTextCtrl* field : {host_, directory_, user_, path_}) {
    field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadBack(); });
  }
  // Typing only sets the flag; the text stays in the control until OK. ReadBack leaves the
  // password out for the same reason: data_.password must keep the encrypted form for the case
  // where nothing was typed.
  password_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (!loading_) data_.passwordEdited = true;
  });
  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
  proxy_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnProxySettings(); });
}

void CProjectPublishingProperties::ReadBack() {
  // Stops half-filled controls from overwriting data_ while the constructor is still setting them.
  if (loading_) return;
  data_.ftpHost = Utf8(host_);
  data_.ftpDirectory = Utf8(directory_);
  data_.userName = Utf8(user_);
  data_.localPath = Utf8(path_);
  data_.anonymous = anonymous_->GetValue();
  data_.rememberPassword = remember_->GetValue();
  for (int i = 0; i < 3; ++i) {
    // The button's position is the enum value, so button 2 gives PublishTarget::Folder. If no
    // button is set, the target stays as it was.
    if (targets_[i]->GetValue()) data_.target = static_cast<PublishTarget>(i);
  }
  UpdateEnabling();
}

void CProjectPublishingProperties::UpdateEnabling() {
  // Works from data_ rather than the controls, so data_ must be current before this runs.
  const tellmar::PublishingEnabling enabling = tellmar::EnablingFor(data_);
  for (wxWindow* window : {static_cast<wxWindow*>(host_), static_cast<wxWindow*>(directory_),
                           static_cast<wxWindow*>(anonymous_), static_cast<wxWindow*>(proxy_)}) {
    window->Enable(enabling.ftp);
  }
  for (wxWindow* window :
       {static_cast<wxWindow*>(user_), static_cast<wxWindow*>(password_), static_cast<wxWindow*>(remember_)}) {
    window->Enable(enabling.credentials);
  }
  path_->Enable(enabling.folder);
  browse_->Enable(enabling.folder);
}

void CProjectPublishingProperties::OnBrowse() {
  ReadBack();
  FolderDialogRequest request;
  request.title = "Select a target folder for publishing:";
  request.initialFolder = ExpandEnvironmentPath(data_.localPath);
  if (request.initialFolder.size() > kMaxPath) request.initialFolder.resize(kMaxPath);
  if (std::optional<std::string> folder = GetPrompter().ChooseFolder(request)) {
    path_->ChangeValue(Wx(*folder));
    // ChangeValue raised no event, so the chosen folder has to be copied into data_ here. A
    // cancelled dialog changes nothing.
    ReadBack();
  }
}

void CProjectPublishingProperties::OnProxySettings() {
  const std::vector<std::string> command = DesktopProxySettingsCommand();
  if (command.empty()) {
    (void)GetPrompter().MessageBox(
        "Publishing by FTP uses the proxy named by the system's proxy variables (ftp_proxy, all_proxy, no_proxy).", "",
        MB_OK | MB_ICONINFORMATION, 0);
    return;
  }
  // A fixed program with its arguments: no shell reads them.
  std::vector<const char*> argv;
  // The pointers refer to the strings in command, which must stay alive and unchanged until
  // wxExecute returns. The list has to end with a null pointer.
  for (const std::string& part : command) argv.push_back(part.c_str());
  argv.push_back(nullptr);
  // An asynchronous start returns the process id, so zero or less means that nothing was started.
  if (wxExecute(argv.data(), wxEXEC_ASYNC) <= 0) {
    (void)GetPrompter().MessageBox("The desktop's proxy settings could not be opened.", "", MB_OK | MB_ICONEXCLAMATION,
                                   0);
  }
}

bool CProjectPublishingProperties::TransferDataFromWindow() {
  ReadBack();
  const tellmar::PublishingCheck check = tellmar::CheckPublishingPage(data_);
  if (check.field != tellmar::PublishingField::None) {
    // OK may be pressed while another page is in front, so this page is shown before the message
    // and the focus.
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(GetParent())) book->SetSelection(book->FindPage(this));
    ShowMessage(check.message);
    wxTextCtrl* field = check.field == tellmar::PublishingField::FtpHost    ? host_
                        : check.field == tellmar::PublishingField::UserName ? user_
                                                                            : path_;
    field->SetFocus();
    return false;
  }
  // Runs only once the checks have passed, so a refused OK leaves the password and its edited flag
  // alone. It receives the field's text, which is a typed password or the untouched encrypted one;
  // passwordEdited tells them apart.
  tellmar::ApplyPasswordOnOk(data_, Utf8(password_), [](const std::string& text) { return EncryptPassword(text); });
  return true;
}

std::vector<std::string> DesktopProxySettingsCommand() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  const std::string name = desktop != nullptr ? desktop : "";
  // The variable may list several names, as in "ubuntu:GNOME", hence the substring search. A
  // matching desktop whose program is not on the PATH falls through, and the empty result makes
  // OnProxySettings show its message about the proxy variables instead.
  if (name.find("KDE") != std::string::npos && OnPath("systemsettings")) return {"systemsettings", "kcm_proxy"};
  if ((name.find("GNOME") != std::string::npos || name.find("Unity") != std::string::npos) &&
      OnPath("gnome-control-center")) {
    return {"gnome-control-center", "network"};
  }
  return {};
}

// -- The sheet ----------------------------------------------------------------------------

CFilePropertiesSheet::CFilePropertiesSheet(wxWindow* parent, IProjectSettings& settings, const std::string& location,
                                           int startPage, CPublishingInfo* node)
    : wxPropertySheetDialog(parent, wxID_ANY, "Project Properties"), settings_(settings), node_(node) {
  wxBookCtrlBase* book = GetBookCtrl();
  tellmar::PublishingPageData data;
  // Without a node the sheet edits the project and has both pages. With one, general_ stays unset,
  // and only the publishing page is built.
  if (node == nullptr) {
    general_ = new CProjectGeneralProperties(book, settings, location);
    book->AddPage(general_, "General");
    tellmar::LoadPublishingPage(data, settings.GetPublishingInfo(), true);
  } else {
    tellmar::LoadPublishingPage(data, *node, false);
  }
  publishing_ = new CProjectPublishingProperties(book, std::move(data));
  book->AddPage(publishing_, "Publishing");
  CreateButtons(wxOK | wxCANCEL);
  LayoutDialog();
  SetMinSize(wxSize(520, -1));
  Fit();
  // A start page out of range, or one given along with a node, is ignored and the first page stays
  // in front.
  if (node == nullptr && startPage >= 0 && static_cast<size_t>(startPage) < book->GetPageCount()) {
    book->SetSelection(static_cast<size_t>(startPage));
  }
  // OK runs every page's checks (a page never shown included).
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        // The short circuit means one message at a time: a missing project name stops OK before
        // the publishing page is checked or its password encrypted. The handler does not skip the
        // event, so the dialog's default OK handling does not run the checks again.
        if ((general_ == nullptr || general_->TransferDataFromWindow()) && publishing_->TransferDataFromWindow()) {
          EndModal(wxID_OK);
        }
      },
      wxID_OK);
}

void CFilePropertiesSheet::Store() {
  // A node's record is written in place. Returning here also matters because general_, used below,
  // is null for a node.
  if (node_ != nullptr) {
    tellmar::StorePublishingPage(publishing_->Data(), *node_);
    return;
  }
  // A copy keeps what the page does not show (port, overwriting).
  CPublishingInfo record = settings_.GetPublishingInfo();
  tellmar::StorePublishingPage(publishing_->Data(), record);
  (void)settings_.SetProjectName(general_->GetProjectName());
  (void)settings_.SetPublishingInfo(record);
}

bool RunFilePropertiesSheet(wxWindow* parent, IProjectSettings& settings, const std::string& location, int startPage,
                            CPublishingInfo* node) {
  CFilePropertiesSheet sheet(parent, settings, location, startPage, node);
  // Store reads from the panels, so it must run while the sheet still exists.
  if (sheet.ShowModal() != wxID_OK) return false;
  sheet.Store();
  return true;
}
