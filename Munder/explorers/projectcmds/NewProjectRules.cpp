// The New Project dialog's rules without the window: the proposed folder, name and folder editing, and OK.
#include "explorers/NewProjectRules.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>

#include "model/services/Application.h"
#include "model/services/ShellServices.h"
#include "model/support/NameChecks.h"
#include "model/support/PathHelpers.h"

namespace tellmar {
namespace {

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && strcasecmp(text.c_str() + text.size() - ending.size(), ending.c_str()) == 0;
}

}  // namespace

// For example, "0x5" gives `documents` and "0X0" the desktop, while "0x1F" (31) and "0xZZ" come
// back unchanged. A bare "0x" has no digits and counts as a folder name.
std::string DefaultNewProjectLocation(const std::string& setting, const std::string& home, const std::string& documents,
                                      const std::string& productName) {
  if (setting.empty()) return JoinPath(home, productName + " Projects");
  if (setting.size() > 2 && strncasecmp(setting.c_str(), "0x", 2) == 0) {
    char* end = nullptr;
    const long folder = std::strtol(setting.c_str() + 2, &end, 16);
    // The number counts only if strtol read the text to its end, so a folder that merely begins
    // like one is kept as a folder.
    if (end != nullptr && *end == '\0') {
      if (folder == 5) return documents;
      if (folder == 0) return JoinPath(home, "Desktop");
    }
  }
  return setting;
}

// Always starts from `base_`, so typing "D", "De", "Demo" replaces the last part of the folder
// rather than adding to it.
void NewProjectPaths::OnNameChanged(const std::string& name) {
  name_ = name;
  folder_ = JoinPath(base_, name);
}

void NewProjectPaths::OnFolderEdited(const std::string& text) {
  const std::string ending = "/" + name_;
  // With the name "Demo", "/work/demo" ends in "/Demo" without regard to case, so the base becomes
  // "/work" and the folder keeps the user's spelling. An empty name would make any final slash
  // match, hence the first test.
  if (!name_.empty() && EndsWithNoCase(text, ending)) {
    base_ = text.substr(0, text.size() - ending.size());
    folder_ = text;
  } else {
    base_ = text;
  }
}

void NewProjectPaths::OnFolderChosen(const std::string& folder) {
  folder_ = base_ = folder;
  // Appends the current name again: choosing "/work" with the name "Demo" gives "/work/Demo".
  OnNameChanged(name_);
}

std::string NewProjectPaths::ProjectFile() const {
  const std::string file = JoinPath(folder_, name_);
  return EndsWithNoCase(name_, ".zpj") ? file : file + ".zpj";
}

// The folder is checked only after the name has passed, so the user sees one complaint at a time.
bool NewProjectPaths::Accept() {
  CDataExchange exchange;
  ValidateItemName(&exchange, name_, FALSE);
  if (!exchange.m_bFailed) ValidateItemName(&exchange, folder_, TRUE);
  if (exchange.m_bFailed) return false;
  std::error_code error;
  // With an error code given, exists does not throw; a path that cannot be examined counts as not
  // existing and brings no question.
  if (std::filesystem::exists(ProjectFile(), error) &&
      GetPrompter().MessageBox("A project by that name already exists. Would you like to replace it?",
                               "Project already exists!", MB_YESNO | MB_ICONQUESTION, 0) != IDYES) {
    return false;
  }
  // Saves the base, not the project folder, so that the next project is proposed beside this one.
  if (IApplication* app = GetTellmarApp()) {
    (void)app->GetUserProfile().WriteProfileString("Settings", "DefaultNewProjectLocation", base_);
  }
  return true;
}

}  // namespace tellmar
