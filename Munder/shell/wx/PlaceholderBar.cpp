// A docking bar that keeps the place of an explorer or the tab bar until the real bar is built.
#include "shell/wx/PlaceholderBar.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace shell {

CPlaceholderBar::CPlaceholderBar(bool withCaption)
    : CBaseControlBar(withCaption ? TRUE : FALSE, FALSE, withCaption ? TRUE : FALSE) {}

BOOL CPlaceholderBar::Create(const wxString& title, wxWindow* parent, UINT id, DWORD style) {
  if (!CBaseControlBar::Create(title, parent, id, style)) return FALSE;
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  auto* text = new wxStaticText(this, wxID_ANY, title.empty() ? wxString() : title + "\nnot available yet");
  text->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(text, 0, wxALL, 8);
  SetSizer(sizer);
  return TRUE;
}

}  // namespace shell
