// The rules of Save before Publishing and the folder browser.
#include "shell/ProjectItemDialogs.h"

#include <strings.h>

#include "shell/AppOptions.h"
#include "ui/ProfileStore.h"
#include "ui/Prompter.h"

// Works out what the save question before publishing and the folder choice result in. An empty
// stored setting takes the default of CAppOptions; other text means yes only if it reads "yes" in
// any case.
void CSaveBeforePublishDlg::OnInit(tellmar::ui::IProfileStore& profile) {
  const std::string value = profile.GetProfileString("Settings", "AutoSaveOpenDocuments", "");
  CAppOptions defaults;
  alwaysSave = value.empty() ? defaults.AutoSaveOpenDocuments : (strcasecmp(value.c_str(), "yes") == 0);
  save = TRUE;
}

// Cancel leaves both fields as they were. Buttons other than OK and Cancel also return IDOK, with
// save FALSE.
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

// 35 characters stay whole; 36 are cut to 35 plus the dots.
std::string CFolderBrowser::StatusText(const std::string& path) {
  return path.size() > 35 ? path.substr(0, 35) + "..." : path;
}
