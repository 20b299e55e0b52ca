// The main frame's Help commands: the help book of the install folder, opened at its welcome topic.
#include "shell/wx/MainFrame.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/htmlwin.h>

#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"
#include "shell/FrameCommands.h"
#include "shell/TellmarApp.h"
#include "ui/Prompter.h"
#include "ui/wx/DialogPlacement.h"

using namespace shell;

namespace {

// The toolkit's file-type table may call ".htm" XHTML, which the HTML window
// would show as plain text; the help book's pages are HTML.
class CHtmPageFilter final : public wxHtmlFilter {
 public:
  bool CanRead(const wxFSFile& file) const override { return file.GetLocation().Lower().EndsWith(".htm"); }
  wxString ReadFile(const wxFSFile& file) const override {
    wxInputStream* in = file.GetStream();
    if (in == nullptr) return {};
    std::string bytes;
    char buffer[4096];
    while (in->Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, in->LastRead());
    return wxString::FromUTF8(bytes);
  }
};

}  // namespace

std::string CMainFrame::GetHelpBookPath() { return JoinPath(app_.GetInstallPath(), kHelpBook); }

bool CMainFrame::ShowHelp(bool index) {
  if (!help_) {
    static const bool filtered = [] {
      wxHtmlWindow::AddFilter(new CHtmPageFilter);  // the HTML window owns it
      return true;
    }();
    (void)filtered;
    const std::string book = GetHelpBookPath();
    // The help window is a window of its own, not owned by the frame, as the
    // desktop's help viewers are; the frame closes it when it goes.
    auto help = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
    if (!wxFileName::FileExists(wxString::FromUTF8(book)) ||
        !help->AddBook(wxFileName(wxString::FromUTF8(book)), false)) {
      (void)GetPrompter().MessageBox("Unable to open the help file " + book + ".", "", MB_OK | MB_ICONEXCLAMATION, 0);
      return false;
    }
    help_ = std::move(help);
  }
  wxFrame* shown = help_->GetFrame();
  const bool displayed = index ? help_->DisplayIndex() : help_->Display(kHelpWelcomeTopic);
  // A new help window comes up over the main window and whole on its screen.
  if (wxFrame* window = help_->GetFrame(); window != nullptr && window != shown)
    tellmar::ui::CentreOver(*window, *this);
  return displayed;
}

wxFrame* CMainFrame::GetHelpWindow() { return help_ ? help_->GetFrame() : nullptr; }

void CMainFrame::RegisterHelpCommands() {
  for (UINT id : {ID_HELP_TELLMAR, ID_HELP_INDEX, ID_CONTEXT_HELP, ID_HELP, ID_DEFAULT_HELP}) {
    OnCommand(id, [this, id] { (void)ShowHelp(id == ID_HELP_INDEX); });
  }
}
