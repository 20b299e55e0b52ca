// The New Project wizard without its windows: the settings it collects, its four pages' rules and what Finish checks.
#pragma once

#include <string>
#include <vector>

class CPlatformMap;
class CSimulatorInfo;
class CSimulatorList;
class IPrompter;
namespace tellmar::ui {
class IProfileStore;
}

/// What the wizard collects; the caller builds the project from it.
struct CNewProjectSettings {
  int deviceFamily = 2;     ///< 0 Openwave phones, 1 Nokia phones, 2 all WAP phones
  int simulatorChoice = 1;  ///< 0 the named simulator, 1 the program picks, 2 none
  std::string simulatorName;
  std::string projectName;
  /// The parent folder for new projects until Finish, then the project's own folder.
  std::string location;
};

/// The platform id a device family stands for: 0 Openwave phones, 1 Nokia
/// phones, anything else all WAP phones.
std::string WizardTargetPlatform(int deviceFamily);

/// The simulator to show once the wizard's project is made, walking
/// `wapSimulators` (those of "wap:1.1", in catalogue order): with choice 0
/// the one of the chosen name; with 1 the target platform's default
/// simulator among those of that platform ("wap:1.1" and below for all
/// WAP phones); null with 2 or when none matches. Names match in any case.
const CSimulatorInfo* WizardSimulator(const CNewProjectSettings& settings, const CSimulatorList* wapSimulators,
                                      const CPlatformMap& platforms);

/// Where new projects go unless the user chose before: Settings\DefaultNewProjectLocation,
/// else "<home>/<product> Projects".
std::string InitialProjectLocation(tellmar::ui::IProfileStore& profile, const std::string& homeFolder,
                                   const std::string& productName);

/// The wizard's buttons.
enum WizardButtons : unsigned {
  kWizBack = 0x1,
  kWizNext = 0x2,
  kWizFinish = 0x4,
  kWizDisabledFinish = 0x8,
};

/// The rules of the four pages over one settings record.
class CNewProjectWizard {
 public:
  CNewProjectWizard(tellmar::ui::IProfileStore& profile, IPrompter& prompter, const std::string& homeFolder,
                    const std::string& productName);

  CNewProjectSettings& Settings() { return settings_; }

  /// The buttons of page `page` (0 to 3); `text` is the name on page three
  /// and the folder on page four.
  static unsigned Buttons(int page, const std::string& text);

  /// Page two as it becomes active: the simulators of the chosen family
  /// ("wap:1.1" only). With none, only "Don't show me any simulators right
  /// now." is offered and chosen; otherwise the program picks, first line selected.
  struct SimulatorPage {
    std::vector<std::string> names;
    bool choicesEnabled = false;  ///< the first two radio buttons
  };
  /// A simulator as the page sees it.
  struct Simulator {
    std::string platformId;
    std::string displayName;
  };
  /// The simulators of the catalogue entry of "wap:1.1" exactly (null: none).
  static std::vector<Simulator> SimulatorsOf(const CSimulatorList* wapSimulators);
  SimulatorPage FillSimulators(const std::vector<Simulator>& wapSimulators);
  /// Page two's Next: `selectedLine` of the list (-1 for none).
  void LeaveSimulators(int choice, const SimulatorPage& page, int selectedLine);

  /// Page three's Next: false (after the message) when the name is empty.
  bool LeaveName(const std::string& name);

  /// Page four's folder as it becomes active: the location and the name joined.
  std::string ProjectFolder() const;
  /// Page four's Finish: false (after the message or question) when the
  /// folder is refused; else the location becomes it and the default
  /// location is remembered.
  bool Finish(const std::string& folder);

  /// The project file the folder and name make: ".zpj" added unless there.
  static std::string ProjectFilePath(const std::string& folder, const std::string& name);

 private:
  tellmar::ui::IProfileStore& profile_;
  IPrompter& prompter_;
  CNewProjectSettings settings_;
};
