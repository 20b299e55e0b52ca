// The application object's start-up in its fixed order, its exit, its idle work and the open command.
#include "shell/TellmarApp.h"

#include <strings.h>
#include <unistd.h>

#include "base/AppPaths.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "com/ServerSetup.h"
#include "model/page/MunderDoc.h"
#include "model/support/ProfileSettingsProvider.h"
#include "model/services/ShellServices.h"
#include "model/support/DocumentTypes.h"
#include "shell/OpenCommand.h"
#include "shell/ProgramVersion.h"
#include "ui/IdleCounter.h"

namespace {

constexpr StartupStep kStartupOrder[] = {
    StartupStep::Ole,          StartupStep::Sockets,         StartupStep::Controls,
    StartupStep::VersionInfo,  StartupStep::InstallPath,     StartupStep::RegistryNames,
    StartupStep::News,         StartupStep::TransformAccess, StartupStep::Platforms,
    StartupStep::Transformers, StartupStep::Simulators,      StartupStep::DeviceNodeTemplates,
    StartupStep::Tidy,         StartupStep::ImageConverter,  StartupStep::PublishingDefaults,
    StartupStep::RecentLists,  StartupStep::ViewSource,      StartupStep::DocTypes,
    StartupStep::Options,      StartupStep::DocTemplate,     StartupStep::MainFrame,
    StartupStep::ShellOpen,    StartupStep::CommandLine,     StartupStep::WindowPlacement,
    StartupStep::FirstAction,
};

// Every context the components may be created in; only in-process servers exist here.
constexpr DWORD kComponentContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

}  // namespace

const char* StartupFailureText(StartupStep step) {
  switch (step) {
    case StartupStep::Ole:
      return "OLE initialization failed.  Make sure that the OLE libraries are the correct version.";
    case StartupStep::Sockets: return "Windows sockets initialization failed.";
    case StartupStep::VersionInfo: return "Unable to read version information - exiting...";
    case StartupStep::TransformAccess: return "Unable to initialize Transform Access object...";
    case StartupStep::Tidy: return "Unable to load HTMLTidy interface - exiting...";
    case StartupStep::ImageConverter: return "Unable to load Vexlo interface - exiting...";
    default:
      // The catalogue's loaders show their own messages; the main window and
      // the command line's project fail without one of start-up's.
      return nullptr;
  }
}

BOOL CTellmarApp::InitInstance(const CCommandLineInfo& commandLine, int showCmd) {
  commandLine_ = commandLine;
  showCmd_ = showCmd;
  for (StartupStep step : kStartupOrder) {
    if (RunStartupStep(step)) continue;
    if (const char* text = StartupFailureText(step)) (void)GetPrompter().MessageBox(text, "", MB_OK, 0);
    return FALSE;
  }
  return TRUE;
}

BOOL CTellmarApp::RunStartupStep(StartupStep step) {
  switch (step) {
    case StartupStep::Ole:
    case StartupStep::Sockets:
    case StartupStep::Controls:
      // Our object and network layers and the toolkit's controls need no set-up of their own.
      return TRUE;
    case StartupStep::VersionInfo: return LoadProgramVersionInfo(versionInfo_);
    case StartupStep::InstallPath: installPath_ = tellmar::InstallFolder(); return TRUE;
    case StartupStep::RegistryNames: SetRegistryNames("Zorvek", "Tellmar"); return TRUE;
    case StartupStep::News: host_.ShowNews(FALSE); return TRUE;
    case StartupStep::TransformAccess: return transformAccess_.Init() == S_OK ? TRUE : FALSE;
    case StartupStep::Platforms: catalogue_ = std::make_unique<CCatalogue>(); return catalogue_->LoadPlatforms();
    case StartupStep::Transformers: return catalogue_->LoadTransformers(&transformAccess_);
    case StartupStep::Simulators: return catalogue_->LoadSimulators();
    case StartupStep::DeviceNodeTemplates:
      return catalogue_->LoadDeviceNodeTemplates(GetMachineSectionKey("Device Node Templates"));
    case StartupStep::Tidy: RegisterInstalledServers(); return CreateTidy();
    case StartupStep::ImageConverter: return CreateImageConverter();
    case StartupStep::PublishingDefaults: {
      CProfileSettingsProvider provider(userProfile_);
      return publishingDefaults_.ReadDefaults(provider);
    }
    case StartupStep::RecentLists:
      CreateRecentFileList(kRecentListSize);
      CreateRecentProjectList(kRecentListSize);
      return TRUE;
    case StartupStep::ViewSource:
      if (strcasecmp(profile_.GetProfileString("Settings", "ViewSource").c_str(), "on") == 0) SetViewSource(true);
      return TRUE;
    case StartupStep::DocTypes:
      docTypes_ = profile_.GetProfileString("Settings", "DocTypes", kDefaultDocTypes);
      return TRUE;
    case StartupStep::Options: LoadSettings(); return TRUE;
    case StartupStep::DocTemplate:
      // The template is a member: it holds the page documents from here on.
      return TRUE;
    case StartupStep::MainFrame: return host_.CreateMainFrame() && host_.GetMainFrame() ? TRUE : FALSE;
    case StartupStep::ShellOpen: host_.EnableShellOpen(); return TRUE;
    case StartupStep::CommandLine:
      return commandLine_.shellCommand == CCommandLineInfo::FileNew ? TRUE : ProcessShellCommand(commandLine_);
    case StartupStep::WindowPlacement: {
      IAppMainFrame* frame = host_.GetMainFrame();
      if (!RestoreWindowPosition(frame, "MainFrame")) frame->ShowWindow(showCmd_);
      return TRUE;
    }
    case StartupStep::FirstAction:
      return commandLine_.shellCommand == CCommandLineInfo::FileNew ? RunFirstAction() : TRUE;
  }
  return FALSE;
}

BOOL CTellmarApp::RunFirstAction() {
  IAppMainFrame* frame = host_.GetMainFrame();
  // A project another start handed over (during the splash, say) opens once
  // start-up is over: the user has chosen already.
  if (host_.WasProjectHandedOver()) return TRUE;
  // Drawn before Getting Started or the last project keeps the loop busy.
  frame->UpdateWindow();
  LoadSettings();
  if (options_.ShowGettingStarted && frame->RunGettingStarted()) return TRUE;
  // One handed over while Getting Started was up ended it.
  if (host_.WasProjectHandedOver()) return TRUE;
  LoadSettings();
  // Shift held while the program starts: the user wants no project reopened.
  if (options_.AutoProjectReopen && !GetPrompter().IsShiftDown()) {
    (void)frame->OpenRecentProject(kFirstRecentProject, FALSE);
  }
  return TRUE;
}

void CTellmarApp::RegisterInstalledServers() {
  // Whatever happens here shows when the components are created next.
  const std::string regsvr = installPath_ + "/tellmar-regsvr";
  (void)tellmar::com::EnsureClassServer(CLSID_HtmlTidy, installPath_ + "/HtmlTidy.so", regsvr);
  (void)tellmar::com::EnsureClassServer(CLSID_Vexlo, installPath_ + "/Vexlo.so", regsvr);
  (void)tellmar::com::RegisterUnknownServers(installPath_, regsvr);
}

BOOL CTellmarApp::CreateTidy() {
  HRESULT hr =
      CoCreateInstance(CLSID_HtmlTidy, nullptr, kComponentContext, IID_PPV_ARGS(tidy_.ReleaseAndGetAddressOf()));
  if (FAILED(hr)) return FALSE;
  // The component is its own options object.
  hr = tidy_->QueryInterface(IID_PPV_ARGS(tidyOptions_.ReleaseAndGetAddressOf()));
  if (hr != S_OK) return FALSE;
  using tellmar::com::Bstr;
  const std::pair<const char*, const char*> options[] = {
      {"output-xhtml", "yes"}, {"wrap", "0"}, {"doctype", "omit"}, {"indent", "no"}};
  for (const auto& [name, value] : options) (void)tidyOptions_->SetOption(Bstr(name).Get(), Bstr(value).Get());
  const std::string config = GetMachineProfileString("Settings", "TidyConfigFile");
  // A configuration that does not load ends start-up with the component's message.
  if (!config.empty() && FAILED(tidyOptions_->LoadConfig(Bstr(InstallRelativePath(config)).Get()))) return FALSE;
  const std::string errorFile = GetMachineProfileString("Settings", "TidyErrorFile");
  if (!errorFile.empty()) (void)tidyOptions_->SetErrorFile(Bstr(InstallRelativePath(errorFile)).Get());
  return TRUE;
}

BOOL CTellmarApp::CreateImageConverter() {
  // The component itself is made when first used (GetImageConverter); an
  // install without its server still ends start-up here.
  const std::string server = tellmar::com::RegisteredServerFile(CLSID_Vexlo);
  if (server.empty() || access(server.c_str(), R_OK) != 0) return FALSE;
  std::lock_guard<std::mutex> hold(imageConverterLock_);
  imageConverterWanted_ = true;
  return TRUE;
}

IVexlo* CTellmarApp::GetImageConverter() {
  std::lock_guard<std::mutex> hold(imageConverterLock_);
  if (!imageConverter_ && imageConverterWanted_) {
    imageConverterWanted_ = false;  // one try: a server that fails once is not loaded again
    (void)CoCreateInstance(CLSID_Vexlo, nullptr, kComponentContext,
                           IID_PPV_ARGS(imageConverter_.ReleaseAndGetAddressOf()));
  }
  return imageConverter_.Get();
}

int CTellmarApp::ExitInstance() {
  if (recentProjects_) recentProjects_->WriteList();
  if (recentFiles_) recentFiles_->WriteList();
  catalogue_.reset();
  tidyOptions_ = nullptr;
  tidy_ = nullptr;
  {
    std::lock_guard<std::mutex> hold(imageConverterLock_);
    imageConverterWanted_ = false;
    imageConverter_ = nullptr;
  }
  (void)project_.Close();
  return 0;
}

BOOL CTellmarApp::OnIdle(LONG count) {
  return tellmar::ui::RunIdle(count, FALSE, [this] {
    // A document's idle work may open or close pages: walk a copy.
    const std::vector<CMunderDoc*> documents = pageTemplate_.GetDocuments();
    for (CMunderDoc* document : documents) (void)document->OnIdleSync();
    // A refresh waiting for its deadline is no reason to poll: only work
    // that is due now asks for another idle call.
    const std::optional<std::uint64_t> wait = NextIdleWait();
    return wait && *wait == 0 ? TRUE : FALSE;
  });
}

std::optional<std::uint64_t> CTellmarApp::NextIdleWait() {
  std::optional<std::uint64_t> next;
  for (CMunderDoc* document : pageTemplate_.GetDocuments()) {
    const std::optional<std::uint64_t> wait = document->GetIdleWait();
    if (wait && (!next || *wait < *next)) next = wait;
  }
  return next;
}

BOOL CTellmarApp::ProcessShellCommand(const CCommandLineInfo& commandLine) {
  if (commandLine.shellCommand != CCommandLineInfo::FileOpen) return TRUE;
  IAppMainFrame* frame = host_.GetMainFrame();
  return frame && frame->OpenProjectFile(commandLine.fileName) ? TRUE : FALSE;
}

BOOL CTellmarApp::OnDDECommand(const std::string& command) {
  const OpenCommand open = ParseOpenCommand(command);
  if (!open.isOpen || !open.path) return FALSE;
  IAppMainFrame* frame = host_.GetMainFrame();
  if (!frame) return FALSE;
  // Another process names the file: only a readable file is opened.
  const std::optional<std::string> path = CheckOpenPath(*open.path);
  if (!path) return FALSE;
  if (!RestoreWindowPosition(frame, "MainFrame")) frame->ShowWindow(frame->IsMinimized() ? SW_RESTORE : SW_SHOW);
  frame->BringToForeground();
  return frame->OpenProjectFile(*path);
}

BOOL CTellmarApp::SaveAllModified() {
  if (!project_.SaveModified()) return FALSE;
  for (CMunderDoc* document : pageTemplate_.GetDocuments()) {
    if (!document->SaveModified()) return FALSE;
  }
  return TRUE;
}
