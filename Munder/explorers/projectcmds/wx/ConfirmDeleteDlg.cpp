// Confirm Delete: whether an item leaves the project, and whether its file or folder goes to the trash too.
#include "explorers/wx/ConfirmDeleteDlg.h"

#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "explorers/CommandTexts.h"

// Builds the Confirm Delete question from the texts for the item's type and name, and starts its
// box from the stored setting. The base class lays out Yes and No and ends the dialog. Nothing
// here writes the setting back: WxCommandDialogs::ConfirmDelete reads the box after Yes and stores
// it then, so No leaves the setting as it was.
CConfirmDeleteDlg::CConfirmDeleteDlg(wxWindow* parent, DWORD type, const std::string& name)
    : CYesNoDlg(parent, "Confirm Delete") {
  const tellmar::ConfirmDeleteTexts texts = tellmar::ConfirmDeleteTextsFor(type, name);
  auto* icon = new wxStaticBitmap(this, 1108, wxArtProvider::GetBitmap("user-trash", wxART_MESSAGE_BOX));
  auto* message = new wxStaticText(this, 1107, wxString::FromUTF8(texts.message));
  message->Wrap(FromDIP(360));
  disk_ = new wxCheckBox(this, 1106, wxString::FromUTF8(texts.checkBox));
  disk_->SetValue(tellmar::GetDeleteOnFileSystem());
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(message, 0, wxBOTTOM, FromDIP(12));
  column->Add(disk_);
  LayOut(icon, column, Buttons::Right);
}

bool CConfirmDeleteDlg::GetDeleteOnFileSystem() const { return disk_->GetValue(); }
