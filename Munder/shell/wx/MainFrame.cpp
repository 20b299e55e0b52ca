#include "MainFrame.h"

namespace tellmar {

MainFrame::MainFrame(const wxString& caption)
    : wxFrame(nullptr, wxID_ANY, caption, wxDefaultPosition, wxSize(1024, 720)) {
  CreateStatusBar();
  SetStatusText(wxT("Ready"));
}

}  // namespace tellmar
