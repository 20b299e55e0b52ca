// The New Project dialog and the New Project wizard as the main frame's project dialogs.
#pragma once

#include <optional>
#include <string>

#include "shell/MainFrameProjects.h"
#include "shell/NewProjectWizard.h"

class CTellmarApp;
class wxWindow;

namespace shell {

/// Runs the real dialogs over the application's catalogue and profile.
class CWxProjectDialogs : public IProjectDialogs {
 public:
  CWxProjectDialogs(wxWindow* parent, CTellmarApp& app) : parent_(parent), app_(app) {}

  std::optional<NewProjectChoice> RunNewProject() override;
  /// The device node is the first template (list order) of the family's platform.
  std::optional<NewProjectChoice> RunProjectWizard() override;
  /// The settings of the wizard that last finished.
  const std::optional<CNewProjectSettings>& LastWizardSettings() const { return wizardSettings_; }

 private:
  wxWindow* parent_;
  CTellmarApp& app_;
  std::optional<CNewProjectSettings> wizardSettings_;
};

}  // namespace shell
