// Small pieces every property sheet dialog shares: labelled fields, drop-down lists loaded by prefix, grids.
#include "sheets/wx/SheetControls.h"

#include <wx/stattext.h>
#include <wx/valtext.h>

namespace sheets_wx {

wxString Wide(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

std::string Narrow(const wxString& text) { return std::string(text.utf8_str()); }

wxChoice* MakeChoice(wxWindow* parent, wxWindowID id, const std::vector<std::string>& entries) {
  auto* choice = new wxChoice(parent, id);
  for (const std::string& entry : entries) choice->Append(Wide(entry));
  return choice;
}

void LoadChoice(wxChoice* choice, const std::string& text) {
  choice->SetSelection(wxNOT_FOUND);
  if (text.empty()) return;
  const wxString wanted = Wide(text).Lower();
  for (unsigned i = 0; i < choice->GetCount(); ++i) {
    if (choice->GetString(i).Lower().StartsWith(wanted)) {
      choice->SetSelection(static_cast<int>(i));
      return;
    }
  }
}

std::string StoreChoice(const wxChoice* choice) {
  const int at = choice->GetSelection();
  return at == wxNOT_FOUND ? std::string() : Narrow(choice->GetString(static_cast<unsigned>(at)));
}

wxTextCtrl* MakeEdit(wxWindow* parent, wxWindowID id, const std::string& text, bool digitsOnly) {
  auto* edit = new wxTextCtrl(parent, id, Wide(text), wxDefaultPosition, wxSize(220, -1), 0,
                              digitsOnly ? wxTextValidator(wxFILTER_DIGITS) : wxDefaultValidator);
  return edit;
}

void AddRow(wxWindow* parent, wxFlexGridSizer* sizer, const std::string& label, wxWindow* control) {
  sizer->Add(new wxStaticText(parent, wxID_ANY, Wide(label)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  sizer->Add(control, 1, wxEXPAND | wxALL, 4);
}

void LayOutSheet(wxDialog* dialog, wxNotebook* pages, std::function<bool()> onOk) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(pages, 1, wxEXPAND | wxALL, 8);
  top->Add(dialog->CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  dialog->SetSizerAndFit(top);
  // The standard button row hands OK the focus; a sheet opens with the keys
  // in the first field of its first page instead. That happens as it shows,
  // once its owner has loaded the fields, so the field's text is selected.
  dialog->Bind(wxEVT_INIT_DIALOG, [pages](wxInitDialogEvent& event) {
    if (pages->GetPageCount() > 0) pages->GetPage(0)->SetFocus();
    event.Skip();
  });
  dialog->Bind(
      wxEVT_BUTTON,
      [onOk = std::move(onOk)](wxCommandEvent& event) {
        if (onOk()) event.Skip();
      },
      wxID_OK);
}

}  // namespace sheets_wx
