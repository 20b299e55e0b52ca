// The application object: starts the program and opens its main window.
#include <wx/app.h>
#include <wx/cmdline.h>

#include "MainFrame.h"
#include "base/AppPaths.h"
#include "explorers/ToolRegistrySeed.h"
#include "shell/BuildVersion.h"

namespace tellmar {

class TellmarApp : public wxApp {
 public:
  bool OnInit() override {
    if (!wxApp::OnInit()) return false;
    SetAppName(version::kValues[version::ProductName]);
    SetVendorName(version::kValues[version::CompanyName]);
    // A new user starts with the starter tools; a failure only leaves the Tools Explorer empty.
    (void)SeedToolRegistry(InstallFolder());
    auto* frame = new MainFrame(version::kValues[version::ProductName]);
    frame->Show();
    SetTopWindow(frame);
    return true;
  }

  // A project path may follow on the command line; it is taken up once
  // projects can be opened.
  void OnInitCmdLine(wxCmdLineParser& parser) override {
    wxApp::OnInitCmdLine(parser);
    parser.AddParam("project", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
  }
};

}  // namespace tellmar

wxIMPLEMENT_APP(tellmar::TellmarApp);
