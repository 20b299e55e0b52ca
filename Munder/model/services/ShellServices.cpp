// Where the model finds the shell's services: installed once by the shell, or by a test.
#include "model/services/ShellServices.h"

namespace {

// Headless code with no shell: nothing is shown, the safe button is chosen.
class SilentPrompter final : public IPrompter {
 public:
  int MessageBox(const std::string&, const std::string&, UINT flags, UINT) override { return SafeAnswer(flags); }
  void MessageBeep(UINT) override {}
  bool IsShiftDown() override { return false; }
  std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const FolderDialogRequest&) override { return std::nullopt; }
};

ShellServices& Installed() {
  static ShellServices services;
  return services;
}

// What the main frame answers, or nullptr without a main frame.
template <class T>
T* FromMainFrame(T* (IMainFrame::*get)()) {
  IMainFrame* frame = Installed().mainFrame;
  return frame ? (frame->*get)() : nullptr;
}

}  // namespace

void InstallShellServices(const ShellServices& services) { Installed() = services; }

const ShellServices& GetShellServices() { return Installed(); }

IApplication* GetTellmarApp() { return Installed().application; }

IPrompter& GetPrompter() {
  static SilentPrompter silent;
  IPrompter* prompter = Installed().prompter;
  return prompter ? *prompter : silent;
}

IShellLauncher* GetShellLauncher() { return Installed().launcher; }

IProjectTree* AppGetProjectTree() { return FromMainFrame(&IMainFrame::GetProjectTree); }

IProjectExplorer* AppGetProjectExplorer() { return FromMainFrame(&IMainFrame::GetProjectExplorer); }

IPropertiesExplorer* AppGetPropertiesExplorer() { return FromMainFrame(&IMainFrame::GetPropertiesExplorer); }

IEditView* AppGetActiveView() { return FromMainFrame(&IMainFrame::GetActiveView); }

CMunderDoc* AppGetActiveDocument() { return FromMainFrame(&IMainFrame::GetActiveDocument); }

BOOL CreateToolObject(const std::string& toolId, IMunderTool** tool) {
  if (tool == nullptr) return FALSE;
  *tool = nullptr;
  IToolObjectFactory* tools = Installed().tools;
  return tools ? tools->CreateToolObject(toolId, tool) : FALSE;
}
