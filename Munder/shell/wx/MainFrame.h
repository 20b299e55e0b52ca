// The program's main window.
#pragma once

#include <wx/frame.h>

namespace tellmar {

class MainFrame : public wxFrame {
 public:
  explicit MainFrame(const wxString& caption);
};

}  // namespace tellmar
