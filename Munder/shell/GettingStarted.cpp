// The Getting Started dialog's rules: the recent project lines and what OK and a double-click report.
#include "shell/GettingStarted.h"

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
