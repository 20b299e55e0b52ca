// The wxWidgets application: hands a second start over to the first, then runs the application object.
#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/msgdlg.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecentDocuments.h"
#include "base/AppPaths.h"
#include "base/ProductTitle.h"
#include "explorers/ToolObjectFactory.h"
#include "explorers/ToolRegistrySeed.h"
#include "model/project/ProjectPaths.h"
#include "model/services/ShellLauncher.h"
#include "model/services/ShellServices.h"
#include "shell/FileOperationProgress.h"
#include "shell/GioFileOperations.h"
#include "shell/InstanceChannel.h"
#include "shell/OpenCommand.h"
#include "shell/TellmarApp.h"
#include "shell/wx/MainFrame.h"
#include "shell/wx/FileOperationProgressWnd.h"
#include "shell/wx/HtmlDialogRunner.h"
#include "shell/wx/ProductNewsWindow.h"
#include "ui/wx/FrameExtents.h"
#include "ui/wx/IdleDriver.h"
#include "ui/wx/WxPrompter.h"

namespace tellmar {

namespace {

// The first font map makes Pango read the font configuration and lists in a
// thread of its own. Made now, that runs beside the rest of start-up rather
// than holding up the main frame at its first measure of a text. The map is
// the main thread's own, which the toolkit takes for its text as well.
void StartFontSetup() {
  using GetDefault = void* (*)();
  const auto getDefault = reinterpret_cast<GetDefault>(::dlsym(RTLD_DEFAULT, "pango_cairo_font_map_get_default"));
  if (getDefault) (void)getDefault();
}

}  // namespace

class TellmarWxApp : public wxApp, public IAppHost {
 public:
  bool OnInit() override {
    if (!wxApp::OnInit()) return false;
    SetAppName("Tellmar");
    SetAppDisplayName(kProductTitle);
    SetVendorName("Zorvek");
    if (HandedOver()) return true;
    // Asked now, answered while start-up goes on: the first window shown
    // opens at once where it belongs.
    frameExtents_ = std::make_unique<tellmar::ui::CFrameExtentsProbe>();
    StartFontSetup();

    // A new user starts with the starter tools; a failure only leaves the Tools Explorer empty.
    (void)SeedToolRegistry(InstallFolder());
    app_ = std::make_unique<CTellmarApp>(*this);
    InstallShellServices({.application = app_.get(),
                          .prompter = &prompter_,
                          .fileOperations = &fileOperations_,
                          .htmlDialogs = &htmlDialogs_,
                          .tools = &tools_,
                          .launcher = &launcher_});
    idle_ = std::make_unique<ui::CIdleDriver>([this](LONG count) { return app_->OnIdle(count); },
                                              [this] { return app_->NextIdleWait(); });
    if (app_->InitInstance(commandLine_)) {
      RunPendingCommands();
      return true;
    }
    // A start-up that failed still lets go of what it took, as an exit does.
    (void)OnExit();
    return false;
  }

  int OnRun() override { return handedOver_ ? handOverStatus_ : wxApp::OnRun(); }

  int OnExit() override {
    StopNewsDownload();
    int code = 0;
    if (app_) code = app_->ExitInstance();
    idle_.reset();
    channel_.reset();
    frameExtents_.reset();
    InstallShellServices({});
    frame_ = nullptr;
    app_.reset();
    (void)wxApp::OnExit();
    return code;
  }

  void OnInitCmdLine(wxCmdLineParser& parser) override {
    wxApp::OnInitCmdLine(parser);
    parser.AddParam("project", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
  }

  bool OnCmdLineParsed(wxCmdLineParser& parser) override {
    if (!wxApp::OnCmdLineParsed(parser)) return false;
    if (parser.GetParamCount() > 0) {
      std::error_code error;
      const std::filesystem::path path(parser.GetParam(0).utf8_string());
      commandLine_.shellCommand = CCommandLineInfo::FileOpen;
      commandLine_.fileName = std::filesystem::absolute(path, error).lexically_normal().string();
      if (error) commandLine_.fileName = path.string();
    }
    return true;
  }

  // -- IAppHost ------------------------------------------------------------------

  void ShowNews(BOOL force) override {
    ShowProductNews(frame_, force != FALSE, app_->GetProfileStore(), [this] { WaitForFrameExtents(); });
  }

  BOOL CreateMainFrame() override {
    WaitForFrameExtents();
    frame_ = new CMainFrame(*app_);
    if (!frame_->Create()) {
      // A part of the window that cannot be made ends start-up without a message.
      frame_->Destroy();
      frame_ = nullptr;
      return FALSE;
    }
    SetTopWindow(frame_);
    // The main window is there to keep the program running: the probe may go.
    frameExtents_.reset();
    ShellServices services = GetShellServices();
    services.mainFrame = frame_;
    InstallShellServices(services);
    frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
      if (event.GetEventObject() == frame_) {
        ShellServices current = GetShellServices();
        current.mainFrame = nullptr;
        InstallShellServices(current);
        frame_ = nullptr;
      }
      event.Skip();
    });
    return TRUE;
  }

  IAppMainFrame* GetMainFrame() override { return frame_; }

  void EnableShellOpen() override {
    // From here on the main window takes what other starts hand over; it is
    // carried out once start-up is over (RunPendingCommands), so nothing
    // opens under a dialog of start-up.
    shellOpen_ = true;
  }

  bool WasProjectHandedOver() override { return projectHandedOver_; }

  void AddToRecentDocuments(const std::string& path) override { AddToDesktopRecentDocuments(path); }

  // A page opens in a page window of the main frame.
  BOOL OpenDocumentFile(const std::string& path) override {
    return frame_ != nullptr && frame_->OpenDocumentFile(path) != nullptr ? TRUE : FALSE;
  }

 private:
  // A later start hands its project (or nothing: come to the front) to the
  // first and ends; the first keeps the channel for the whole run. The
  // first listens at once, before anything can hold up its start (the
  // splash page waits on the user), so a later start is never left
  // without an answer; only the start that holds the channel runs.
  bool HandedOver() {
    const std::optional<std::string> folder = shell::InstanceFolder();
    if (!folder) return false;  // no private folder: run on our own
    channel_ = std::make_unique<shell::CInstanceChannel>(*folder, ConfigFolder());
    if (channel_->TryBecomeFirst()) {
      ListenForLaterStarts();
      return false;
    }
    const std::string command =
        commandLine_.shellCommand == CCommandLineInfo::FileOpen ? MakeOpenCommand(commandLine_.fileName) : "";
    switch (channel_->HandOverCommand(command, std::chrono::seconds(10))) {
      case shell::CInstanceChannel::HandOver::Delivered: break;
      case shell::CInstanceChannel::HandOver::BecameFirst: ListenForLaterStarts(); return false;
      case shell::CInstanceChannel::HandOver::Failed:
        std::fprintf(stderr, "tellmar: another Tellmar is running with this configuration but does not answer\n");
        wxMessageBox("Tellmar is already running but does not answer. Close it, or wait for it, and try again.",
                     kProductTitle, wxOK | wxICON_EXCLAMATION);
        handOverStatus_ = 1;
        break;
    }
    handedOver_ = true;
    return true;
  }

  void ListenForLaterStarts() {
    // Commands arrive on the channel's thread and run on this one.
    (void)channel_->Listen([this](std::string command) {
      CallAfter([this, command = std::move(command)]() mutable {
        if (shellOpen_ && startupOver_) {
          RunHandedCommand(std::move(command));
          return;
        }
        if (const OpenCommand open = ParseOpenCommand(command); open.path && CheckOpenPath(*open.path)) {
          // A project handed over takes the place of Getting Started (ended
          // when it is up) and of the project reopened from the last session.
          projectHandedOver_ = true;
          if (frame_) frame_->EndGettingStarted();
        }
        pendingCommands_.push_back(std::move(command));
      });
    });
  }

  // What later starts handed over while start-up ran, in the order it came.
  void RunPendingCommands() {
    startupOver_ = true;
    for (std::string& command : pendingCommands_) RunHandedCommand(std::move(command));
    pendingCommands_.clear();
  }

  void WaitForFrameExtents() {
    if (frameExtents_) (void)frameExtents_->Wait(std::chrono::seconds(2));
  }

  void RunHandedCommand(std::string command) {
    CallAfter([this, command = std::move(command)] {
      if (!app_) return;
      if (command.empty()) {
        if (frame_) frame_->BringToForeground();
      } else {
        (void)app_->OnDDECommand(command);
      }
    });
  }

  std::unique_ptr<CTellmarApp> app_;
  std::unique_ptr<ui::CIdleDriver> idle_;
  std::unique_ptr<shell::CInstanceChannel> channel_;
  ui::CWxPrompter prompter_;
  CXdgOpenLauncher launcher_;
  // The design view makes the tool of a Tools Explorer click or drag through it.
  CToolObjectFactory tools_;
  // Tools' dialog pages come from the install folder and the open project.
  CWxHtmlDialogRunner htmlDialogs_{[this] {
    return std::vector<std::string>{InstallFolder(), app_ ? app_->GetProjectPath(true) : std::string()};
  }};
  // Files are copied, moved, renamed and deleted only inside the open project's folder.
  GioFileOperations gioOperations_{[this](const std::string& path) {
    const std::string folder = app_ ? app_->GetProjectPath(true) : std::string();
    return !folder.empty() && IsPathInsideFolder(path, folder);
  }};
  CFileOperationProgressWnd progressWnd_{[this] { return static_cast<wxWindow*>(frame_); }};
  FileOperationProgress progress_{progressWnd_};
  ProgressFileOperations fileOperations_{gioOperations_, progress_};
  CMainFrame* frame_ = nullptr;
  CCommandLineInfo commandLine_;
  bool handedOver_ = false;  // this start ends at once: it handed over, or could not
  int handOverStatus_ = 0;
  // Until start-up is over, the commands of later starts wait here.
  bool shellOpen_ = false;
  bool startupOver_ = false;
  bool projectHandedOver_ = false;
  std::vector<std::string> pendingCommands_;
  std::unique_ptr<tellmar::ui::CFrameExtentsProbe> frameExtents_;
};

}  // namespace tellmar

wxIMPLEMENT_APP(tellmar::TellmarWxApp);
