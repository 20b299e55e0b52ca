// The layout the project commands' Yes/No questions share: an icon beside the texts, No and Yes below.
#pragma once

#include <wx/dialog.h>

class wxSizer;
class wxStaticBitmap;

/// A question answered with Yes (wxID_OK, the default button) or No
/// (wxID_CANCEL); either ends the dialog, shown modally or not.
class CYesNoDlg : public wxDialog {
 protected:
  /// Where the two buttons sit under the question.
  enum class Buttons { Right, Centred };

  CYesNoDlg(wxWindow* parent, const wxString& title);
  /// Lays the dialog out: `icon` left of `texts`, the buttons below.
  void LayOut(wxStaticBitmap* icon, wxSizer* texts, Buttons buttons);
};
