// Ends a dialog whether it runs modally or was shown on its own (as in tests).
#pragma once

#include <wx/dialog.h>

inline void EndDialogWith(wxDialog& dialog, int code) {
  if (dialog.IsModal()) {
    dialog.EndModal(code);
  } else {
    dialog.SetReturnCode(code);
    dialog.Hide();
  }
}
