// The Getting Started dialog's rules (the recent project lines, what OK and a double-click report) and the extension warning's.
#include "shell/GettingStarted.h"

#include "shell/AppOptions.h"
#include "ui/Prompter.h"

void CGettingStartedDlg::OnInit(const std::vector<std::string>& recentProjects) {
  choice = kNewProject;
  recentIndex = -1;
  lines_.clear();
  for (const std::string& path : recentProjects) {
    if (!path.empty()) lines_.push_back(path);
  }
}

int CGettingStartedDlg::OnOK(int selectedLine) {
  recentIndex = selectedLine >= 0 && selectedLine < static_cast<int>(lines_.size()) ? selectedLine : -1;
  return IDOK;
}

bool ConfirmOtherExtension(CAppProfile& profile, CAppOptions& options,
                           const std::function<int(CExtensionWarningDlg&)>& run) {
  options.Load(profile);
  if (!options.WarnFileExtension) return true;
  CExtensionWarningDlg warning;
  if (!run || run(warning) != IDOK) return false;
  if (warning.dontShowAgain) {
    // Read again: the dialog may have stood open while other options changed.
    options.Load(profile);
    options.WarnFileExtension = FALSE;
    options.Save(profile);
  }
  return true;
}
