// The open project file (.zpj): its entries, folders and settings, saved as they change.
#include "model/project/ProjectDocument.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ProjectEntryIndex.h"
#include "ProjectFileHold.h"
#include "base/HeapReserve.h"
#include "base/SysError.h"
#include "model/project/ProjectExplorer.h"
#include "model/project/ProjectPaths.h"
#include "model/services/ShellServices.h"
#include "model/support/FileHelpers.h"
#include "model/support/NameChecks.h"
#include "model/support/PathHelpers.h"

namespace {

using tellmar::xml::Node;
using tellmar::xml::NodeType;

constexpr const char* kRootName = "Project";
constexpr const char* kProjectSettings = "ProjectSettings";
constexpr const char* kProjectName = "ProjectName";
constexpr const char* kNextEntryId = "NextEntryID";
constexpr const char* kAppVersion = "AppVersion";
// What the document of a project file takes in memory, at most, per byte of the file.
constexpr std::size_t kMemoryPerFileByte = 20;

// Takes a node out of its parent.
bool Detach(const Node& node) {
  Node parent = node.Parent();
  return !parent.IsNull() && parent.RemoveChild(node).ok();
}

std::string AppVersion() {
  IApplication* app = GetTellmarApp();
  return app ? app->GetVersionInfo().GetFileVersion() : std::string();
}

// A name an entry can be given: one name inside its folder that a file or
// folder can have.
bool IsEntryName(const std::string& name) { return IsSingleComponentName(name) && FileNameLimitProblem(name).empty(); }

}  // namespace

CProjectDocument::CProjectDocument()
    : hold_(std::make_unique<CProjectFileHold>()), index_(std::make_unique<CProjectEntryIndex>()) {
  // Each operation saves when it is done, once.
  m_bAutoSave = false;
}

CProjectDocument::~CProjectDocument() = default;

std::string CProjectDocument::GetPathName() const {
  const auto* path = std::get_if<std::string>(&m_vSource);
  return IsOpen() && path ? *path : std::string();
}

bool CProjectDocument::IsFileHeld() const { return hold_->IsHeld(); }

Node CProjectDocument::ProjectSettingsElement() {
  Node settings;
  if (IsOpen()) (void)FindChild(m_pRoot, kProjectSettings, settings);
  return settings;
}

HRESULT CProjectDocument::Save() {
  if (!IsOpen()) return CXmlSettingsDocument::Save();
  const HRESULT hr = CXmlSettingsDocument::Save();
  if (SUCCEEDED(hr)) {
    saved_ = true;
    discardApproved_ = false;
    hold_->Hold(GetPathName());  // the save put a new file in the old one's place
    return hr;
  }
  std::string text = "Error saving project file - " + GetErrorText(static_cast<DWORD>(hr));
  if (hr == E_ACCESSDENIED) text += "\n\nThis could be caused by your project file being set to 'Read-only'.";
  GetPrompter().MessageBox(text, "", MB_OK, 0);
  return hr;
}

HRESULT CProjectDocument::SaveChange(HRESULT changed) {
  // A failed save is reported by Save and leaves the project modified; the
  // change itself is in memory, and the next save or Close writes it.
  (void)Save();
  return changed;
}

void CProjectDocument::ForgetProject() {
  EndEntryEnumeration();
  index_->Clear();
  saved_ = false;
  discardApproved_ = false;
  // Nothing of one project may reach the next: above all not a password
  // typed for its server.
  publishingInfo_.ResetSettings();
  publishingInfo_.ForgetPassword();
  simulatorLayout_.clear();
  projectName_.clear();
}

HRESULT CProjectDocument::FailLoad(HRESULT result, std::string reason) {
  loadError_ = std::move(reason);
  hold_->Release();
  (void)Reset();
  m_bModified = false;
  ForgetProject();
  return FAILED(result) ? result : E_FAIL;
}

HRESULT CProjectDocument::Load(const std::string& path) {
  if (IsOpen()) {
    loadError_ = "A project is open already.";
    return E_UNEXPECTED;
  }
  ForgetProject();
  loadError_.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int error = errno;
    return FailLoad(HResultFromErrno(error),
                    error == ENOENT ? "The file does not exist." : tellmar::SystemErrorText(error));
  }
  if (S_ISDIR(st.st_mode)) return FailLoad(HResultFromErrno(EISDIR), tellmar::SystemErrorText(EISDIR));

  // A document left by an earlier failure must go before a new parse; what a
  // save killed half-way left beside the file goes too.
  (void)Reset();
  tellmar::RemoveStaleTemporaries(path);
  // The document takes about 15 times the file in small records: a large
  // project would spend most of its open taking that memory in page by page.
  const tellmar::HeapReserve room(static_cast<std::size_t>(st.st_size) * kMemoryPerFileByte);
  const HRESULT loaded = CXmlSettingsDocument::LoadFile(path, FALSE);
  if (loaded != S_OK) {
    std::string reason = GetParseErrorText();
    return FailLoad(loaded, reason.empty() ? "The file cannot be read." : reason);
  }
  m_bModified = false;
  if (GetRootName() != kRootName) return FailLoad(E_FAIL, "The file is not a project file.");
  if (const HRESULT checked = CheckEntries(); checked != S_OK) return checked;

  hold_->Hold(path);
  ::setenv("ProjectName", GetProjectName().c_str(), 1);
  return S_OK;
}

HRESULT CProjectDocument::LoadInPlaceOf(const std::string& path, const std::function<BOOL()>& closeOpen) {
  if (!IsOpen()) return Load(path);
  std::error_code error;
  if (std::filesystem::equivalent(path, GetPathName(), error)) {
    // The same file again: read as closing this one leaves it (saved and laid out).
    if (!closeOpen() || IsOpen()) return S_FALSE;
    return Load(path);
  }
  // The next project is read whole while this one stays open: a file that
  // does not open costs the user nothing.
  CProjectDocument next;
  const HRESULT loaded = next.Load(path);
  if (loaded != S_OK) {
    loadError_ = next.loadError_;
    return loaded;
  }
  if (!closeOpen() || IsOpen()) {
    // The name of the project that stays open, which the load replaced.
    ::setenv("ProjectName", GetProjectName().c_str(), 1);
    return S_FALSE;
  }
  SwapProject(next);
  loadError_.clear();
  ::setenv("ProjectName", GetProjectName().c_str(), 1);
  return S_OK;
}

void CProjectDocument::SwapProject(CProjectDocument& other) noexcept {
  using std::swap;
  SwapDocument(other);
  swap(m_bAutoSave, other.m_bAutoSave);
  swap(m_bModified, other.m_bModified);
  swap(hold_, other.hold_);
  swap(index_, other.index_);
  swap(saved_, other.saved_);
  swap(discardApproved_, other.discardApproved_);
  swap(loadError_, other.loadError_);
  swap(simulatorLayout_, other.simulatorLayout_);
  swap(projectName_, other.projectName_);
  swap(enumeration_, other.enumeration_);
  swap(enumerated_, other.enumerated_);
  // The publishing settings are read from the document when first asked for;
  // what this object held went with the project it closed.
  publishingInfo_.ResetSettings();
  publishingInfo_.ForgetPassword();
}

HRESULT CProjectDocument::CheckEntries() {
  auto entries = GetDomDocument().AsNode().SelectNodes("//Entry");
  if (!entries.ok()) return FailLoad(E_FAIL, entries.status().message());
  auto folders = GetDomDocument().AsNode().SelectNodes("/Project/Folder/@id");
  if (!folders.ok()) return FailLoad(E_FAIL, folders.status().message());
  // Ids tie an entry to its folder: a second entry or folder of one id would
  // hide where a folder lies (and so a folder inside itself).
  std::unordered_set<int> folderIds;
  folderIds.reserve(folders->size());
  for (const Node& id : *folders) {
    if (!folderIds.insert(ParseSettingInt(id.Value())).second) {
      return FailLoad(E_FAIL, "The project cannot be opened: two folders have the id " + id.Value() + ".");
    }
  }
  // Entry id -> id of the Folder it lies in. Hashed, and each folder's id
  // read once for the run of entries it holds: a large project has hundreds
  // of thousands of entries.
  std::unordered_map<int, int> folderOf;
  folderOf.reserve(entries->size());
  Node lastParent;
  int lastFolder = 0;
  // An entry may name a file outside the project folder: its item is then
  // an outside item, which nothing changes on disk (model/ProjectItem.h).
  for (const Node& entry : *entries) {
    const std::string id = GetAttributeString(entry, "id", "?");
    // A name may be a path (an outside item), but each of its names must be
    // one a file can have: a line break in it would reach an FTP command.
    std::string slashed = GetValueString(entry, "Name", "");
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (std::string problem = PathLimitProblem(slashed); !problem.empty()) {
      return FailLoad(E_FAIL, "The project cannot be opened: entry " + id + " has a name no file can have. " + problem);
    }
    if (!entry.HasAttribute("id")) continue;
    Node parent = entry.Parent();
    if (parent != lastParent) {
      const bool inFolder = !parent.IsNull() && parent.Name() == "Folder";
      lastFolder = inFolder ? ParseSettingInt(GetAttributeString(parent, "id", "0")) : 0;
      lastParent = std::move(parent);
    }
    if (!folderOf.try_emplace(ParseSettingInt(id), lastFolder).second) {
      return FailLoad(E_FAIL, "The project cannot be opened: two entries have the id " + id + ".");
    }
  }
  // A folder inside itself would be listed without end. The entries of one
  // folder share its way up, so each folder's way is walked once; the entry
  // named is the one of the lowest id whose folder never reaches the top.
  std::unordered_map<int, bool> endless;  // folder id -> its way up loops
  std::optional<int> looping;
  for (const auto& [entryId, folderId] : folderOf) {
    auto known = endless.find(folderId);
    if (known == endless.end()) {
      bool loops = false;
      int folder = folderId;
      for (std::size_t steps = 0; folder != 0; ++steps) {
        auto up = folderOf.find(folder);
        if (up == folderOf.end()) break;
        if (steps > folderOf.size()) {
          loops = true;
          break;
        }
        folder = up->second;
      }
      known = endless.emplace(folderId, loops).first;
    }
    if (known->second && (!looping || entryId < *looping)) looping = entryId;
  }
  if (looping) {
    return FailLoad(E_FAIL, "The project cannot be opened: the folder of entry " + std::to_string(*looping) +
                                " lies inside itself.");
  }
  return S_OK;
}

HRESULT CProjectDocument::Create(const std::string& path, const std::string& projectName) {
  if (IsOpen()) return E_UNEXPECTED;
  ForgetProject();
  loadError_.clear();
  auto fail = [this](HRESULT hr) {
    hold_->Release();
    (void)Reset();
    m_bModified = false;
    ForgetProject();
    return FAILED(hr) ? hr : E_FAIL;
  };
  (void)Reset();
  HRESULT hr = CreateNew(XmlSource(path), kRootName);
  if (hr != S_OK) return fail(hr);
  hold_->Hold(path);
  if (!m_pRoot.SetAttribute(kAppVersion, AppVersion()).ok()) return fail(E_FAIL);
  m_bModified = true;
  // Name, root folder and id counter go to disk in one save: the new file
  // is there whole, or not at all.
  if (FAILED(hr = SetChildString(m_pRoot, kProjectSettings, kProjectName, projectName))) return fail(hr);
  projectName_ = projectName;
  Node folder;
  if (FAILED(hr = AddChild(m_pRoot, NodeType::Element, "Folder", folder))) return fail(hr);
  if (!folder.SetAttribute("id", "0").ok()) return fail(E_FAIL);
  if (FAILED(hr = SetNextEntryId(1))) return fail(hr);
  if (FAILED(hr = Save())) return fail(hr);
  return S_OK;
}

HRESULT CProjectDocument::Close() {
  if (!IsOpen()) {
    ForgetProject();
    return S_OK;
  }
  const bool discard = discardApproved_ && IsModified();
  if (IsModified() && !discard) {
    const HRESULT hr = Save();
    if (FAILED(hr)) return hr;  // still open: the change is not lost
  }
  if (saved_ && !discard) (void)WritePrettyPrinted();
  hold_->Release();
  (void)Reset();
  m_bModified = false;
  ForgetProject();
  return S_OK;
}

HRESULT CProjectDocument::WritePrettyPrinted() {
  // Laid out from the tree as Transformers/PrettyPrint.xsl lays a project
  // out: a large project would otherwise be written out, parsed again and
  // transformed, holding three trees at once.
  const std::string printed = GetDomDocument().IndentedXml();
  if (printed.empty()) return S_FALSE;  // the file stays as last saved, which is complete
  if (WriteFileAtomically(GetPathName(), printed) != 0) return Save();
  return S_OK;
}

BOOL CProjectDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  IProjectExplorer* explorer = AppGetProjectExplorer();
  if (explorer != nullptr && explorer->IsSaving()) return SUCCEEDED(Save()) ? TRUE : FALSE;
  std::string text = "Save changes to " + GetProjectName() + "?";
  switch (GetPrompter().MessageBox(text, "", MB_YESNOCANCEL | MB_ICONEXCLAMATION, 0)) {
    case IDYES:
      // A save that failed was reported; closing now would lose the change.
      return SUCCEEDED(Save()) ? TRUE : FALSE;
    case IDNO: discardApproved_ = true; return TRUE;
    default: return FALSE;
  }
}

HRESULT CProjectDocument::FindIndexed(bool folder, int id, Node& element) {
  if (!IsOpen()) return OLE_E_BLANK;
  const Node document = GetDomDocument().AsNode();
  Node found = folder ? index_->FindFolder(document, id) : index_->FindEntry(document, id);
  if (found.IsNull()) return S_FALSE;
  element = found;
  return S_OK;
}

HRESULT CProjectDocument::FindEntry(int id, Node& entry) { return FindIndexed(false, id, entry); }

HRESULT CProjectDocument::FindFolder(int id, Node& folder) { return FindIndexed(true, id, folder); }

HRESULT CProjectDocument::GetElementId(const Node& element, int& id) {
  if (element.IsNull()) return E_POINTER;
  if (!element.HasAttribute("id")) return S_FALSE;
  id = ParseSettingInt(element.GetAttribute("id"));
  return S_OK;
}

HRESULT CProjectDocument::AddEntry(int folderId, Node& entry, int& newId, DWORD type, const std::string& name) {
  if (!IsEntryName(name)) return E_INVALIDARG;
  Node folder;
  if (const HRESULT found = FindFolder(folderId, folder); found != S_OK) return found;
  newId = AllocateEntryId();
  if (newId == kNoEntryId) return HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS);
  Node created;
  if (const HRESULT added = AddChild(folder, NodeType::Element, "Entry", created); FAILED(added)) return added;
  HRESULT result = created.SetAttribute("id", std::to_string(newId)).ok() ? S_OK : E_FAIL;
  result |= SetValueString(created, "Type", std::to_string(type));
  result |= SetValueString(created, "Name", name);
  entry = created;
  index_->EntryAdded(created, newId);
  return SaveChange(result);
}

HRESULT CProjectDocument::AddFolder(int id) {
  if (!IsOpen()) return OLE_E_BLANK;
  Node folder;
  if (const HRESULT added = AddChild(m_pRoot, NodeType::Element, "Folder", folder); FAILED(added)) return added;
  const bool set = folder.SetAttribute("id", std::to_string(id)).ok();
  if (set) index_->FolderAdded(folder, id);
  return SaveChange(set ? S_OK : E_FAIL);
}

HRESULT CProjectDocument::RemoveElement(const Node& element) {
  if (!Detach(element)) return E_FAIL;
  m_bModified = true;
  return SaveChange(S_OK);
}

HRESULT CProjectDocument::RemoveEntry(int id) {
  Node entry;
  if (const HRESULT found = FindEntry(id, entry); found != S_OK) return found;
  return RemoveElement(entry);
}

HRESULT CProjectDocument::RemoveFolder(int id) {
  Node folder;
  if (const HRESULT found = FindFolder(id, folder); found != S_OK) return found;
  return RemoveElement(folder);
}

HRESULT CProjectDocument::SetEntryName(int id, const std::string& name) {
  if (!IsEntryName(name)) return E_INVALIDARG;
  Node entry;
  if (const HRESULT found = FindEntry(id, entry); found != S_OK) return found;
  return SaveChange(SetValueString(entry, "Name", name));
}

HRESULT CProjectDocument::SetEntryType(int id, DWORD type) {
  Node entry;
  if (const HRESULT found = FindEntry(id, entry); found != S_OK) return found;
  return SaveChange(SetValueString(entry, "Type", std::to_string(type)));
}

HRESULT CProjectDocument::SetEntryLinkedPath(int id, const std::string& linkedPath) {
  // A source may lie anywhere: it is only ever read.
  if (linkedPath.empty() || linkedPath.find('\0') != std::string::npos) return E_INVALIDARG;
  Node entry;
  if (const HRESULT found = FindEntry(id, entry); found != S_OK) return found;
  // The file keeps its own form, '\' between the names of a relative path.
  std::string stored = linkedPath;
  if (!IsAbsolutePath(stored)) ToBackslashes(stored);
  return SaveChange(SetValueString(entry, "LinkedPath", stored));
}

HRESULT CProjectDocument::ClearEntryLinkedPath(int id) {
  Node entry;
  if (const HRESULT found = FindEntry(id, entry); found != S_OK) return found;
  const tellmar::Result<Node> linked = entry.SelectSingleNode("LinkedPath");
  if (!linked.ok() || linked.value().IsNull()) return S_OK;
  return SaveChange(Detach(linked.value()) ? S_OK : E_FAIL);
}

HRESULT CProjectDocument::SetDevicePlatform(const Node& element, const std::string& platformId) {
  if (element.IsNull()) return E_FAIL;
  return SaveChange(SetChildString(element, "DeviceInfo", "PlatformID", platformId));
}

BOOL CProjectDocument::SetDevicePublishingInfo(const CPublishingInfo& info, const Node& element) {
  const BOOL written = info.Save(*this, element);
  m_bModified = true;
  (void)SaveChange(S_OK);
  return written;
}

bool CProjectDocument::HasEntries(int folderId) {
  Node folder;
  if (!IsOpen() || FindFolder(folderId, folder) != S_OK) return false;
  auto entry = folder.SelectSingleNode("Entry");
  return entry.ok() && !entry->IsNull();
}

std::vector<CProjectItem*> CProjectDocument::MakeEntryItems(int folderId, const std::string& parentPath,
                                                            IProjectItemFactory& factory) {
  std::vector<CProjectItem*> items;
  Node folder;
  if (!IsOpen() || FindFolder(folderId, folder) != S_OK) return items;
  auto entries = folder.SelectNodes("Entry");
  if (!entries.ok()) return items;
  for (const Node& entry : *entries) {
    if (CProjectItem* item = factory.CreateItem(*this, entry, parentPath)) items.push_back(item);
  }
  return items;
}

int CProjectDocument::FindFirstEntry(int folderId, CProjectItem*& item, const std::string& parentPath) {
  EndEntryEnumeration();
  item = nullptr;
  if (!IsOpen()) return 1;
  // The folder by the index, then its own children: a query from the top
  // for each folder would fill a project of many folders in quadratic time.
  Node folder;
  if (FindFolder(folderId, folder) != S_OK) return 1;
  auto entries = folder.SelectNodes("Entry");
  if (!entries.ok()) return 1;
  enumeration_ = std::move(*entries);
  return FindNextEntry(item, parentPath);
}

int CProjectDocument::FindNextEntry(CProjectItem*& item, const std::string& parentPath) {
  item = nullptr;
  while (itemFactory_ != nullptr && enumerated_ < enumeration_.size()) {
    // An entry of a kind the program does not know hides nothing after it.
    item = itemFactory_->CreateItem(*this, enumeration_[enumerated_++], parentPath);
    if (item != nullptr) return 0;
  }
  return 1;
}

void CProjectDocument::EndEntryEnumeration() {
  enumeration_.clear();
  enumerated_ = 0;
}

int CProjectDocument::GetNextEntryId() { return GetChildInt(m_pRoot, kProjectSettings, kNextEntryId, -1); }

HRESULT CProjectDocument::SetNextEntryId(int value) {
  return SetChildInt(m_pRoot, kProjectSettings, kNextEntryId, value);
}

int CProjectDocument::AllocateEntryId() {
  // In 64 bits: the largest id may be the largest int, and the next one then
  // does not exist.
  std::int64_t largest = 0;  // the root folder's
  if (auto ids = GetDomDocument().AsNode().SelectNodes("//Entry/@id | /Project/Folder/@id"); ids.ok()) {
    for (const Node& id : *ids) largest = std::max<std::int64_t>(largest, ParseSettingInt(id.Value()));
  }
  // A missing NextEntryID would give -1 and then 0, the root folder's id; a
  // stale one an id in use. Either would tie two entries to one folder.
  std::int64_t next = GetNextEntryId();
  if (next <= largest) next = largest + 1;
  if (next > std::numeric_limits<int>::max()) return kNoEntryId;
  // The counter may pass the last id: then no further id is handed out.
  (void)SetChildString(m_pRoot, kProjectSettings, kNextEntryId, std::to_string(next + 1));
  return static_cast<int>(next);
}

BOOL CProjectDocument::SetPublishingInfo(const CPublishingInfo& info) {
  Node settings = ProjectSettingsElement();
  if (settings.IsNull()) return FALSE;
  publishingInfo_ = info;
  const BOOL written = publishingInfo_.Save(*this, settings);
  m_bModified = true;
  (void)SaveChange(S_OK);
  return written;
}

BOOL CProjectDocument::SetProjectName(const std::string& name) {
  if (!IsOpen()) return FALSE;
  if (FAILED(SetChildString(m_pRoot, kProjectSettings, kProjectName, name))) return FALSE;
  projectName_ = name;
  (void)SaveChange(S_OK);
  return TRUE;
}

CPublishingInfo& CProjectDocument::GetPublishingInfo() {
  const std::string login = publishingInfo_.GetPasswordValueName();
  // Read over the defaults, never over what was there: a value the file
  // lacks must not come from another project or an earlier state.
  publishingInfo_.ResetSettings();
  if (Node settings = ProjectSettingsElement(); !settings.IsNull()) publishingInfo_.Load(*this, settings);
  if (publishingInfo_.GetPasswordValueName() != login) publishingInfo_.ForgetPassword();
  return publishingInfo_;
}

std::string CProjectDocument::GetProjectName() {
  projectName_ = IsOpen() ? GetChildString(m_pRoot, kProjectSettings, kProjectName, "") : std::string();
  return projectName_;
}

std::string CProjectDocument::GetAppVersion() {
  return IsOpen() ? GetAttributeString(m_pRoot, kAppVersion, "") : std::string();
}
