// The small questions on wxWidgets: Confirm Delete, Save before Publishing? and the extension warning.
#pragma once

#include <wx/dialog.h>

#include "shell/GettingStarted.h"
#include "shell/ProjectItemDialogs.h"

class wxCheckBox;

/// "Confirm Delete": Yes (wxID_OK) or No (wxID_CANCEL); the model keeps the box.
class CConfirmDeleteDialog : public wxDialog {
 public:
  CConfirmDeleteDialog(wxWindow* parent, CConfirmDeleteDlg& model);
  /// Runs the dialog and tells the model how it ended: IDOK or IDCANCEL.
  int Run();

 private:
  CConfirmDeleteDlg& model_;
  wxCheckBox* check_ = nullptr;
};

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
