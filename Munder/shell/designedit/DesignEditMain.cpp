// tellmar-design-edit: a page opened as the program opens it, edited in the design view without a window, saved.
//
//   tellmar-design-edit [--platform ID] PAGE ACTION...
//
// The program's start-up runs (install folder, registry, catalogue, HTML
// Tidy, the tools module), then PAGE opens as a page of a device node of
// platform ID ("wap:1.1" unless given; "~alldevices:1.0" is the all-devices
// node), shows in the design view over the real editing component, and each
// ACTION is done through the view's key, command and tool paths and committed
// as the idle step commits. PAGE is saved only when every action worked:
// each edit changed it and each caret move left it as it was.
// Exit 0 on success; 1 with the program's message on standard error when the
// page could not be opened, shown, edited or saved (PAGE then unchanged); 2
// for a command line that cannot be read.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/AppPaths.h"
#include "designedit/DesignEditSession.h"
#include "explorers/ToolObjectFactory.h"
#include "explorers/ToolRegistrySeed.h"
#include "model/services/ShellServices.h"
#include "shell/AppHost.h"
#include "shell/TellmarApp.h"

namespace {

// The program without a window: start-up finds a main window that shows nothing and opens nothing.
class CNoWindow final : public IAppHost, public IAppMainFrame {
 public:
  void ShowNews(BOOL) override {}
  BOOL CreateMainFrame() override { return TRUE; }
  IAppMainFrame* GetMainFrame() override { return this; }
  void EnableShellOpen() override {}
  bool WasProjectHandedOver() override { return false; }
  void AddToRecentDocuments(const std::string&) override {}
  BOOL OpenDocumentFile(const std::string&) override { return FALSE; }

  BOOL OpenProjectFile(const std::string&) override { return FALSE; }
  BOOL OpenRecentProject(UINT, BOOL) override { return FALSE; }
  BOOL RunGettingStarted() override { return FALSE; }
  void ShowWindow(int) override {}
  void UpdateWindow() override {}
  bool IsMinimized() override { return false; }
  void BringToForeground() override {}
  bool GetPlacement(WindowPlacement&) override { return false; }
  bool SetPlacement(const WindowPlacement&) override { return false; }
};

int Fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return 1;
}

int Edit(const CDesignEditRequest& request, CRecordingPrompter& prompter) {
  std::error_code error;
  const std::string path = std::filesystem::absolute(request.page, error).lexically_normal().string();
  CDesignEditSession session(prompter);
  if (const tellmar::Status opened = session.Open(error ? request.page : path, request.platformId); !opened.ok()) {
    return Fail(opened.message());
  }
  for (const CDesignEditAction& action : request.actions) {
    if (const tellmar::Status done = session.Run(action); !done.ok()) {
      return Fail(action.spelled + ": " + done.message() + "\nThe page was not saved.");
    }
  }
  if (const tellmar::Status saved = session.Save(); !saved.ok()) return Fail(saved.message());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto request = ParseDesignEditCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!request.ok()) {
    std::fprintf(stderr, "%s\n", request.status().message().c_str());
    return 2;
  }
  CRecordingPrompter prompter;
  CNoWindow window;
  CToolObjectFactory tools;
  // A new user starts with the starter tools, as the program's first start gives them.
  (void)SeedToolRegistry(tellmar::InstallFolder());
  CTellmarApp app(window);
  InstallShellServices({.application = &app, .prompter = &prompter, .tools = &tools});
  int code = 1;
  if (app.InitInstance(CCommandLineInfo{})) {
    code = Edit(*request, prompter);
  } else {
    std::string said;
    for (const std::string& message : prompter.messages) said += message + "\n";
    std::fprintf(stderr, "%sThe program could not start.\n", said.c_str());
  }
  (void)app.ExitInstance();
  InstallShellServices({});
  return code;
}
