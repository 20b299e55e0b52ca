// The project properties sheet: the project's name and publishing settings, or a device node's publishing settings.
#pragma once

#include <wx/panel.h>
#include <wx/propdlg.h>

#include <string>
#include <vector>

#include "explorers/PublishingPageRules.h"

class CPublishingInfo;
class IProjectSettings;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;
class wxButton;

/// The "General" page: the project's name, where its file lies and the
/// program version that made it.
class CProjectGeneralProperties : public wxPanel {
 public:
  enum : int { kNameId = 1087, kLocationId = 1088, kVersionId = 1089 };
  CProjectGeneralProperties(wxWindow* parent, IProjectSettings& settings, const std::string& location);
  /// False (the old name back, selected, focused) when the name is empty.
  bool TransferDataFromWindow() override;
  std::string GetProjectName() const;

 private:
  IProjectSettings& settings_;
  wxTextCtrl* name_ = nullptr;
};

/// The "Publishing" page over a copy of a publishing record.
class CProjectPublishingProperties : public wxPanel {
 public:
  enum : int {
    kDefaultsId = 1042,
    kFtpId = 1043,
    kFolderId = 1044,
    kHostId = 1045,
    kUserId = 1046,
    kDirectoryId = 1047,
    kPasswordId = 1048,
    kPathId = 1049,
    kRememberId = 1051,
    kProxyId = 1052,
    kBrowseId = 1053,
    kAnonymousId = 1057
  };
  CProjectPublishingProperties(wxWindow* parent, tellmar::PublishingPageData data);
  /// The checks and the password on OK; false keeps the sheet open.
  bool TransferDataFromWindow() override;
  const tellmar::PublishingPageData& Data() const { return data_; }

 private:
  void ReadBack();
  void UpdateEnabling();
  void OnBrowse();
  void OnProxySettings();

  tellmar::PublishingPageData data_;
  wxRadioButton* targets_[3] = {};
  wxTextCtrl* host_ = nullptr;
  wxTextCtrl* directory_ = nullptr;
  wxTextCtrl* user_ = nullptr;
  wxTextCtrl* password_ = nullptr;
  wxTextCtrl* path_ = nullptr;
  wxCheckBox* anonymous_ = nullptr;
  wxCheckBox* remember_ = nullptr;
  wxButton* proxy_ = nullptr;
  wxButton* browse_ = nullptr;
  bool loading_ = false;
};

/// The modal "Project Properties" sheet, without Apply and Help.
class CFilePropertiesSheet : public wxPropertySheetDialog {
 public:
  /// The project form (`node` null: General and Publishing, opened at
  /// `startPage`) or a device node's form (Publishing only, with the
  /// project-defaults choice) over a copy of `node`.
  CFilePropertiesSheet(wxWindow* parent, IProjectSettings& settings, const std::string& location, int startPage,
                       CPublishingInfo* node);
  CProjectGeneralProperties* General() const { return general_; }
  CProjectPublishingProperties* Publishing() const { return publishing_; }
  /// Writes the results: the name and publishing settings into the project,
  /// or the node's record.
  void Store();

 private:
  IProjectSettings& settings_;
  CPublishingInfo* node_;
  CProjectGeneralProperties* general_ = nullptr;
  CProjectPublishingProperties* publishing_ = nullptr;
};

/// Runs the sheet; on OK stores its results. True on OK.
bool RunFilePropertiesSheet(wxWindow* parent, IProjectSettings& settings, const std::string& location, int startPage,
                            CPublishingInfo* node);

/// The desktop's own proxy settings program as an argument vector, or empty
/// when this desktop has none we know.
std::vector<std::string> DesktopProxySettingsCommand();
