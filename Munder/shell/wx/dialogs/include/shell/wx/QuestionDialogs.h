// The small questions on wxWidgets: Save before Publishing? and the extension warning.
#pragma once

#include <wx/dialog.h>

#include "shell/GettingStarted.h"
#include "shell/ProjectItemDialogs.h"

class wxCheckBox;

/// "Save before Publishing?": Yes, No (also IDOK, the model's save choice
/// cleared) or Cancel.
class CSaveBeforePublishDialog : public wxDialog {
 public:
  CSaveBeforePublishDialog(wxWindow* parent, CSaveBeforePublishDlg& model);
  int Run();

 private:
  CSaveBeforePublishDlg& model_;
  wxCheckBox* always_ = nullptr;
};

/// The warning for an extension other than .ALL: Yes keeps it, No (the default) does not.
class CExtensionWarningDialog : public wxDialog {
 public:
  CExtensionWarningDialog(wxWindow* parent, CExtensionWarningDlg& model);
  int Run();

 private:
  CExtensionWarningDlg& model_;
  wxCheckBox* check_ = nullptr;
};
