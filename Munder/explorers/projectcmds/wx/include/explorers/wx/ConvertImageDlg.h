// The question whether an image the target devices do not support is converted as it is added.
#pragma once

#include "explorers/ProjectCommands.h"
#include "explorers/wx/YesNoDlg.h"

class wxCheckBox;

class CConvertImageDlg : public CYesNoDlg {
 public:
  CConvertImageDlg(wxWindow* parent, const tellmar::ConvertImageRequest& request);
  /// Keeps the "always" box in the profile, whatever the answer.
  ~CConvertImageDlg() override;

  wxCheckBox* AlwaysBox() { return always_; }

 private:
  wxCheckBox* always_ = nullptr;
};
