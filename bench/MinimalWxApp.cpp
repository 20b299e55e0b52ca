// The peer of the start-up and idle benchmarks: the least a wxWidgets program
// does to show a main window; with --text the window holds a text box, whose
// caret blinks while it has the focus.
#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

class MinimalApp : public wxApp {
 public:
  bool OnInit() override {
    if (!wxApp::OnInit()) return false;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal wxWidgets", wxDefaultPosition, wxSize(1024, 720));
    frame->CreateStatusBar();
    frame->SetStatusText("Ready");
    if (withText_)
      (void)new wxTextCtrl(frame, wxID_ANY, "Some text to put the caret in", wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE);
    frame->Show();
    return true;
  }

  void OnInitCmdLine(wxCmdLineParser& parser) override {
    wxApp::OnInitCmdLine(parser);
    parser.AddSwitch("", "text", "show a text box");
  }

  bool OnCmdLineParsed(wxCmdLineParser& parser) override {
    withText_ = parser.Found("text");
    return wxApp::OnCmdLineParsed(parser);
  }

 private:
  bool withText_ = false;
};

wxIMPLEMENT_APP(MinimalApp);
