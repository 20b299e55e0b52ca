// The FTP password dialog: asks for the password of one FTP user on one server.
#pragma once

#include <wx/dialog.h>

#include <string>

class CPublishingInfo;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

/// Runs on the user-interface thread. OK with an empty password is refused
/// and the dialog stays open; the password is never shown.
class CFtpPasswordDlg : public wxDialog {
 public:
  explicit CFtpPasswordDlg(wxWindow* parent);

  void SetInfo(const CPublishingInfo& settings);
  /// After OK: the typed password, in plain text.
  std::string GetPassword() const;
  bool IsSavePasswordChecked() const;

  wxTextCtrl& PasswordBox() { return *password_; }

 private:
  void OnOk(wxCommandEvent& event);

  wxStaticText* message_ = nullptr;
  wxTextCtrl* password_ = nullptr;
  wxCheckBox* save_ = nullptr;
};
