// The demonstration tool's dialog as a window of the program's toolkit: the current answer
// under "Current Wisdom", "Shake Ball" for a new one, OK and Cancel.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "mundertools/EightBallDialog.h"

namespace {

using tellmar::mundertools::EightBallDialogModel;

constexpr int kShakeButton = 201;
constexpr int kAnswerField = 202;

class EightBallDialog : public wxDialog {
 public:
  EightBallDialog(wxWindow* parent, EightBallDialogModel& ball)
      : wxDialog(parent, wxID_ANY, "EightBall", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), ball_(ball) {
    auto* wisdom = new wxBoxSizer(wxVERTICAL);
    wisdom->Add(new wxStaticText(this, wxID_ANY, "Current Wisdom"), 0, wxBOTTOM, FromDIP(4));
    answer_ = new wxStaticText(this, kAnswerField, wxString::FromUTF8(ball_.CurrentAnswer()), wxDefaultPosition,
                               wxDefaultSize, wxST_NO_AUTORESIZE);
    wisdom->Add(answer_, 1, wxEXPAND);
    wisdom->AddStretchSpacer();
    wisdom->Add(new wxButton(this, kShakeButton, "Shake Ball"), 0, wxALIGN_LEFT);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(wisdom, 1, wxEXPAND | wxRIGHT, FromDIP(10));
    row->Add(buttons, 0, wxALIGN_TOP);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(row, 1, wxEXPAND | wxALL, FromDIP(7));
    SetSizer(outer);

    // 186 x 101 dialog units, or what the controls need when that is more.
    wxSize size = ConvertDialogToPixels(wxSize(186, 101));
    size.IncTo(outer->GetMinSize());
    SetClientSize(size);
    CentreOnParent();

    Bind(wxEVT_BUTTON, &EightBallDialog::OnShake, this, kShakeButton);
  }

 private:
  void OnShake(wxCommandEvent&) {
    ball_.Shake();
    answer_->SetLabel(wxString::FromUTF8(ball_.CurrentAnswer()));
  }

  EightBallDialogModel& ball_;
  wxStaticText* answer_ = nullptr;
};

int RunEightBallDialog(EightBallDialogModel& ball) {
  // A process without the toolkit running (a headless caller) has no dialog to show.
  if (!wxTheApp || !wxTheApp->IsGUI()) return tellmar::mundertools::kEightBallNoDialog;
  wxWindow* owner = wxGetActiveWindow();
  if (!owner) owner = wxTheApp->GetTopWindow();
  EightBallDialog dialog(owner, ball);
  return dialog.ShowModal() == wxID_OK ? tellmar::mundertools::kEightBallOk : tellmar::mundertools::kEightBallCancel;
}

// Installed when the module is loaded.
[[maybe_unused]] const bool kInstalled = (tellmar::mundertools::SetEightBallDialogRunner(&RunEightBallDialog), true);

}  // namespace
