// The layout the resizable dialogs of a publishing run share.
#include "WizardLayout.h"

#include <wx/dialog.h>
#include <wx/sizer.h>

void LayOutWizardDialog(wxDialog& dialog, wxSizer* content, wxSizer* bottom, wxSize size, wxSize minimum) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(content, 1, wxEXPAND | wxALL, 8);
  all->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  dialog.SetSizer(all);
  dialog.SetSize(dialog.FromDIP(size));
  dialog.SetMinSize(dialog.FromDIP(minimum));
}
