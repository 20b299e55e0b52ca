// The Project Explorer bar: the project's tree, its context menus and the project commands on its items.
#include "explorers/wx/ProjectExplorerBar.h"

#include <filesystem>

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "explorers/ProjectFind.h"
#include "explorers/TreeWalk.h"
#include "explorers/wx/ProjectTreeCtrl.h"
#include "explorers/wx/WxCommandDialogs.h"
#include "model/catalogue/Catalogue.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectSettings.h"
#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"
#include "model/text/ScriptLibrary.h"
#include "ui/Prompter.h"

using namespace tellmar;

namespace {

// The popup menu's own ids; the bar runs the command behind each.
constexpr int kFirstMenuId = wxID_HIGHEST + 1;

}  // namespace

// Only the two arguments are stored here. No window exists until Create, and no tree until
// ShowProject, so methods that reach into the tree test tree_ first.
CProjectExplorerBar::CProjectExplorerBar(CCatalogue* catalogue, ProjectExplorerHooks hooks)
    : CBaseControlBar(TRUE, FALSE, TRUE), catalogue_(catalogue), hooks_(std::move(hooks)) {}

CProjectExplorerBar::~CProjectExplorerBar() = default;

BOOL CProjectExplorerBar::Create(wxWindow* parent, DWORD style) {
  if (!CBaseControlBar::Create("Project Explorer", parent, kBarId, style)) return FALSE;
  // Without a catalogue no wx dialogs are made. Unless SetCommandDialogs supplies some, dialogs_
  // then stays null and RunCommand refuses every command.
  if (catalogue_ != nullptr) wxDialogs_ = std::make_unique<WxCommandDialogs>(this, *catalogue_);
  // Dialogs set before Create win over the wx ones.
  if (dialogs_ == nullptr) dialogs_ = wxDialogs_.get();
  SetSizer(new wxBoxSizer(wxVERTICAL));
  return TRUE;
}

// Both project and settings are kept as plain pointers until CloseProject, so they must outlive
// the time they are shown.
void CProjectExplorerBar::ShowProject(CProjectDocument& project, IProjectSettings& settings,
                                      const std::string& projectName, const std::string& projectFolder) {
  // Has to come before the assignments below: it clears settings_ and project_ and destroys the
  // tree of the project shown before.
  CloseProject();
  settings_ = &settings;
  project_ = &project;
  // Set before the tree is made and filled, so that the project already has the bar's factory when
  // Reset runs.
  project.SetItemFactory(&factory_);
  RenameHooks renames = CommandRenameHooks(&settings, [this] { return Context(); });
  // Looked up at each rename: the program (or a test) may set it later.
  renames.confirmExtension = [this] { return !hooks_.confirmExtension || hooks_.confirmExtension(); };
  tree_ = new CProjectTreeCtrl(this, kProjectTreeId, project, std::move(renames));
  tree_->onOpen = [this](TreeItem) { OpenSelected(); };
  // The menu key still comes as an item menu; a right click is taken here
  // because the tree reports none on empty space, where the menu is the
  // selection's.
  tree_->Bind(wxEVT_TREE_ITEM_MENU, &CProjectExplorerBar::OnTreeMenu, this);
  tree_->Bind(wxEVT_RIGHT_DOWN, &CProjectExplorerBar::OnTreeRightDown, this);
  GetSizer()->Add(tree_, 1, wxEXPAND | wxALL, 5);
  Layout();

  ProjectItemTree& items = tree_->Items();
  {
    // Holds back repainting while the tree fills and opens its root; the end of this block lets
    // the tree paint again.
    wxWindowUpdateLocker frozen(tree_);
    // The first level only: a folder fills when it is opened or a walk
    // (finding, publishing, a command) first reaches into it.
    items.Reset(projectName, projectFolder);
    if (const TreeItem root = items.Tree().GetRootItem()) {
      items.Tree().Expand(root);
      items.Tree().SelectItem(root);
    }
  }
  // Set last. While the tree is still being filled, IsCommandEnabled, ContextMenu and Publish all
  // refuse, so an event raised by the expanding or selecting above cannot start a command.
  projectShown_ = true;
}

// May be called with nothing shown, as ShowProject does the first time: each pointer is tested
// before use.
void CProjectExplorerBar::CloseProject() {
  projectShown_ = false;
  settings_ = nullptr;
  // The factory is a member of this bar, so the project must not keep pointing to it once it is
  // let go. The project itself must still be alive at this call.
  if (project_ != nullptr) project_->SetItemFactory(nullptr);
  project_ = nullptr;
  if (tree_ != nullptr) {
    // Detach only takes the tree out of the layout; the window is deleted by Destroy.
    GetSizer()->Detach(tree_);
    tree_->Destroy();  // destroys the project items with their tree items
    tree_ = nullptr;
  }
}

// Needs both tree_ and dialogs_ to be non-null, since it dereferences them without a test. It is
// built anew for each command or rename, so page windows or dialogs set in the meantime count from
// the next one.
CommandContext CProjectExplorerBar::Context() {
  IPageWindows& windows = pageWindows_ != nullptr ? *pageWindows_ : documentWindows_;
  // Tests tree_ again when it is called, not when the context is built, and ignores item 0, the
  // value for "no item".
  return CommandContext{tree_->Items(), *dialogs_, windows, [this](TreeItem item) {
                          if (tree_ != nullptr && item != 0) tree_->EditLabel(CBaseTreeCtrl::Id(item));
                        }};
}

ExplorerSelection CProjectExplorerBar::SelectionState() {
  ExplorerSelection state;
  state.projectShown = projectShown_;
  if (tree_ == nullptr) return state;
  const IItemTree& tree = tree_->Tree();
  const TreeItem selection = tree.GetSelection();
  // hasSelection and hasItem can differ: a tree item may carry no project item. OnProperties takes
  // that case to mean the project itself.
  state.hasSelection = selection != 0;
  if (const CProjectItem* item = selection != 0 ? tree.GetItemData(selection) : nullptr) {
    state.hasItem = true;
    state.type = item->GetType();
  }
  // Asked at every idle moment: each answer stops at the first item found.
  state.hasDataItems = HasDataItem(tree, 0);
  // The test for 0 matters: passed on, 0 would ask about the whole tree, as the line above does,
  // and not about an empty selection.
  state.selectionHasData = selection != 0 && HasDataItem(tree, selection);
  return state;
}

bool CProjectExplorerBar::IsCommandEnabled(UINT id) {
  if (!projectShown_ || tree_ == nullptr) return false;
  // kNew is judged as kNewPage because RunCommand carries out both the same way.
  if (id == explorer_cmd::kNew) return IsExplorerCommandEnabled(explorer_cmd::kNewPage, SelectionState());
  // These two act on the project as a whole, so the selection has no say.
  if (id == explorer_cmd::kProjectProperties || id == explorer_cmd::kSaveAll) return true;
  return IsExplorerCommandEnabled(id, SelectionState());
}

// TRUE means that the command was started, not that it succeeded: the commands' own results are
// dropped. Enabling is checked here again because ContextMenu posts its command for later, when
// the project may be closed or the selection changed.
BOOL CProjectExplorerBar::RunCommand(UINT id) {
  if (!IsCommandEnabled(id) || dialogs_ == nullptr) return FALSE;
  using namespace explorer_cmd;
  // Publishing lends the project a factory of its own for a while.
  project_->SetItemFactory(&factory_);
  CommandContext context = Context();
  switch (id) {
    case kAddFiles: (void)AddFiles(context); break;
    case kNew:
    case kNewPage: (void)NewPage(context); break;
    case kNewFolder: (void)NewFolder(context); break;
    case kNewDeviceNode:
    case kNewDeviceNodeMenu: (void)AddDeviceNodes(context, false); break;
    case kOpen: OpenSelected(); break;
    case kRename:
      // This only opens the label for editing. What happens to the new name is up to the rename
      // hooks handed to the tree in ShowProject.
      if (const wxTreeItemId selection = tree_->GetSelection(); selection.IsOk()) tree_->EditLabel(selection);
      break;
    case kCopy: (void)CopyItem(context); break;
    case kDelete: (void)DeleteSelection(context); break;
    case kProperties: OnProperties(); break;
    case kDetach: Detach(context); break;
    case kPublish: Publish(false); break;
    case kPublishSelection: Publish(true); break;
    case kProjectProperties: ShowProjectProperties(0); break;
    case kSaveAll: (void)SaveAll(); break;
    default: return FALSE;
  }
  return TRUE;
}

// The selection changes even when show is false; only the focus, the menu and the command are left
// out then.
std::vector<MenuLine> CProjectExplorerBar::ContextMenu(const wxPoint& point, bool show) {
  if (!projectShown_ || tree_ == nullptr || !tree_->Tree().GetRootItem()) return {};
  int flags = 0;
  const wxTreeItemId hit = tree_->HitTest(point, flags);
  // Only a hit on the icon, label or state icon moves the selection. A click elsewhere, such as to
  // the right of a label, keeps it, and the menu is built for the item already selected.
  if (hit.IsOk() &&
      (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON)) != 0) {
    tree_->SelectItem(hit);
  }
  const ExplorerSelection state = SelectionState();
  std::vector<MenuLine> lines = ContextMenuFor(state.hasItem, state.type);
  if (!show) return lines;
  TakeFocus();
  tree_->SetFocus();
  wxMenu menu;
  // Menu ids are kFirstMenuId plus the index in lines, and separators use up an index too. With
  // lines {Open, separator, Delete} the ids are first+0 and first+2, and choosing first+2 leads
  // back to lines[2]. Numbering only the real entries would break that way back.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].id == 0) {
      menu.AppendSeparator();
    } else {
      wxMenuItem* item = menu.Append(kFirstMenuId + static_cast<int>(i), wxString::FromUTF8(lines[i].text));
      item->Enable(IsCommandEnabled(lines[i].id));
    }
  }
  const int chosen =
      hooks_.popupMenu ? hooks_.popupMenu(menu, point) : tree_->GetPopupMenuSelectionFromUser(menu, point);
  // Closing the menu without a choice gives wxID_NONE, which is negative and so falls outside this
  // range.
  if (chosen >= kFirstMenuId && chosen < kFirstMenuId + static_cast<int>(lines.size())) {
    const UINT command = lines[static_cast<size_t>(chosen - kFirstMenuId)].id;
    // After the menu loop has ended: a command may run a dialog of its own.
    CallAfter([this, command] { (void)RunCommand(command); });
  }
  return lines;
}

void CProjectExplorerBar::OnTreeMenu(wxTreeEvent& event) {
  wxPoint point = event.GetPoint();
  if (point == wxDefaultPosition) point = wxPoint(0, 0);
  (void)ContextMenu(point, true);
}

void CProjectExplorerBar::OnTreeRightDown(wxMouseEvent& event) {
  // Not skipped: the tree would otherwise raise a second menu for an item.
  (void)ContextMenu(event.GetPosition(), true);
}

void CProjectExplorerBar::OpenSelected() {
  if (tree_ == nullptr) return;
  const TreeItem selection = tree_->Tree().GetSelection();
  CProjectItem* item = selection != 0 ? tree_->Tree().GetItemData(selection) : nullptr;
  // Folders, device nodes and the root are passed over quietly unless their type has the file bit;
  // this is also what the tree's onOpen ends in.
  if (item != nullptr && (item->GetType() & kTypeFile) != 0) (void)OpenItem(item);
}

CProjectItem* CProjectExplorerBar::RecreateMissing(CProjectItem* item) {
  if (tree_ == nullptr || dialogs_ == nullptr) return nullptr;
  IItemTree& tree = tree_->Tree();
  const TreeItem h = tellmar::FindItem(tree, item->GetFullPath(), 0, true);
  // The path must lead back to this very item. The deletion below works by tree position, so a
  // different entry with the same path would otherwise be removed.
  if (h == 0 || tree.GetItemData(h) != item) return nullptr;
  // Only a page can be made again, from its platform's template.
  if ((item->GetType() & kTypePage) == 0) {
    GetPrompter().MessageBox("This file no longer exists.  Please re-import, re-create, or delete it.", "",
                             MB_OK | MB_ICONEXCLAMATION, 0);
    return nullptr;
  }
  if (GetPrompter().MessageBox("This file no longer exists. Would you like to re-create it?", "",
                               MB_YESNO | MB_ICONQUESTION, 0) != IDYES) {
    return nullptr;
  }
  // Name and parent are taken before DeleteItems, which removes the entry they are read from.
  // After that the caller's item pointer must not be used; OpenItem replaces its own with the
  // returned one.
  const std::string name = item->GetName();
  const TreeItem parent = tree.GetParentItem(h);
  CommandContext context = Context();
  // The entry leaves the project (nothing on disk is touched) and a new page
  // of its name takes its place; OpenItem offers the name for editing.
  if (!DeleteItems(context, h, false, false)) return nullptr;
  const TreeItem page = NewPageFromTemplate(context, parent, &name, false);
  return page != 0 ? tree.GetItemData(page) : nullptr;
}

CMunderDoc* CProjectExplorerBar::OpenItem(CProjectItem* item) {
  if (item == nullptr || (item->GetType() & kTypeFile) == 0 || !hooks_.openPage) return nullptr;
  std::error_code error;
  // Linked items are not checked for a file and go straight to openPage. The error_code form keeps
  // a file system error from throwing here.
  const bool missing = (item->GetType() & kTypeLinked) == 0 && !std::filesystem::exists(item->GetFullPath(), error);
  if (missing) {
    item = RecreateMissing(item);
    if (item == nullptr) return nullptr;
  }
  // The page document takes the entry being opened as its own.
  opening_ = item;
  // GetOpeningItem returns the item only during this call, so the page document has to fetch it
  // before openPage returns.
  CMunderDoc* document = hooks_.openPage(item->GetFullPath());
  opening_ = nullptr;
  // A page made again offers its name for editing, as every new page does:
  // once its window is open, which would otherwise end the editing at once
  // by taking the focus (the label's field then keeps it).
  if (missing && tree_ != nullptr) {
    // The entry is looked up again by path because RecreateMissing returns only the project item,
    // while editing needs its place in the tree.
    if (const TreeItem h = tellmar::FindItem(tree_->Tree(), item->GetFullPath(), 0, true)) {
      tree_->EditLabel(CBaseTreeCtrl::Id(h));
    }
  }
  return document;
}

CMunderDoc* CProjectExplorerBar::OpenFile(const std::string& path) {
  // Only files that are in the project tree can be opened this way; for other paths the result is
  // null and nothing is opened.
  CProjectItem* item = FindItem(path);
  return item != nullptr ? OpenItem(item) : nullptr;
}

CProjectItem* CProjectExplorerBar::FindItem(const std::string& path) {
  if (tree_ == nullptr) return nullptr;
  const TreeItem found = tellmar::FindItem(tree_->Tree(), path, 0, true);
  // Null covers two cases: no entry with that path, and an entry that carries no project item.
  return found != 0 ? tree_->Tree().GetItemData(found) : nullptr;
}

CProjectItem* CProjectExplorerBar::GetAllDevicesNode() {
  return tree_ != nullptr ? tree_->Items().GetAllDevicesNode() : nullptr;
}

bool CProjectExplorerBar::SaveAll() {
  if (!hooks_.saveAll) return false;
  // IsSaving reports true just while the hook runs, so code called from within the save can tell
  // that one is under way.
  saving_ = true;
  const bool saved = hooks_.saveAll();
  saving_ = false;
  return saved;
}

std::string CProjectExplorerBar::CreateDeviceNodeNamed(const std::string& templateName) {
  if (catalogue_ == nullptr || tree_ == nullptr || dialogs_ == nullptr) return {};
  for (const auto& record : catalogue_->GetDeviceNodeTemplates().GetTemplates()) {
    // The display name must match exactly, and the first match decides: if making its node fails,
    // the result is empty and no later template is tried.
    if (record->GetDisplayName() != templateName) continue;
    CommandContext context = Context();
    const TreeItem made = CreateDeviceNode(context, *record, true);
    if (made == 0) return {};
    tree_->Tree().Expand(tree_->Tree().GetRootItem());
    const CProjectItem* node = tree_->Tree().GetItemData(made);
    return node != nullptr ? node->GetFullPath() : std::string();
  }
  return {};
}

CMunderDoc* CProjectExplorerBar::NewPageIn(const std::string& folderPath, const std::string& name) {
  if (tree_ == nullptr || dialogs_ == nullptr) return nullptr;
  const TreeItem folder = tellmar::FindItem(tree_->Tree(), folderPath, 0, true);
  if (folder == 0) return nullptr;
  CommandContext context = Context();
  const TreeItem page = NewPageFromTemplate(context, folder, &name, false);
  return page != 0 ? OpenItem(tree_->Tree().GetItemData(page)) : nullptr;
}

std::string CProjectExplorerBar::AddFileToFolder(const std::string& folderPath, const std::string& source) {
  if (tree_ == nullptr || dialogs_ == nullptr) return {};
  const TreeItem folder = tellmar::FindItem(tree_->Tree(), folderPath, 0, true);
  // An entry without a project item is refused too, so files cannot be added straight to such a
  // node.
  if (folder == 0 || tree_->Tree().GetItemData(folder) == nullptr) return {};
  CommandContext context = Context();
  std::string from = source;
  const TreeItem added = AddFileToProject(context, folder, GetPathTail(source), from, true);
  const CProjectItem* item = added != 0 ? tree_->Tree().GetItemData(added) : nullptr;
  return item != nullptr ? item->GetFullPath() : std::string();
}

bool CProjectExplorerBar::HasPublishableDeviceNodes() {
  if (tree_ == nullptr) return false;
  const IItemTree& tree = tree_->Tree();
  const TreeItem root = tree.GetRootItem();
  // Looks at the root's direct children only. An item with the all-devices bit does not count,
  // even though it may carry the device node bit as well.
  for (TreeItem child = root != 0 ? tree.GetChildItem(root) : 0; child != 0; child = tree.GetNextSiblingItem(child)) {
    const CProjectItem* item = tree.GetItemData(child);
    if (item != nullptr && (item->GetType() & kTypeDeviceNode) != 0 && (item->GetType() & kTypeAllDevices) == 0) {
      return true;
    }
  }
  return false;
}

void CProjectExplorerBar::Publish(bool selection) {
  if (!projectShown_ || tree_ == nullptr) return;
  // Shift is read once, before any question is shown, because the user may have let go of the key
  // by the time a dialog closes. The same value goes to both hooks.
  const bool shift = GetPrompter().IsShiftDown();
  if (hooks_.prepareToPublish && !hooks_.prepareToPublish(shift)) return;
  // With nothing to publish to, the user is first offered to add device nodes. That may be
  // cancelled, so the check is made again below before the engine runs.
  if (!HasPublishableDeviceNodes() && dialogs_ != nullptr) {
    CommandContext context = Context();
    (void)AddDeviceNodes(context, true);
  }
  if (HasPublishableDeviceNodes() && hooks_.runPublish) hooks_.runPublish(this, selection, shift);
}

void CProjectExplorerBar::ShowProjectProperties(int startPage) {
  if (settings_ == nullptr || !hooks_.properties) return;
  // A cancelled sheet leaves the root's text as it is.
  if (!hooks_.properties(*settings_, startPage, nullptr)) return;
  // The root shows the project's name, which the sheet may have changed.
  if (tree_ != nullptr) {
    if (const TreeItem root = tree_->Tree().GetRootItem()) tree_->Tree().SetItemText(root, settings_->GetProjectName());
  }
}

void CProjectExplorerBar::OnProperties() {
  if (tree_ == nullptr) return;
  const TreeItem selection = tree_->Tree().GetSelection();
  if (selection == 0) return;
  CProjectItem* item = tree_->Tree().GetItemData(selection);
  // No project item behind the selection means the project itself, so its own sheet opens at
  // General.
  if (item == nullptr) {
    ShowProjectProperties(0);
    return;
  }
  if ((item->GetType() & kTypeDeviceNode) == 0 || settings_ == nullptr || !hooks_.properties) return;
  auto* node = static_cast<CDeviceNodeItem*>(item);
  // The sheet edits a copy and the node gets it back only on OK, so cancelling leaves the node's
  // settings unchanged. Page 1 is Publishing.
  CPublishingInfo record = node->GetPublishingInfo();
  if (hooks_.properties(*settings_, 1, &record)) (void)node->SetPublishingInfo(record);
}

std::string CProjectExplorerBar::GetSelectedDeviceNodeName(bool withoutExtension) {
  if (tree_ == nullptr) return {};
  const TreeItem selection = tree_->Tree().GetSelection();
  const CProjectItem* item = selection != 0 ? tree_->Tree().GetItemData(selection) : nullptr;
  // The name is that of the device node owning the selected item, so a page selected deep inside a
  // node still gives the node's name. With no selection, no item or no owner it is empty.
  const CDeviceNodeItem* owner = item != nullptr ? item->GetOwner() : nullptr;
  return owner != nullptr ? owner->GetName(withoutExtension) : std::string();
}

BOOL CProjectExplorerBar::FindInProject(std::vector<std::unique_ptr<CFindResult>>& results,
                                        const CSearchRequest& request) {
  if (tree_ == nullptr) return FALSE;
  const IItemTree& tree = tree_->Tree();
  // Pages that are not open are read as the page document reads them, scripts and all.
  const CScriptLibrary scripts;
  // The search starts where the request's flags and the selection place it. One script library,
  // made above, serves all pages of this search; the reader borrows it by reference and must not
  // be kept after the call.
  return FindInProjectTree(
      tree, FindStartItem(tree, request.flags), request,
      [&scripts](CProjectItem& page, DWORD flags, std::string& text) {
        return ReadPageTextForSearch(page, flags, text, &scripts);
      },
      results);
}

CProjectTreeCtrl* ProjectTreeControlOf(IProjectTree* service) {
  // The cast gives null both for a null service and for one that is not this bar. GetProjectTree
  // is null as well until a project is shown, so callers have one case to test.
  auto* bar = dynamic_cast<CProjectExplorerBar*>(service);
  return bar != nullptr ? bar->GetProjectTree() : nullptr;
}
