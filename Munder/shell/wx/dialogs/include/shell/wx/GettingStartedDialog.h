// The "Getting Started" dialog on wxWidgets over its rules.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "shell/GettingStarted.h"

class wxCheckBox;
class wxListBox;
class wxRadioButton;

class CGettingStartedDialog : public wxDialog {
 public:
  CGettingStartedDialog(wxWindow* parent, CGettingStartedDlg& model, const std::vector<std::string>& recentProjects);
  /// IDOK or IDCANCEL; the model holds the choice, the line and the don't-bother box.
  int Run();

 private:
  void UpdateList();
  void ReadControls();

  CGettingStartedDlg& model_;
  wxRadioButton* choices_[4] = {};
  wxListBox* list_ = nullptr;
  wxCheckBox* dontBother_ = nullptr;
};
