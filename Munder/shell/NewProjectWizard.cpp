// The New Project wizard's rules: the simulator list, the name and folder checks and the remembered location.
#include "shell/NewProjectWizard.h"

#include <strings.h>

#include <filesystem>

#include "model/catalogue/PlatformMap.h"
#include "model/catalogue/SimulatorMap.h"
#include "ui/ProfileStore.h"
#include "ui/Prompter.h"

namespace {

// Holds the wizard's rules apart from its windows: what each page offers, when it may be left and
// what is remembered for next time. CNewProjectWizard collects the answers in settings_, so order
// matters: the device family must be set before FillSimulators, and the name before ProjectFolder
// and Finish. WizardSimulator later reads the same settings to pick the simulator to show.
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && strcasecmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

// An empty folder gives "/name", which looks absolute, so Finish tests for an empty folder before
// it joins.
std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

// The parts of an id run from the general platform to the special one; WizardSimulator depends on
// this when it cuts from the right to find a parent.
std::string WizardTargetPlatform(int deviceFamily) {
  switch (deviceFamily) {
    case 0: return "wap:1.1|openwave:3.1";
    case 1: return "wap:1.1|nokia:1.0";
    default: return "wap:1.1|generic:1.0";
  }
}

const CSimulatorInfo* WizardSimulator(const CNewProjectSettings& settings, const CSimulatorList* wapSimulators,
                                      const CPlatformMap& platforms) {
  if (wapSimulators == nullptr || settings.simulatorChoice == 2) return nullptr;
  const auto same = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; };
  // The name picked by the user counts unless the choice is 1, where the platform's default
  // simulator replaces it below.
  std::string wanted = settings.simulatorName;
  const std::string target = WizardTargetPlatform(settings.deviceFamily);
  const bool allPhones = settings.deviceFamily != 0 && settings.deviceFamily != 1;
  if (settings.simulatorChoice == 1) {
    // The target's own platform, or the nearest parent the catalogue has.
    const CPlatformInfo* platform = nullptr;
    // Tries "wap:1.1|nokia:1.0", then "wap:1.1"; after that no bar is left, id becomes empty and
    // the search ends.
    for (std::string id = target; platform == nullptr && !id.empty();) {
      platform = platforms.Find(id);
      const std::size_t bar = id.rfind('|');
      id = bar == std::string::npos ? std::string() : id.substr(0, bar);
    }
    if (platform == nullptr) return nullptr;
    wanted = platform->GetDefaultSimulator();
  }
  for (const auto& simulator : wapSimulators->GetSimulators()) {
    if (settings.simulatorChoice == 1) {
      const std::string& id = simulator->GetPlatformId();
      // For all phones any id that begins with the seven characters "wap:1.1" will do; a single
      // family needs its exact id.
      const bool qualifies = allPhones ? strncasecmp(id.c_str(), "wap:1.1", 7) == 0 : same(id, target);
      if (!qualifies) continue;
    }
    if (same(simulator->GetDisplayName(), wanted)) return simulator.get();
  }
  return nullptr;
}

std::string InitialProjectLocation(tellmar::ui::IProfileStore& profile, const std::string& homeFolder,
                                   const std::string& productName) {
  // The stored location wins; without one, the folder is the product name plus " Projects" under
  // the home folder.
  std::string location = profile.GetProfileString("Settings", "DefaultNewProjectLocation", "");
  if (!location.empty()) return location;
  return Join(homeFolder, productName + " Projects");
}

CNewProjectWizard::CNewProjectWizard(tellmar::ui::IProfileStore& profile, IPrompter& prompter,
                                     const std::string& homeFolder, const std::string& productName)
    : profile_(profile), prompter_(prompter) {
  settings_.location = InitialProjectLocation(profile, homeFolder, productName);
}

// Text is the content of the page's edit field. While it is empty, the name page offers no Next
// and the last page shows Finish disabled.
unsigned CNewProjectWizard::Buttons(int page, const std::string& text) {
  switch (page) {
    case 0: return kWizNext;
    case 1: return kWizBack | kWizNext;
    case 2: return text.empty() ? kWizBack : kWizBack | kWizNext;
    default: return text.empty() ? kWizBack | kWizDisabledFinish : kWizBack | kWizFinish;
  }
}

std::vector<CNewProjectWizard::Simulator> CNewProjectWizard::SimulatorsOf(const CSimulatorList* wapSimulators) {
  std::vector<Simulator> simulators;
  if (wapSimulators) {
    for (const auto& simulator : wapSimulators->GetSimulators()) {
      simulators.push_back({simulator->GetPlatformId(), simulator->GetDisplayName()});
    }
  }
  return simulators;
}

// Refills the list for the current device family and resets the choice each time, so an earlier
// choice does not outlive a change of family.
CNewProjectWizard::SimulatorPage CNewProjectWizard::FillSimulators(const std::vector<Simulator>& wapSimulators) {
  SimulatorPage page;
  for (const Simulator& simulator : wapSimulators) {
    const char* id = simulator.platformId.c_str();
    const bool wanted = settings_.deviceFamily == 2 ||
                        (settings_.deviceFamily == 0 && strcasecmp(id, "wap:1.1|openwave:3.1") == 0) ||
                        (settings_.deviceFamily == 1 && strcasecmp(id, "wap:1.1|nokia:1.0") == 0);
    if (wanted) page.names.push_back(simulator.displayName);
  }
  page.choicesEnabled = !page.names.empty();
  // With nothing to list the choice is forced to 2, for which WizardSimulator returns no
  // simulator.
  settings_.simulatorChoice = page.names.empty() ? 2 : 1;
  return page;
}

void CNewProjectWizard::LeaveSimulators(int choice, const SimulatorPage& page, int selectedLine) {
  settings_.simulatorChoice = choice;
  // The line must refer to the same page that filled the list. No selection, such as -1, stores an
  // empty name.
  settings_.simulatorName =
      selectedLine >= 0 && selectedLine < static_cast<int>(page.names.size()) ? page.names[selectedLine] : "";
}

bool CNewProjectWizard::LeaveName(const std::string& name) {
  if (name.empty()) {
    (void)prompter_.MessageBox("You must supply a project name.", "", MB_OK, 0);
    return false;
  }
  settings_.projectName = name;
  return true;
}

std::string CNewProjectWizard::ProjectFolder() const { return Join(settings_.location, settings_.projectName); }

std::string CNewProjectWizard::ProjectFilePath(const std::string& folder, const std::string& name) {
  std::string path = Join(folder, name);
  if (!EndsWithNoCase(path, ".zpj")) path += ".zpj";
  return path;
}

// Returns false to keep the wizard open; until the checks and the question are passed, neither the
// settings nor the profile is changed.
bool CNewProjectWizard::Finish(const std::string& folder) {
  if (folder.empty()) {
    (void)prompter_.MessageBox("You must supply a project location.", "", MB_OK, 0);
    return false;
  }
  const std::string file = ProjectFilePath(folder, settings_.projectName);
  if (file.front() != '/') {
    (void)prompter_.MessageBox("You must supply an absolute path to the project location.", "", MB_OK, 0);
    return false;
  }
  std::error_code ec;
  // The overload with an error code does not throw; a path that cannot be examined counts as not
  // existing, and no question is asked.
  if (std::filesystem::exists(file, ec)) {
    const std::string question =
        "A project names " + settings_.projectName + " already exists. Would you like to replace it?";
    if (prompter_.MessageBox(question, "Project Exists", MB_YESNO | MB_ICONQUESTION, 0) != IDYES) return false;
  }
  settings_.location = folder;
  std::string remembered = folder;
  const std::string tail = "/" + settings_.projectName;
  // The parent folder is what gets remembered: "/work/Shop" with the project "Shop" stores
  // "/work", to which ProjectFolder can add the next name. With an empty name the tail would be
  // just "/", hence the first test.
  if (!settings_.projectName.empty() && EndsWithNoCase(remembered, tail))
    remembered.resize(remembered.size() - tail.size());
  (void)profile_.WriteProfileString("Settings", "DefaultNewProjectLocation", remembered.c_str());
  return true;
}
