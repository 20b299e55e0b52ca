// The application object: its accessors, settings, profiles and recent lists.
#include "shell/TellmarApp.h"

#include <strings.h>

#include "model/page/MunderDoc.h"
#include "model/page/MunderView.h"
#include "model/support/PathHelpers.h"
#include "registry/ScopedKey.h"
#include "ui/CmdUI.h"
#include "model/support/DocumentTypes.h"

namespace {

// Joins the program's settings, window positions and recent lists to the objects that hold them,
// mostly by forwarding to profile_, options_, host_ and the two lists. Window positions go to and
// from the profile as text made by FormatWindowPlacement and read by ParseWindowPlacement. The
// recent lists exist only after their Create call, so the methods that use them test for null and
// then do nothing, give an empty string or disable the menu item. Start-up calls SetRegistryNames
// before its own reads through profile_.
constexpr const char* kSettings = "Settings";
constexpr const char* kWindowPositions = "WindowPositions";

}  // namespace

CTellmarApp::CTellmarApp(IAppHost& host) : host_(host) {}

// The lists were built over profile_ and go while it still exists; the options interface goes
// before the component it came from. After ExitInstance the component pointers are already null,
// and clearing them again does nothing.
CTellmarApp::~CTellmarApp() {
  recentProjects_.reset();
  recentFiles_.reset();
  tidyOptions_ = nullptr;
  tidy_ = nullptr;
  imageConverter_ = nullptr;
}

// -- Accessors -------------------------------------------------------------------

std::string CTellmarApp::GetProjectPath(bool folder) {
  if (!folder || projectPath_.empty()) return projectPath_;
  return GetPathHead(projectPath_, '/');
}

std::string CTellmarApp::GetProjectName() { return project_.GetProjectName(); }

BOOL CTellmarApp::IsDocumentExtension(const std::string& path) {
  // The leading :: picks the free function; the unqualified name would find this one-argument
  // member instead.
  return ::IsDocumentExtension(docTypes_, path) ? TRUE : FALSE;
}

BOOL CTellmarApp::IsAnyDocumentModified() const {
  for (CMunderDoc* document : pageTemplate_.GetDocuments()) {
    if (document->IsModified()) return TRUE;
  }
  return FALSE;
}

void CTellmarApp::ReleasePendingTools() {
  for (CMunderDoc* document : pageTemplate_.GetDocuments()) {
    // The cast gives null both for a null view and for one without the interface, so either is
    // skipped.
    if (auto* holder = dynamic_cast<IPendingToolHolder*>(document->GetDesignView())) holder->ReleasePendingTool();
  }
}

// -- Settings and profiles -------------------------------------------------------

void CTellmarApp::SetRegistryNames(LPCSTR registryKey, LPCSTR profileName) {
  profile_.SetRegistryKey(registryKey);
  profile_.SetProfileName(profileName);
}

void CTellmarApp::LoadSettings() { options_.Load(profile_); }

void CTellmarApp::SaveSettings() { options_.Save(profile_); }

void CTellmarApp::SetViewSource(bool show) {
  const BOOL value = show ? TRUE : FALSE;
  // An unchanged value is not written again: the profile is touched only when the choice flips.
  if (value == viewSource_) return;
  viewSource_ = value;
  (void)profile_.WriteProfileString(kSettings, "ViewSource", show ? "on" : "off");
}

HKEY CTellmarApp::GetMachineSectionKey(const std::string& section) {
  return profile_.GetMachineSectionKey(section.c_str());
}

UINT CTellmarApp::GetMachineProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
  return profile_.GetMachineProfileInt(section, entry, defaultValue);
}

std::string CTellmarApp::GetMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  return profile_.GetMachineProfileString(section, entry, defaultValue);
}

BOOL CTellmarApp::GetMachineProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) {
  return profile_.GetMachineProfileBinary(section, entry, data);
}

BOOL CTellmarApp::WriteMachineProfileInt(LPCSTR section, LPCSTR entry, int value) {
  return profile_.WriteMachineProfileInt(section, entry, value);
}

BOOL CTellmarApp::WriteMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  return profile_.WriteMachineProfileString(section, entry, value);
}

BOOL CTellmarApp::WriteMachineProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
  return profile_.WriteMachineProfileBinary(section, entry, data, bytes);
}

void CTellmarApp::SaveWindowPosition(IPlacementWindow* window, const std::string& name) {
  WindowPlacement placement;
  // A window that cannot report its placement leaves the stored text as it was.
  if (!window || name.empty() || !window->GetPlacement(placement)) return;
  (void)profile_.WriteProfileString(kWindowPositions, name.c_str(), FormatWindowPlacement(placement).c_str());
}

BOOL CTellmarApp::RestoreWindowPosition(IPlacementWindow* window, const std::string& name) {
  if (!window || name.empty()) return FALSE;
  // Text that is not exactly nine numbers, an empty one included, gives FALSE; start-up and
  // OnDDECommand then call ShowWindow themselves.
  const auto placement = ParseWindowPlacement(profile_.GetProfileString(kWindowPositions, name.c_str()));
  return placement && window->SetPlacement(*placement) ? TRUE : FALSE;
}

// -- Recent lists ------------------------------------------------------------------

void CTellmarApp::CreateRecentProjectList(int size) {
  recentProjects_ = std::make_unique<CRecentPathList>(profile_, 0, "Recent Project List", "Project%d", size);
  // Fills the new list from the profile at once, so that a later WriteList starts from the earlier
  // entries.
  recentProjects_->ReadList();
}

void CTellmarApp::CreateRecentFileList(int size) {
  recentFiles_ = std::make_unique<CRecentPathList>(profile_, 0, "Recent File List", "File%d", size);
  recentFiles_->ReadList();
}

void CTellmarApp::AddToRecentProjectList(const std::string& path) {
  if (!recentProjects_) return;
  recentProjects_->Add(path);
  recentProjects_->WriteList();
  // Read back from the list after Add, so the host gets the entry as the list holds it, not the
  // argument.
  host_.AddToRecentDocuments((*recentProjects_)[0]);
}

void CTellmarApp::AddToRecentFileList(const std::string& path) {
  if (!recentFiles_) return;
  recentFiles_->Add(path);
  recentFiles_->WriteList();
}

std::string CTellmarApp::GetRecentProject(int index) const {
  return recentProjects_ ? (*recentProjects_)[index] : std::string();
}

std::string CTellmarApp::GetRecentFile(int index) const {
  return recentFiles_ ? (*recentFiles_)[index] : std::string();
}

BOOL CTellmarApp::OnOpenRecentProject(UINT id) {
  IAppMainFrame* frame = host_.GetMainFrame();
  return frame ? frame->OpenRecentProject(id, TRUE) : FALSE;
}

BOOL CTellmarApp::OnOpenRecentFile(UINT id) {
  // The id is unsigned: below the first one the subtraction would wrap to a huge number.
  // kFirstRecentFile itself gives index 0.
  if (id < kFirstRecentFile) return FALSE;
  // The menu has ids for sixteen entries; the list has eight.
  const std::string path = GetRecentFile(static_cast<int>(id - kFirstRecentFile));
  return path.empty() ? FALSE : host_.OpenDocumentFile(path);
}

void CTellmarApp::OnUpdateRecentProjectMenu(CCmdUI& update) {
  if (recentProjects_) {
    recentProjects_->UpdateMenu(update);
  } else {
    update.Enable(false);
  }
}

void CTellmarApp::OnUpdateRecentFileMenu(CCmdUI& update) {
  if (recentFiles_) {
    recentFiles_->UpdateMenu(update);
  } else {
    update.Enable(false);
  }
}

std::string CTellmarApp::InstallRelativePath(const std::string& stored) const {
  // Converted first, so that the absolute test and the join see the same form. CreateTidy needs
  // this for its configuration and error files, so installPath_ must be set by then, as the
  // start-up order ensures.
  const std::string path = ToNativeSeparators(stored);
  return IsAbsolutePath(path) ? path : JoinPath(installPath_, path, '/');
}
