// The New Project and Select Devices dialogs with their shared device check list and its Add, Change and Delete buttons.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "explorers/DeviceChoice.h"
#include "explorers/NewProjectRules.h"

class CCatalogue;
class wxButton;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

/// What both dialogs share: the device list over a DeviceChoice, its buttons and OK.
class CDeviceListDialog : public wxDialog {
 public:
  wxListCtrl* List() { return list_; }
  tellmar::DeviceChoice& Choice() { return *choice_; }
  /// Toggles the check of line `index` as a click on its box does.
  void ToggleLine(int index);
  /// The templates chosen when the dialog ended with OK.
  std::vector<const CSpecificDeviceInfo*> GetChosen() const { return choice_->Result(); }
  void OnAdd();
  void OnChange();
  void OnDelete();

 protected:
  CDeviceListDialog(wxWindow* parent, const wxString& title, CCatalogue& catalogue);
  /// Builds the list's group with its buttons; `existingNames` for the Select Devices form.
  wxSizer* MakeDeviceGroup(const std::vector<std::string>* existingNames);
  wxSizer* MakeOkCancel();
  virtual void OnOk();
  void Refresh(bool keepSelection = true);

 private:
  std::vector<int> Selection() const;

  CCatalogue& catalogue_;
  std::unique_ptr<tellmar::DeviceChoice> choice_;
  wxListCtrl* list_ = nullptr;
  wxButton* change_ = nullptr;
  wxButton* delete_ = nullptr;
  wxButton* ok_ = nullptr;
};

/// Select Devices: the project's device nodes greyed, the others to choose.
class CSelectDevicesDlg : public CDeviceListDialog {
 public:
  CSelectDevicesDlg(wxWindow* parent, CCatalogue& catalogue, const std::string& title, const std::string& prompt,
                    const std::vector<std::string>& existingNames);
};

/// New Project: the project's name and folder, and its devices.
class CNewProjectDlg : public CDeviceListDialog {
 public:
  /// `location` is the folder first proposed (DefaultNewProjectLocation).
  CNewProjectDlg(wxWindow* parent, CCatalogue& catalogue, const std::string& location);
  const tellmar::NewProjectPaths& Paths() const { return paths_; }
  wxTextCtrl* NameField() { return name_; }
  wxTextCtrl* FolderField() { return folder_; }

 protected:
  void OnOk() override;

 private:
  tellmar::NewProjectPaths paths_;
  wxTextCtrl* name_ = nullptr;
  wxTextCtrl* folder_ = nullptr;
};
