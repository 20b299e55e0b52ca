// The peer of the start-up benchmark: the least a wxWidgets program does to show a main window.
#include <wx/app.h>
#include <wx/frame.h>

class MinimalApp : public wxApp {
 public:
  bool OnInit() override {
    if (!wxApp::OnInit()) return false;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal wxWidgets", wxDefaultPosition, wxSize(1024, 720));
    frame->CreateStatusBar();
    frame->SetStatusText("Ready");
    frame->Show();
    return true;
  }
};

wxIMPLEMENT_APP(MinimalApp);
