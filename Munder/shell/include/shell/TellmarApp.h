// The application object: start-up and exit, settings and profiles, recent lists, idle work and the open command.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "com/Unknown.h"
#include "htmltidy/HtmlTidy.h"
#include "model/services/Application.h"
#include "model/catalogue/Catalogue.h"
#include "model/project/ProjectDocument.h"
#include "model/project/PublishingInfo.h"
#include "model/services/RegistryUserProfile.h"
#include "model/catalogue/TransformAccess.h"
#include "model/services/VersionInfo.h"
#include "registry/AppProfile.h"
#include "shell/AppHost.h"
#include "shell/AppOptions.h"
#include "shell/PageTemplate.h"
#include "shell/RecentPathList.h"
#include "ui/ProfileStore.h"
#include "vexlo/Vexlo.h"

class CCmdUI;

/// The steps of start-up, in the order InitInstance runs them.
enum class StartupStep {
  Ole,                  ///< the object layer
  Sockets,              ///< the network layer
  Controls,             ///< hosted controls
  VersionInfo,          ///< the program's version values
  InstallPath,          ///< the install folder
  RegistryNames,        ///< the profiles' maker and program keys
  News,                 ///< splash or news page, news download
  TransformAccess,      ///< the functions every style sheet gets
  Platforms,            ///< the platform catalogue
  Transformers,         ///< publishers and importers
  Simulators,           ///< the simulator catalogue
  DeviceNodeTemplates,  ///< from the machine profile
  Tidy,                 ///< the HTML Tidy component
  ImageConverter,       ///< the Vexlo component
  PublishingDefaults,   ///< PublishInfo of the user profile
  RecentLists,          ///< recent files and projects
  ViewSource,           ///< Settings\ViewSource
  DocTypes,             ///< Settings\DocTypes
  Options,              ///< every user option
  DocTemplate,          ///< the page document template
  MainFrame,            ///< the main window
  ShellOpen,            ///< open commands from later starts
  CommandLine,          ///< a project named on the command line
  WindowPlacement,      ///< the main window shown where it was
  FirstAction,          ///< Getting Started, or the last project reopened
};

/// The message shown when `step` fails, or nullptr when the step shows its
/// own or none.
const char* StartupFailureText(StartupStep step);

/// What the command line asks for.
struct CCommandLineInfo {
  enum ShellCommand { FileNew, FileOpen };
  ShellCommand shellCommand = FileNew;
  std::string fileName;  ///< with FileOpen: the project to open
};

/// The program's application object. It owns, for the whole run, the
/// install folder, the version values, the platform catalogue, the project
/// object, the transform access object, the publishing defaults, the user
/// options, the recent lists and the outside components, and reaches the
/// toolkit through IAppHost. Free of any toolkit: the wx application
/// forwards its calls here. One instance per run, used on the
/// user-interface thread.
class CTellmarApp : public IApplication {
 public:
  /// Command ids of the recent lists' first entries.
  static constexpr UINT kFirstRecentProject = 32851;
  static constexpr UINT kFirstRecentFile = 57616;
  static constexpr int kRecentListSize = 8;

  explicit CTellmarApp(IAppHost& host);
  ~CTellmarApp() override;
  CTellmarApp(const CTellmarApp&) = delete;
  CTellmarApp& operator=(const CTellmarApp&) = delete;

  // -- Start-up, exit and the message loop ----------------------------------

  /// Runs the start-up steps in order; the first that fails shows its
  /// message (StartupFailureText) and ends start-up with FALSE.
  BOOL InitInstance(const CCommandLineInfo& commandLine, int showCmd = SW_SHOWNORMAL);
  /// Writes the recent lists, drops the catalogue, releases the components
  /// and closes the project object. Returns the exit code, 0.
  int ExitInstance();
  /// One idle call of idle count `count`: the open documents' idle work
  /// from the count of 2 on. TRUE while more idle calls are wanted at once;
  /// a document whose refresh waits for its deadline asks for none (the
  /// caller wakes the idle processing after NextIdleWait instead).
  BOOL OnIdle(LONG count);
  /// Milliseconds until some open document has idle work (0: now), or none
  /// while no document has any pending.
  std::optional<std::uint64_t> NextIdleWait();
  /// A FileOpen command opens its file as the project through the main
  /// window (TRUE only when that worked); any other command is done.
  BOOL ProcessShellCommand(const CCommandLineInfo& commandLine);
  /// [open("path")] from a later start of the program: shows the main
  /// window and opens the path as the project. FALSE for any other command,
  /// without a closing quote, without a main window, or for a path that is
  /// no readable file.
  BOOL OnDDECommand(const std::string& command);
  /// Asks the project object to save first, then every page document; FALSE
  /// when the user cancelled.
  BOOL SaveAllModified();

  // -- Accessors ---------------------------------------------------------------

  std::string GetInstallPath() override { return installPath_; }
  const CVersionInfo& GetVersionInfo() override { return versionInfo_; }
  /// The project path; with `folder` the folder that holds it.
  std::string GetProjectPath(bool folder) override;
  void SetProjectPath(const std::string& path) { projectPath_ = path; }
  std::string GetProjectName() override;
  /// True when the extension of `path` is one of the DocTypes list.
  BOOL IsDocumentExtension(const std::string& path) override;
  BOOL IsAnyDocumentModified() const;
  /// Every open page's design view lets go of the tool a drag left with it.
  void ReleasePendingTools() override;
  /// The Vexlo component, made on the first call after start-up found its
  /// server (any thread); nullptr when it cannot be made or after exit.
  IVexlo* GetImageConverter() override;
  /// The HTML Tidy component, or nullptr before start-up created it.
  IHtmlTidy* GetHtmlTidy() override { return tidy_.Get(); }
  CCatalogue* GetCatalogue() override { return catalogue_.get(); }
  /// The simulators listed under exactly `platformId` (no fall back to a
  /// parent id), or null; also null before the catalogue is loaded.
  const CSimulatorList* FindPlatformSimulators(const std::string& platformId) const {
    return catalogue_ ? catalogue_->GetSimulators().Find(platformId, FALSE) : nullptr;
  }
  CProjectDocument& GetProject() { return project_; }
  CPublishingInfo& GetPublishingDefaults() { return publishingDefaults_; }
  CTransformAccess& GetTransformAccess() { return transformAccess_; }
  CPageTemplate& GetPageTemplate() { return pageTemplate_; }
  IAppHost& GetHost() { return host_; }

  // -- Settings and profiles ---------------------------------------------------

  /// The profile calls, user and machine.
  CAppProfile& GetAppProfile() { return profile_; }
  IUserProfile& GetUserProfile() override { return userProfile_; }
  /// The user profile as the docking bars keep their layout in it.
  tellmar::ui::IProfileStore& GetProfileStore() { return profileStore_; }
  /// Copies the maker's key name and the program's profile name for both
  /// profiles.
  void SetRegistryNames(LPCSTR registryKey, LPCSTR profileName);
  CAppOptions& GetOptions() { return options_; }
  void LoadSettings() override;
  void SaveSettings();
  bool GetViewSource() override { return viewSource_ != FALSE; }
  void SetViewSource(bool show) override;
  const std::string& GetDocTypes() const { return docTypes_; }
  const std::vector<CCodeColorItem>& GetCodeColorItems() override { return options_.CodeColors; }
  HKEY GetMachineSectionKey(const std::string& section) override;
  HKEY GetMachineRegistryKey() { return profile_.GetMachineRegistryKey(); }
  UINT GetMachineProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
  std::string GetMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
  BOOL GetMachineProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data);
  BOOL WriteMachineProfileInt(LPCSTR section, LPCSTR entry, int value);
  BOOL WriteMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
  BOOL WriteMachineProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes);
  /// Writes the window's placement under WindowPositions\<name>.
  void SaveWindowPosition(IPlacementWindow* window, const std::string& name);
  /// Applies WindowPositions\<name> when it holds a placement; FALSE, with
  /// the window untouched, otherwise.
  BOOL RestoreWindowPosition(IPlacementWindow* window, const std::string& name);

  // -- Recent lists ---------------------------------------------------------------

  /// Makes the list (8 places) and reads it from the profile.
  void CreateRecentProjectList(int size);
  void CreateRecentFileList(int size);
  /// Adds the path, writes the list and tells the desktop.
  void AddToRecentProjectList(const std::string& path);
  /// Adds the path and writes the list.
  void AddToRecentFileList(const std::string& path);
  /// Entry `index`; empty for a free place or without a list.
  std::string GetRecentProject(int index) const;
  std::string GetRecentFile(int index) const;
  CRecentPathList* GetRecentProjectList() { return recentProjects_.get(); }
  CRecentPathList* GetRecentFileList() { return recentFiles_.get(); }

  // -- Commands of the recent lists ------------------------------------------------

  /// Recent project commands (32851 and on): the main window opens the
  /// entry and reports a failure; FALSE (not handled) without a main window.
  BOOL OnOpenRecentProject(UINT id);
  /// Recent file commands (57616 and on): the entry is opened as a page;
  /// nothing for an empty place or an id past the list.
  BOOL OnOpenRecentFile(UINT id);
  /// The update of the first item of either list (32851 or 57616) while its
  /// menu opens: the list rebuilds its items, or without a list the item is
  /// disabled.
  void OnUpdateRecentProjectMenu(CCmdUI& update);
  void OnUpdateRecentFileMenu(CCmdUI& update);

 protected:
  /// Runs one step of start-up; FALSE ends it.
  virtual BOOL RunStartupStep(StartupStep step);
  /// Creates and configures the HTML Tidy component (the machine profile's
  /// Settings\TidyConfigFile and TidyErrorFile, relative to the install folder).
  BOOL CreateTidy();

 private:
  BOOL CreateImageConverter();
  void RegisterInstalledServers();
  BOOL RunFirstAction();
  std::string InstallRelativePath(const std::string& stored) const;

  IAppHost& host_;
  std::string installPath_;
  std::string projectPath_;
  CVersionInfo versionInfo_;
  CAppProfile profile_;
  CRegistryUserProfile userProfile_{profile_};
  tellmar::ui::AppProfileStore profileStore_{profile_};
  std::unique_ptr<CCatalogue> catalogue_;
  CPublishingInfo publishingDefaults_;
  CProjectDocument project_;
  CTransformAccess transformAccess_;
  CAppOptions options_;
  std::unique_ptr<CRecentPathList> recentProjects_;
  std::unique_ptr<CRecentPathList> recentFiles_;
  tellmar::com::ComPtr<IHtmlTidy> tidy_;
  tellmar::com::ComPtr<IHtmlTidy> tidyOptions_;
  // Made on first use: its image library is large and most sessions convert nothing.
  std::mutex imageConverterLock_;
  bool imageConverterWanted_ = false;
  tellmar::com::ComPtr<IVexlo> imageConverter_;
  BOOL viewSource_ = FALSE;
  std::string docTypes_;
  CPageTemplate pageTemplate_;
  CCommandLineInfo commandLine_;
  int showCmd_ = SW_SHOWNORMAL;
};
