// The rules of Confirm Delete, Save before Publishing and the folder browser.
#include "shell/ProjectItemDialogs.h"

#include <strings.h>

#include "shell/AppOptions.h"
#include "ui/ProfileStore.h"
#include "ui/Prompter.h"

namespace {

std::string WithName(const char* format, const std::string& name) {
  std::string text = format;
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

constexpr char kFolderCheck[] = "Also delete folder and its contents from file system.";

}  // namespace

void CConfirmDeleteDlg::SetItem(UINT type, const std::string& name) {
  if (type & 0x100) {
    message_ = WithName("Are you sure you want to remove the device node '%s' and all of its contents from the project?", name);
    checkText_ = kFolderCheck;
  } else if (type & 0x1) {
    message_ = WithName("Are you sure you want to remove '%s' from the project?", name);
    checkText_ = "Also delete file from file system.";
  } else if (type & 0x2) {
    message_ = WithName("Are you sure you want to remove the folder '%s' and all of its contents from the project?", name);
    checkText_ = kFolderCheck;
  } else {
    message_.clear();
    checkText_.clear();
  }
}

void CConfirmDeleteDlg::OnInit() {
  const std::string value = profile_.GetProfileString("Settings", "DeleteOnFileSystem", "");
  deleteOnFileSystem_ = strcasecmp(value.c_str(), "true") == 0 || strcasecmp(value.c_str(), "yes") == 0;
}

void CConfirmDeleteDlg::OnEnd(int result, BOOL checked) {
  if (result == IDOK) deleteOnFileSystem_ = checked;
  (void)profile_.WriteProfileString("Settings", "DeleteOnFileSystem", deleteOnFileSystem_ ? "true" : "false");
}

void CSaveBeforePublishDlg::OnInit(tellmar::ui::IProfileStore& profile) {
  const std::string value = profile.GetProfileString("Settings", "AutoSaveOpenDocuments", "");
  CAppOptions defaults;
  alwaysSave = value.empty() ? defaults.AutoSaveOpenDocuments : (strcasecmp(value.c_str(), "yes") == 0);
  save = TRUE;
}

int CSaveBeforePublishDlg::OnButton(int button, BOOL alwaysChecked) {
  if (button == IDCANCEL) return IDCANCEL;
  alwaysSave = alwaysChecked;
  save = button == IDOK ? TRUE : FALSE;
  return IDOK;
}

CFolderBrowser::CFolderBrowser(IPrompter& prompter, const char* title, const char* initialFolder)
    : prompter_(prompter),
      title_(title && *title ? title : "Choose a folder:"),
      initial_(initialFolder ? initialFolder : "") {}

int CFolderBrowser::Browse() {
  folder_ = initial_;
  const std::optional<std::string> chosen = prompter_.ChooseFolder({title_, initial_});
  if (!chosen || chosen->empty()) return IDCANCEL;
  folder_ = *chosen;
  return IDOK;
}

std::string CFolderBrowser::StatusText(const std::string& path) {
  return path.size() > 35 ? path.substr(0, 35) + "..." : path;
}
