/*
 * Keeps one process-wide set of services through which the model code reaches the application, the
 * main frame and the prompter. InstallShellServices replaces the whole set, and the accessors read
 * it afresh on each call, so a new set takes effect at once. Lookups that go through the main
 * frame give null when there is none.
 */
#include "model/ShellServices.h"

namespace {

// Headless code with no shell: nothing is shown, the safe button is chosen.
class SilentPrompter final : public IPrompter {
 public:
  int MessageBox(const std::string&, const std::string&, UINT flags, UINT) override {
    return SafeAnswer(flags);
  }
  void MessageBeep(UINT) override {}
  bool IsShiftDown() override { return false; }
  std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest&) override {
    return std::nullopt;
  }
};

// A function-local static is built on first use, so the set can be reached even while other static
// objects are being initialized.
ShellServices& Installed() {
  static ShellServices services;
  return services;
}

}  // namespace

void InstallShellServices(const ShellServices& services) { Installed() = services; }

const ShellServices& GetShellServices() { return Installed(); }

IApplication* GetTellmarApp() { return Installed().application; }

// Returns a reference, so callers need no null check: the silent prompter stands in until one is
// installed.
IPrompter& GetPrompter() {
  static SilentPrompter silent;
  IPrompter* prompter = Installed().prompter;
  return prompter ? *prompter : silent;
}

IProjectTree* AppGetProjectTree() {
  IMainFrame* frame = Installed().mainFrame;
  return frame ? frame->GetProjectTree() : nullptr;
}

IProjectExplorer* AppGetProjectExplorer() {
  IMainFrame* frame = Installed().mainFrame;
  return frame ? frame->GetProjectExplorer() : nullptr;
}

IPropertiesExplorer* AppGetPropertiesExplorer() {
  IMainFrame* frame = Installed().mainFrame;
  return frame ? frame->GetPropertiesExplorer() : nullptr;
}

CZorvekEditView* AppGetActiveView() {
  IMainFrame* frame = Installed().mainFrame;
  return frame ? frame->GetActiveView() : nullptr;
}

CMunderDoc* AppGetActiveDocument() {
  IMainFrame* frame = Installed().mainFrame;
  return frame ? frame->GetActiveDocument() : nullptr;
}

BOOL CreateToolObject(const std::string& toolId, IMunderTool** tool) {
  // The output is cleared before the factory is looked up, so a missing factory leaves null and
  // not the caller's old pointer.
  if (tool == nullptr) return FALSE;
  *tool = nullptr;
  IToolObjectFactory* tools = Installed().tools;
  return tools ? tools->CreateToolObject(toolId, tool) : FALSE;
}
