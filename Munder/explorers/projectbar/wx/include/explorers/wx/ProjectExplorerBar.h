// The Project Explorer bar: the project's tree, its context menus and the project commands on its items.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "explorers/ExplorerCommands.h"
#include "explorers/ProjectCommands.h"
#include "model/project/ProjectExplorer.h"
#include "model/project/ProjectItemFactory.h"
#include "model/project/ProjectTree.h"
#include "ui/wx/BaseControlBar.h"

class CCatalogue;
class CProjectDocument;
class CPublishingInfo;
class CProjectTreeCtrl;
class IProjectSettings;
class wxTreeEvent;
class wxMenu;
class wxMouseEvent;

/// What the program around the bar does for it. Each may stay empty: the
/// bar then leaves that step out.
struct ProjectExplorerHooks {
  /// Opens the page at the path in a page window (or activates the window
  /// that has it); the page document, or nullptr.
  std::function<CMunderDoc*(const std::string& path)> openPage;
  /// Before publishing, with Shift held or not: deals with modified pages
  /// (the save question, or saving without it); false when the user cancelled.
  std::function<bool(bool shift)> prepareToPublish;
  /// Runs the publishing engine over the tree.
  std::function<void(IProjectTree* tree, bool selection, bool shift)> runPublish;
  /// Saves the project and every modified page; the application's result.
  std::function<bool()> saveAll;
  /// The project properties sheet over the project's settings from the
  /// page `startPage` (0 General, 1 Publishing); the device-node form when
  /// `node` is given (that record is edited). True on OK, with the
  /// project's settings (or `node`) holding the results.
  std::function<bool(IProjectSettings& settings, int startPage, CPublishingInfo* node)> properties;
  /// Asked before a page of the all-devices node is renamed to an extension
  /// other than ".all"; false edits the name again. Empty: nothing is asked.
  std::function<bool()> confirmExtension;
  /// Shows the context menu at the point (the tree's client coordinates)
  /// and returns the chosen menu id, or wxID_NONE. Empty: the tree's own
  /// popup menu.
  std::function<int(wxMenu& menu, const wxPoint& point)> popupMenu;
};

/// The main frame's docking bar "Project Explorer" (control id 32786). It
/// shows the open project in its Project tree, offers the project commands
/// by the kind of the selected item and answers the model's questions
/// about the selection, finding in the project and publishing.
class CProjectExplorerBar : public CBaseControlBar, public IProjectExplorer, public IProjectTree {
 public:
  static constexpr UINT kBarId = 32786;
  enum : int { kProjectTreeId = 1002 };

  CProjectExplorerBar(CCatalogue* catalogue, ProjectExplorerHooks hooks);
  ~CProjectExplorerBar() override;

  /// Creates the bar with its caption, docked as `style` says.
  BOOL Create(wxWindow* parent, DWORD style);

  /// Shows `project` (whose settings are `settings`): the tree is filled
  /// whole, counted, and its root opened.
  void ShowProject(CProjectDocument& project, IProjectSettings& settings, const std::string& projectName,
                   const std::string& projectFolder);
  /// Lets the project go: the tree and its items are destroyed.
  void CloseProject();
  bool IsProjectShown() const { return projectShown_; }

  /// The explorer's command enabling and running (the frame routes them here).
  bool IsCommandEnabled(UINT id);
  /// FALSE when the command is not the explorer's or did not run.
  BOOL RunCommand(UINT id);
  /// The state the enabling looks at.
  tellmar::ExplorerSelection SelectionState();

  /// Shows the context menu of the item at `point` (tree client coordinates;
  /// an item hit there becomes the selection). The menu's lines, for tests
  /// (which pass `show` false so that no menu loop runs).
  std::vector<tellmar::MenuLine> ContextMenu(const wxPoint& point, bool show = true);

  CProjectTreeCtrl* GetProjectTree() const { return tree_; }
  ProjectExplorerHooks& GetHooks() { return hooks_; }
  /// Sets the commands' dialogs (tests script them); the wx ones otherwise.
  void SetCommandDialogs(tellmar::IProjectCommandDialogs* dialogs) { dialogs_ = dialogs; }
  /// Sets the page windows the commands close and reload (not owned); the
  /// page documents alone otherwise.
  void SetPageWindows(tellmar::IPageWindows* windows) { pageWindows_ = windows; }

  /// Saves the project and every modified page without questions.
  bool SaveAll();
  /// A device node made from the catalogue's template of that display name,
  /// named exactly so; its folder's full path, or empty when there is no
  /// such template or it failed.
  std::string CreateDeviceNodeNamed(const std::string& templateName);
  /// A page named `name` made in the folder at `folderPath` from the page
  /// template of its device node's platform (a free name when that one is
  /// taken: no file is replaced) and opened; its document, or null.
  CMunderDoc* NewPageIn(const std::string& folderPath, const std::string& name);
  /// Adds the file at `source` to the project in the folder at `folderPath`
  /// (as the Add Files command does: the replace question when a file of
  /// its name is there, a free name on No). The added file's full path, or
  /// empty when the folder has no item or the file was not added.
  std::string AddFileToFolder(const std::string& folderPath, const std::string& source);
  /// Whether the root has a device node other than the all-devices node.
  bool HasPublishableDeviceNodes();

  // IProjectExplorer
  bool IsSaving() override { return saving_; }
  void Publish(bool selection) override;
  void ShowProjectProperties(int startPage) override;
  std::string GetSelectedDeviceNodeName(bool withoutExtension) override;
  BOOL FindInProject(std::vector<std::unique_ptr<CFindResult>>& results, const CSearchRequest& request) override;

  // IProjectTree
  CProjectItem* GetOpeningItem() override { return opening_; }
  CMunderDoc* OpenItem(CProjectItem* item) override;
  CMunderDoc* OpenFile(const std::string& path) override;
  CProjectItem* FindItem(const std::string& path) override;
  CProjectItem* GetAllDevicesNode() override;

 private:
  tellmar::CommandContext Context();
  void OnTreeMenu(wxTreeEvent& event);
  void OnTreeRightDown(wxMouseEvent& event);
  void OnProperties();
  void OpenSelected();
  /// The page of `item`, whose file is gone, made again from its platform's
  /// template when the user agrees: the new item in its place, or nullptr.
  CProjectItem* RecreateMissing(CProjectItem* item);

  CCatalogue* catalogue_;
  ProjectExplorerHooks hooks_;
  CProjectTreeCtrl* tree_ = nullptr;
  IProjectSettings* settings_ = nullptr;
  CProjectDocument* project_ = nullptr;
  CProjectItemFactory factory_;
  bool projectShown_ = false;
  bool saving_ = false;
  CProjectItem* opening_ = nullptr;
  std::unique_ptr<tellmar::IProjectCommandDialogs> wxDialogs_;
  tellmar::IProjectCommandDialogs* dialogs_ = nullptr;
  tellmar::DocumentPageWindows documentWindows_;
  tellmar::IPageWindows* pageWindows_ = nullptr;
};

/// The tree control of the project tree service when the Project Explorer bar
/// provides it (a project is shown), else null: the dialogs that pick items
/// show the explorer's tree.
CProjectTreeCtrl* ProjectTreeControlOf(IProjectTree* service);
