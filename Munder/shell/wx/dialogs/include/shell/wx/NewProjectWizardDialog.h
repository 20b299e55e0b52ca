// The "New Project Wizard" on wxWidgets: four pages over the wizard's rules.
#pragma once

#include <vector>

#include <wx/wizard.h>

#include "shell/NewProjectWizard.h"

class wxListBox;
class wxRadioButton;
class wxTextCtrl;

class CNewProjectWizardDialog : public wxWizard {
 public:
  CNewProjectWizardDialog(wxWindow* parent, CNewProjectWizard& wizard,
                          std::vector<CNewProjectWizard::Simulator> wapSimulators);
  /// True when the wizard finished; the settings are then in the wizard's record.
  bool Run();
  /// The first page, for showing it without running the wizard.
  wxWizardPage* FirstPage() const { return pages_[0]; }

 private:
  void OnPageChanged(wxWizardEvent& event);
  void OnPageChanging(wxWizardEvent& event);
  void UpdateButtons();
  void FillSimulators();
  int PageIndex(wxWizardPage* page) const;

  CNewProjectWizard& wizard_;
  std::vector<CNewProjectWizard::Simulator> simulators_;
  CNewProjectWizard::SimulatorPage simulatorPage_;
  wxWizardPageSimple* pages_[4] = {};
  wxRadioButton* families_[3] = {};
  wxRadioButton* simChoices_[3] = {};
  wxListBox* simList_ = nullptr;
  wxTextCtrl* name_ = nullptr;
  wxTextCtrl* folder_ = nullptr;
};
