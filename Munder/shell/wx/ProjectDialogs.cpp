// The New Project dialog and the New Project wizard as the main frame's project dialogs.
#include "shell/wx/ProjectDialogs.h"

#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <strings.h>

#include "explorers/NewProjectRules.h"
#include "explorers/wx/DeviceDialogs.h"
#include "model/services/ShellServices.h"
#include "shell/TellmarApp.h"
#include "shell/wx/NewProjectWizardDialog.h"
#include "ui/Prompter.h"

namespace shell {

namespace {

// Runs the plain New Project dialog or the wizard and turns the answers into a NewProjectChoice:
// name, folder, display names of device templates and, from the wizard only, its full settings. An
// empty result means that no project is to be made. The wizard also leaves its settings in
// wizardSettings_, which outlasts the call.
constexpr const char* kProductName = "Tellmar";

std::string HomeFolder() { return wxGetHomeDir().utf8_string(); }

}  // namespace

std::optional<NewProjectChoice> CWxProjectDialogs::RunNewProject() {
  CCatalogue* catalogue = app_.GetCatalogue();
  if (!catalogue) return std::nullopt;
  const std::string location = tellmar::DefaultNewProjectLocation(
      app_.GetProfileStore().GetProfileString("Settings", "DefaultNewProjectLocation", ""), HomeFolder(),
      wxStandardPaths::Get().GetDocumentsDir().utf8_string(), kProductName);
  CNewProjectDlg dialog(parent_, *catalogue, location);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  NewProjectChoice choice{dialog.Paths().Name(), dialog.Paths().Folder(), {}, std::nullopt};
  for (const CSpecificDeviceInfo* record : dialog.GetChosen()) choice.templates.push_back(record->GetDisplayName());
  return choice;
}

std::optional<NewProjectChoice> CWxProjectDialogs::RunProjectWizard() {
  // Cleared before the dialog runs, so a cancelled wizard does not leave the settings of an
  // earlier run behind.
  wizardSettings_.reset();
  CNewProjectWizard wizard(app_.GetProfileStore(), GetPrompter(), HomeFolder(), kProductName);
  CNewProjectWizardDialog dialog(parent_, wizard,
                                 CNewProjectWizard::SimulatorsOf(app_.FindPlatformSimulators("wap:1.1")));
  if (!dialog.Run()) return std::nullopt;
  const CNewProjectSettings& settings = wizard.Settings();
  wizardSettings_ = settings;
  NewProjectChoice choice{settings.projectName, settings.location, {}, settings};
  // Unlike the plain dialog, the wizard works without a catalogue; the choice then just has no
  // templates.
  if (CCatalogue* catalogue = app_.GetCatalogue()) {
    const std::string target = WizardTargetPlatform(settings.deviceFamily);
    for (const auto& record : catalogue->GetDeviceNodeTemplates()) {
      // Platform ids are compared without regard to case, and the first match ends the search, so
      // the wizard adds at most one template.
      if (strcasecmp(record->GetPlatformId().c_str(), target.c_str()) == 0) {
        choice.templates.push_back(record->GetDisplayName());
        break;
      }
    }
  }
  return choice;
}

}  // namespace shell
