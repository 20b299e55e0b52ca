// Confirm Delete: whether an item leaves the project, and whether its file or folder goes to the trash too.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "explorers/wx/YesNoDlg.h"

class wxCheckBox;

class CConfirmDeleteDlg : public CYesNoDlg {
 public:
  /// For an item of Type `type` named `name`; the box starts from Settings\DeleteOnFileSystem.
  CConfirmDeleteDlg(wxWindow* parent, DWORD type, const std::string& name);

  wxCheckBox* DiskBox() { return disk_; }
  bool GetDeleteOnFileSystem() const;

 private:
  wxCheckBox* disk_ = nullptr;
};
