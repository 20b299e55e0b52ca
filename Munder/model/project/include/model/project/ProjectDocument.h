// The open project file (.zpj): its entries, folders and settings, saved as they change.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/HResult.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectSettings.h"
#include "model/support/XmlSettingsDocument.h"

class CProjectDocument;
class CProjectEntryIndex;
class CProjectItem;
class CProjectFileHold;

/// Makes the project item of an entry while the project's folders are listed
/// (the project items' factory implements it).
class IProjectItemFactory {
 public:
  virtual ~IProjectItemFactory() = default;
  /// A new item for the Entry element `entry`, whose folder's full path is
  /// `parentPath`, owned by the caller; nullptr for an entry of no kind the
  /// program knows (its Type has none of the bits 0x1, 0x10 and 0x20).
  virtual CProjectItem* CreateItem(CProjectDocument& project, const tellmar::xml::Node& entry,
                                   const std::string& parentPath) = 0;
};

/// The one open project. A project is an XML file: the root element
/// "Project" (attribute AppVersion), one "ProjectSettings" (ProjectName,
/// NextEntryID, PublishInfo, SimulatorInfo), and flat "Folder" elements (the
/// root folder has id 0; a container entry's folder has the entry's id) that
/// hold "Entry" elements (attribute id; children Type, Name, LinkedPath,
/// DeviceInfo/PlatformID, PublishInfo).
///
/// Every change is written to the file at once, unformatted, by writing a
/// temporary file and renaming it over the project file; a project that was
/// saved while open is written once more, pretty-printed, when it closes.
/// While a project is open its file is held open, with a shared lock that
/// tells other programs it is in use (Linux cannot keep them from deleting or
/// renaming it).
///
/// An entry's Name may be an absolute path or climb out of the project folder,
/// and its LinkedPath may name a source anywhere: such projects load, and
/// their items outside the project folder are never changed on disk
/// (model/ProjectItem.h). The program itself adds and renames entries only
/// with single names (AddEntry and SetEntryName refuse others). A failed save
/// is reported and never followed by a close that loses the change.
///
/// Empty (no project) after construction and after Close; open after a
/// successful Create or Load. Used by the user-interface thread.
class CProjectDocument : public CXmlSettingsDocument, public IProjectSettings {
 public:
  CProjectDocument();
  ~CProjectDocument() override;

  /// Writes the project to its file (atomically). On success the project
  /// counts as saved and its file is held again (the save made a new file);
  /// on failure "Error saving project file - %s" is shown (with a hint when
  /// the file is read-only) and the project stays modified.
  HRESULT Save() override;

  /// Opens the project file `path` (without validation) and holds it; sets
  /// the environment variable "ProjectName" to the project's name. Any result
  /// but S_OK leaves no project open, and GetLoadErrorText says why: the file
  /// is missing or unreadable, it does not parse (the parser's text and
  /// line), it is not a project file, an entry has a name no file can have,
  /// two entries or two folders share an id, or its folders lie inside each
  /// other. A project must be closed first (E_UNEXPECTED otherwise).
  virtual HRESULT Load(const std::string& path);
  /// Opens the project file `path` as Load does, but beside the open
  /// project, and takes it in only once `closeOpen` has closed that one
  /// (returned TRUE); with no project open `closeOpen` is not called. A file
  /// that does not load leaves the open project as it was (the failure and
  /// GetLoadErrorText as Load gives them), and so does a `closeOpen` that
  /// keeps it (S_FALSE).
  HRESULT LoadInPlaceOf(const std::string& path, const std::function<BOOL()>& closeOpen);
  /// Closes the project; S_OK when none is open. When the project holds a
  /// change not yet on disk it is saved first, and when that fails the
  /// project stays open and the failure is returned (unless the user chose
  /// No in SaveModified). A project saved while open is then rewritten
  /// pretty-printed, from its tree, as Transformers/PrettyPrint.xsl of the
  /// install folder lays a project out (xml::Document::IndentedXml); when
  /// that write fails the plain text is saved again, and the file keeps its
  /// last saved content in any case. Then the file is let go and every cache
  /// emptied.
  virtual HRESULT Close();
  /// A new project file at `path` named `projectName`: AppVersion, the
  /// project settings with the name, the root folder (id 0) and NextEntryID 1
  /// (written by the next save). The file exists once this returns S_OK.
  /// Any failure leaves no project open.
  virtual HRESULT Create(const std::string& path, const std::string& projectName);
  /// For the close and exit paths: TRUE when nothing needs saving, or while
  /// the Project Explorer's Save All runs and the save succeeds; otherwise
  /// asks "Save changes to %1?" (Yes, No, Cancel): Yes saves and gives TRUE
  /// only when that worked, No gives TRUE (the change is then given up at
  /// Close), Cancel gives FALSE.
  virtual BOOL SaveModified();

  /// Appends an Entry with the next id, `type` and `name` to the folder
  /// `folderId` and saves. `newId` receives the id even when a later step
  /// fails. S_FALSE (nothing added) when no folder has that id;
  /// E_INVALIDARG (nothing added) for a name that is not a single name or
  /// that no file can have (FileNameLimitProblem);
  /// HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS) (nothing added) when every id
  /// up to the largest int is taken.
  virtual HRESULT AddEntry(int folderId, tellmar::xml::Node& entry, int& newId, DWORD type, const std::string& name);
  /// Appends Folder `id` as the last child of Project and saves.
  virtual HRESULT AddFolder(int id);
  /// Removes that one element and saves; a container's Folder goes only with
  /// its own RemoveFolder. S_FALSE when there is none.
  virtual HRESULT RemoveEntry(int id);
  virtual HRESULT RemoveFolder(int id);
  /// The Entry with that id / the Folder with that id; S_FALSE when none.
  virtual HRESULT FindEntry(int id, tellmar::xml::Node& entry);
  virtual HRESULT FindFolder(int id, tellmar::xml::Node& folder);
  /// The element's id attribute read as an integer (leading digits; 0 when
  /// it does not begin with a number); S_FALSE with `id` untouched when the
  /// attribute is missing.
  virtual HRESULT GetElementId(const tellmar::xml::Node& element, int& id);
  /// Set the entry's Name, Type (decimal) or LinkedPath (created when
  /// missing) and save. The find's result when there is no such entry;
  /// E_INVALIDARG for a name that is not a single name or that no file can
  /// have, or an empty linked path (a relative one is stored with '\'
  /// between its names).
  virtual HRESULT SetEntryName(int id, const std::string& name);
  virtual HRESULT SetEntryType(int id, DWORD type);
  virtual HRESULT SetEntryLinkedPath(int id, const std::string& linkedPath);
  /// Takes the entry's LinkedPath away (a detached entry links nowhere) and
  /// saves; S_OK also when it had none.
  virtual HRESULT ClearEntryLinkedPath(int id);
  /// Sets DeviceInfo/PlatformID under the node's element and saves; E_FAIL
  /// for a null element.
  virtual HRESULT SetDevicePlatform(const tellmar::xml::Node& element, const std::string& platformId);
  /// Writes `info` as the PublishInfo of the node's element and saves; the
  /// result of the write.
  virtual BOOL SetDevicePublishingInfo(const CPublishingInfo& info, const tellmar::xml::Node& element);

  /// Whether folder `folderId` holds any entry, making no item.
  bool HasEntries(int folderId);
  /// The items `factory` makes for the entries of folder `folderId` (under
  /// `parentPath`), the caller's to own; entries it makes none for are
  /// passed over. The listing below does not change meanwhile.
  std::vector<CProjectItem*> MakeEntryItems(int folderId, const std::string& parentPath, IProjectItemFactory& factory);
  /// Lists the entries of folder `folderId` one at a time: the first item
  /// (made by the item factory, under `parentPath`) into `item`; 0 when one
  /// was made, nonzero at the end of the list. Entries the factory makes no
  /// item for are passed over.
  int FindFirstEntry(int folderId, CProjectItem*& item, const std::string& parentPath);
  int FindNextEntry(CProjectItem*& item, const std::string& parentPath);
  void EndEntryEnumeration();
  /// The factory that FindFirstEntry and FindNextEntry use (the caller's).
  void SetItemFactory(IProjectItemFactory* factory) { itemFactory_ = factory; }
  IProjectItemFactory* GetItemFactory() const { return itemFactory_; }

  /// The next entry id, and NextEntryID moved past it (written by the next
  /// save). A missing or stale NextEntryID never hands out an id in use: the
  /// id is at least one more than the largest id of the file. kNoEntryId
  /// when that would pass the largest int.
  int AllocateEntryId();
  static constexpr int kNoEntryId = 0;
  /// ProjectSettings/NextEntryID (-1 when missing) / its new value (marks the
  /// project modified; written by the next save).
  int GetNextEntryId();
  HRESULT SetNextEntryId(int value);

  // IProjectSettings
  BOOL SetPublishingInfo(const CPublishingInfo& info) override;
  BOOL SetProjectName(const std::string& name) override;
  CPublishingInfo& GetPublishingInfo() override;
  std::string GetProjectName() override;
  std::string GetAppVersion() override;
  const CSimulatorLayoutList& ReadSimulatorLayout() override;
  BOOL WriteSimulatorLayout(const CSimulatorLayoutList& layout) override;

  /// True while a project is open.
  bool IsOpen() const { return IsRootLoaded(); }
  /// The project file's path; empty when no project is open.
  std::string GetPathName() const;
  /// True while the project file is held open.
  bool IsFileHeld() const;
  /// Why the last Load failed; empty after a successful one.
  const std::string& GetLoadErrorText() const { return loadError_; }

 private:
  // A project is loaded and created only with its own checks.
  using CXmlSettingsDocument::Create;
  using CXmlSettingsDocument::Load;

  HRESULT FailLoad(HRESULT result, std::string reason);
  /// Exchanges everything of the open project with `other`'s (the item
  /// factory stays).
  void SwapProject(CProjectDocument& other) noexcept;
  HRESULT CheckEntries();
  HRESULT SaveChange(HRESULT changed);
  HRESULT RemoveElement(const tellmar::xml::Node& element);
  HRESULT FindIndexed(bool folder, int id, tellmar::xml::Node& element);
  HRESULT WritePrettyPrinted();
  void ForgetProject();
  tellmar::xml::Node ProjectSettingsElement();

  std::unique_ptr<CProjectFileHold> hold_;
  // Entries and folders by id (looked up without walking the file).
  std::unique_ptr<CProjectEntryIndex> index_;
  IProjectItemFactory* itemFactory_ = nullptr;
  bool saved_ = false;
  bool discardApproved_ = false;
  std::string loadError_;
  CPublishingInfo publishingInfo_;
  CSimulatorLayoutList simulatorLayout_;
  std::string projectName_;
  std::vector<tellmar::xml::Node> enumeration_;
  std::size_t enumerated_ = 0;
};
