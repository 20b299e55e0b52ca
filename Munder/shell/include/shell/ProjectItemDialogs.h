// The Project Explorer's small questions without their windows: Confirm Delete, Save before Publishing and the folder browser.
#pragma once

#include <optional>
#include <string>

#include "base/WinTypes.h"

class IPrompter;
namespace tellmar::ui {
class IProfileStore;
}

/// "Confirm Delete": the question for one project item, and whether it goes
/// from the disk as well (remembered in Settings\DeleteOnFileSystem).
class CConfirmDeleteDlg {
 public:
  explicit CConfirmDeleteDlg(tellmar::ui::IProfileStore& profile) : profile_(profile) {}

  /// Chooses the texts by the item's type flags (device node 0x100, file 0x1, folder 0x2).
  void SetItem(UINT type, const std::string& name);
  const std::string& Message() const { return message_; }
  const std::string& CheckText() const { return checkText_; }

  /// The check box as the dialog opens: the stored choice.
  void OnInit();
  /// How the dialog ended (IDOK for "Yes") with the box's state; the
  /// stored choice follows the box only on "Yes".
  void OnEnd(int result, BOOL checked);
  BOOL GetDeleteOnFileSystem() const { return deleteOnFileSystem_; }

 private:
  tellmar::ui::IProfileStore& profile_;
  std::string message_;
  std::string checkText_;
  BOOL deleteOnFileSystem_ = FALSE;
};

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
