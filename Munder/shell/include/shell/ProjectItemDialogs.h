// The Project Explorer's small questions without their windows: Save before Publishing and the folder browser.
#pragma once

#include <optional>
#include <string>

#include "base/WinTypes.h"

class IPrompter;
namespace tellmar::ui {
class IProfileStore;
}

/// "Save before Publishing?": Yes saves, No publishes unsaved, Cancel stops.
class CSaveBeforePublishDlg {
 public:
  static constexpr int kNoButton = 1175;
  /// The always-save box starts from AutoSaveOpenDocuments as the profile holds it now.
  void OnInit(tellmar::ui::IProfileStore& profile);
  /// `button` IDOK ("Yes"), kNoButton or IDCANCEL; the dialog's result.
  int OnButton(int button, BOOL alwaysChecked);

  BOOL alwaysSave = FALSE;
  BOOL save = FALSE;
};

/// The folder browser over the prompter's folder chooser.
class CFolderBrowser {
 public:
  CFolderBrowser(IPrompter& prompter, const char* title, const char* initialFolder);
  /// IDOK with the chosen folder, or IDCANCEL.
  int Browse();
  const std::string& GetFolder() const { return folder_; }
  /// The status line's text of `path`: its first 35 characters and "..." when longer.
  static std::string StatusText(const std::string& path);

 private:
  IPrompter& prompter_;
  std::string title_;
  std::string initial_;
  std::string folder_;
};
