// The main frame's page windows: opening pages, the active page's route, Save All, the Window menu, cascade and tile.
#include "shell/wx/MainFrame.h"

#include <wx/dnd.h>
#include <wx/menu.h>

#include <algorithm>
#include <filesystem>

#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectTree.h"
#include "model/services/ShellServices.h"
#include "publishing/ProjectPublishSource.h"
#include "shell/FrameCommands.h"
#include "shell/TellmarApp.h"
#include "shell/WindowList.h"
#include "shell/wx/ChildFrame.h"
#include "shell/wx/FormatBar.h"
#include "shell/wx/FrameMenus.h"
#include "shell/wx/MainProjectExplorer.h"
#include "shell/wx/MainStatusBar.h"
#include "shell/wx/TabViewManager.h"
#include "shell/wx/WindowsDialog.h"
#include "simhost/wx/SimulatorDock.h"
#include "ui/Prompter.h"
#include "ui/wx/PageArea.h"
#include "views/MunderView.h"
#include "views/wx/MunderViewCtrl.h"

using namespace shell;

namespace {

// Works on the text of the path alone, without asking the disk, so it also serves paths that do
// not exist: "/p/./img/../a.htm" becomes "/p/a.htm". Both sides of a comparison must go through
// it.
std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

std::string TitleOf(CChildFrame* page) { return page->GetCaption().utf8_string(); }

// Files dropped on the page area outside a design view: the frame's.
class PageDropTarget final : public wxFileDropTarget {
 public:
  explicit PageDropTarget(CMainFrame& frame) : frame_(frame) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    std::vector<std::string> paths;
    for (const wxString& file : files) paths.push_back(file.utf8_string());
    return frame_.DropFiles(paths);
  }

 private:
  CMainFrame& frame_;
};

// Compares whole path elements, not characters: with the folder "/p/site", "/p/site/img/a.png"
// leaves "img/a.png" and is inside, while "/p/site2/a.png" leaves "../site2/a.png" and is not. The
// folder itself leaves "." and counts as inside. Paths with no common root leave an empty path,
// hence false.
bool IsInsideFolder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const std::filesystem::path inner = std::filesystem::path(path).lexically_normal();
  const std::filesystem::path outer = std::filesystem::path(folder).lexically_normal();
  const std::filesystem::path relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

wxWindow* CMainFrame::GetPageArea() { return pageArea_; }

CChildFrame* CMainFrame::GetActivePageWindow() {
  return pageArea_ ? dynamic_cast<CChildFrame*>(pageArea_->GetActive()) : nullptr;
}

// Returns a copy in z-order, so callers may close or activate pages while they walk it. The Window
// menu, its command ids and the Windows dialog all use positions in this list. It is empty until
// the page area exists.
std::vector<CChildFrame*> CMainFrame::GetPageWindows() {
  std::vector<CChildFrame*> pages;
  if (!pageArea_) return pages;
  for (tellmar::ui::CPageWindow* window : pageArea_->GetZOrder()) {
    if (auto* page = dynamic_cast<CChildFrame*>(window)) pages.push_back(page);
  }
  return pages;
}

IEditView* CMainFrame::GetActiveView() {
  CChildFrame* page = GetActivePageWindow();
  return page ? page->GetFrameActiveView() : nullptr;
}

CMunderDoc* CMainFrame::GetActiveDocument() {
  CChildFrame* page = GetActivePageWindow();
  return page ? &page->GetDocument() : nullptr;
}

// Looks in a list of items that is built at the first call and kept in projectItems_, which owns
// what is returned: the pointer is good only until that list is replaced. Null when no project is
// open or the path has no entry.
CProjectItem* CMainFrame::FindProjectItem(const std::string& path) {
  if (!projects_.IsProjectOpen()) return nullptr;
  const std::string wanted = Normal(path);
  const auto find = [&]() -> CProjectItem* {
    for (const auto& item : projectItems_->Items()) {
      if (Normal(item->GetFullPath()) == wanted) return item.get();
    }
    return nullptr;
  };
  if (!projectItems_) projectItems_ = std::make_unique<CProjectPublishSource>(app_.GetProject());
  if (CProjectItem* item = find()) return item;
  // Entries added since the project was read: read it again, keeping the
  // items open pages still use.
  bool inUse = false;
  // Replacing the list destroys its items, so one open page with an entry is enough to keep it. An
  // entry added since then is not found here until those pages are closed.
  for (CChildFrame* page : GetPageWindows()) inUse = inUse || page->GetDocument().GetEntry() != nullptr;
  if (inUse) return nullptr;
  projectItems_ = std::make_unique<CProjectPublishSource>(app_.GetProject());
  return find();
}

CProjectItem* CMainFrame::FindPageItem(const std::string& path) {
  // The explorer's own item when it has one, so that its renames and
  // removals reach the page window.
  IProjectTree* tree = GetProjectTree();
  CProjectItem* item = tree != nullptr ? tree->FindItem(path) : nullptr;
  return item != nullptr ? item : FindProjectItem(path);
}

// Each page has one window: a path already open, compared in normal form, is brought to the front
// and its document returned. Otherwise a window is created and given a tab. Null means the path is
// no page of the project or the window could not be opened.
CMunderDoc* CMainFrame::OpenDocumentFile(const std::string& path) {
  const std::string wanted = Normal(path);
  for (CChildFrame* page : GetPageWindows()) {
    if (Normal(page->GetDocument().GetPathName()) == wanted) {
      ActivatePage(page);
      return &page->GetDocument();
    }
  }
  IProjectTree* tree = GetProjectTree();
  CProjectItem* item = nullptr;
  // While the tree reports an item being opened, the lookup and its message are skipped and the
  // window is created with a null item.
  if (tree == nullptr || tree->GetOpeningItem() == nullptr) {
    item = FindPageItem(path);
    if (item == nullptr) {
      (void)GetPrompter().MessageBox("\"" + path + "\" is not a page of the open project.", "",
                                     MB_OK | MB_ICONEXCLAMATION, 0);
      return nullptr;
    }
  }
  wxBusyCursor wait;
  CChildFrame* page = CChildFrame::Open(*pageArea_, app_.GetPageTemplate(), path, item);
  if (page == nullptr) return nullptr;
  // The handler keeps the page it was set for, so files dropped on a design view go to that page's
  // folder even when another page is active.
  if (CMunderViewCtrl* design = page->GetDesignCtrl()) {
    design->GetDesignView().GetPictureInsertion().SetDroppedFilesHandler(
        [this, page](const std::vector<std::string>& files) { return AddDroppedFiles(*page, files); });
  }
  // Takes the tab away with its window, so that the tab bar keeps no pointer to a closed page.
  page->onClosed = [this](CChildFrame* closed) {
    if (tabBar_) tabBar_->RemoveTab(closed);
  };
  if (tabBar_) {
    tabBar_->AddTab(page);
    tabBar_->SelectTab(page);
  }
  return &page->GetDocument();
}

// True when at least one page opened or one file was handed to the active page. Dropping a project
// page together with a picture opens the page first, then inserts the picture.
bool CMainFrame::DropFiles(const std::vector<std::string>& files) {
  // Pages of the open project open; the rest go to the active page.
  bool done = false;
  std::vector<std::string> others;
  for (const std::string& path : files) {
    // The item is looked up before opening so that a file with a page's extension from outside the
    // project joins the others, instead of raising the message of OpenDocumentFile.
    if (projects_.IsProjectOpen() && app_.IsDocumentExtension(path) && FindPageItem(path) != nullptr) {
      // The call stands before "|| done" on purpose: the other way round, the first page opened
      // would keep all later ones from opening.
      done = OpenDocumentFile(path) != nullptr || done;
    } else {
      others.push_back(path);
    }
  }
  if (others.empty()) return done;
  // Asked only after the pages above have opened, so a page made active by this same drop receives
  // the remaining files.
  CChildFrame* page = GetActivePageWindow();
  CMunderViewCtrl* design = page != nullptr ? page->GetDesignCtrl() : nullptr;
  if (design == nullptr) {
    GetPrompter().MessageBeep(MB_ICONASTERISK);
    return done;
  }
  const std::vector<std::string> added = AddDroppedFiles(*page, others);
  if (!added.empty() && design->GetDesignView().GetPictureInsertion().InsertImageFiles(added)) design->SetFocus();
  return done || !added.empty();
}

// Returns the paths to insert, which may differ from those dropped: a file outside the project is
// added to the page's folder and its new path returned. A page without an entry, or a frame
// without the explorer bar, gets the list back unchanged.
std::vector<std::string> CMainFrame::AddDroppedFiles(CChildFrame& page, const std::vector<std::string>& files) {
  IPageEntry* entry = page.GetDocument().GetEntry();
  if (entry == nullptr || explorerBar_ == nullptr) return files;
  // The tree is asked for the folder without its closing slash: "/p/img/" becomes "/p/img", while
  // a lone "/" stays.
  std::string folder = entry->GetParentPathWithSlash();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string projectFolder = app_.GetProjectPath(true);
  // Without the folder's item in the project tree nothing is added.
  if (explorerBar_->FindItem(folder) == nullptr) {
    GetPrompter().MessageBeep(MB_ICONASTERISK);
    return {};
  }
  std::vector<std::string> paths;
  for (const std::string& file : files) {
    // A file of the project is referred to where it lies.
    if (IsInsideFolder(file, projectFolder)) {
      paths.push_back(file);
      continue;
    }
    // An empty result means the file was not added; it is left out and the rest go on.
    std::string added = explorerBar_->AddFileToFolder(folder, file);
    if (!added.empty()) paths.push_back(std::move(added));
  }
  return paths;
}

// Stops at the first page that refuses to close and returns false; the pages before it stay
// closed.
bool CMainFrame::ClosePageWindows(bool ask) {
  for (CChildFrame* page : GetPageWindows()) {
    if (!page->CloseFrame(ask)) return false;
    // Without questions the window is deleted at once, so none of these pages is left when the
    // function returns. The loop walks a copy of the list, which the deletion does not disturb.
    if (!ask) delete page;
  }
  return true;
}

// The tab is flagged visible before the page is activated, because activation leads to the tab
// being selected.
void CMainFrame::ActivatePage(CChildFrame* page) {
  if (tabBar_) tabBar_->SetVisibleFlag(page, true);
  pageArea_->Activate(page);
}

void CMainFrame::OnPageActivated(CChildFrame* page) {
  if (page == nullptr) return;
  if (tabBar_) tabBar_->SelectTab(page);
  UpdateSimulators(&page->GetDocument());
  UpdateFontSizeCombo(&page->GetDocument());
}

// Turns the icon on only for a document that fails one of the checks. Without an active document
// the icon goes off and the status bar's parse text is not touched.
void CMainFrame::UpdateParseStatus() {
  CMunderDoc* document = GetActiveDocument();
  if (document == nullptr) {
    SetStatusIcon(FALSE);
    return;
  }
  CXmlDocument& xml = document->GetXmlDocument();
  const bool good = xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed() && xml.IsValid();
  std::string message;
  // The error text is fetched only on failure; a good document reports an empty message.
  if (!good) (void)document->GetParseErrorText(nullptr, nullptr, nullptr, message);
  SetStatusIcon(good ? FALSE : TRUE);
  if (statusBar_) statusBar_->ShowParseStatus(good, message);
}

// Needs the page area to exist already, since it is used here without a test.
void CMainFrame::RegisterPageCommands() {
  // The window takes ownership of the drop target and deletes it.
  pageArea_->SetDropTarget(new PageDropTarget(*this));
  // Evaluated at each call, so commands follow whichever page is active then; with no page the
  // route is empty.
  hooks_.activeRoute = [this] {
    std::vector<CCmdTarget*> route;
    if (CChildFrame* page = GetActivePageWindow()) route.push_back(page);
    return route;
  };

  // Open of a page: a file of the open project, in a page window.
  OnCommand(ID_FILE_OPEN, [this] { OnOpenPage(); });

  // Save All: every modified page, without a question.
  OnCommand(ID_SAVE_ALL, [this] {
    // The result of a save is not looked at, so a page that fails does not keep the later ones
    // from being saved.
    for (CChildFrame* page : GetPageWindows()) {
      if (page->GetDocument().IsModified()) (void)page->GetDocument().Save();
    }
  });

  OnCommand(ID_WINDOW_CASCADE, [this] { pageArea_->Cascade(); });
  OnCommand(ID_WINDOW_TILE_HORZ, [this] { pageArea_->Tile(true); });
  OnCommand(ID_WINDOW_TILE_VERT, [this] { pageArea_->Tile(false); });

  // The id gives the position in the z-order list: ID_WINDOW_FIRST + 2 activates the third page.
  // The list is read anew at the click, so the range test covers a page that has gone since the
  // menu was filled.
  OnCommandRange(ID_WINDOW_FIRST, ID_WINDOW_LAST, [this](UINT id) {
    const std::vector<CChildFrame*> pages = GetPageWindows();
    const size_t index = id - ID_WINDOW_FIRST;
    if (index < pages.size()) ActivatePage(pages[index]);
  });
  OnCommand(ID_WINDOWS, [this] { OnWindows(); });

  // A dialog function set before registration is kept; this one is only the default.
  if (!frameDialogs_.windows) {
    frameDialogs_.windows = [this](const std::vector<std::string>& titles,
                                   const std::string& initial) -> std::optional<std::string> {
      CWindowsDlg dialog(this, titles, initial);
      if (dialog.ShowModal() != wxID_OK) return std::nullopt;
      return dialog.Chosen();
    };
  }
}

void CMainFrame::OnWindows() {
  const std::vector<CChildFrame*> pages = GetPageWindows();
  if (pages.empty() || !frameDialogs_.windows) return;
  std::vector<std::string> titles;
  for (CChildFrame* page : pages) titles.push_back(TitleOf(page));
  // Only the copy is sorted for display. The titles stay parallel to the pages: for pages "B", "A"
  // the dialog lists "A", "B" with "B" preselected, and choosing "A" finds index 1, which is
  // pages[1].
  std::vector<std::string> sorted = titles;
  std::sort(sorted.begin(), sorted.end());
  const std::optional<std::string> chosen = frameDialogs_.windows(sorted, titles.front());
  if (!chosen) return;
  // Two windows of one title: the one higher in the z-order.
  const int index = FindWindowByTitle(titles, *chosen);
  if (index >= 0) ActivatePage(pages[static_cast<size_t>(index)]);
}

// The first three items of the menu are fixed; everything from position 3 on, separator included,
// is removed and rebuilt from the open pages. Adding a fixed item means changing that number too.
void CMainFrame::UpdateWindowMenu() {
  wxMenuBar* bar = GetMenuBar();
  if (!bar) return;
  const int position = bar->FindMenu("&Window");
  if (position == wxNOT_FOUND) return;
  wxMenu* menu = bar->GetMenu(static_cast<size_t>(position));
  while (menu->GetMenuItemCount() > 3) menu->Destroy(menu->FindItemByPosition(3));
  std::vector<std::string> titles;
  for (CChildFrame* page : GetPageWindows()) titles.push_back(TitleOf(page));
  const std::vector<WindowMenuEntry> entries = WindowMenuEntries(titles);
  if (!entries.empty()) menu->AppendSeparator();
  for (const WindowMenuEntry& entry : entries) {
    // The page entries are check items because only those can carry the check mark; the entry that
    // opens the Windows dialog is a plain one.
    wxMenuItem* item = entry.id == ID_WINDOWS ? menu->Append(WxIdOf(entry.id), wxString::FromUTF8(entry.text))
                                              : menu->AppendCheckItem(WxIdOf(entry.id), wxString::FromUTF8(entry.text));
    if (entry.checked) item->Check(true);
  }
}

void CMainFrame::OnOpenPage() {
  FileDialogRequest request;
  request.open = true;
  request.filter = "All Files (*.*)|*.*||";
  request.title = "Open";
  request.initialFolder = std::filesystem::path(app_.GetProject().GetPathName()).parent_path().string();
  request.fileMustExist = true;
  request.pathMustExist = true;
  request.hideReadOnly = true;
  const auto chosen = GetPrompter().ChooseFiles(request);
  if (!chosen) return;
  // Each file is opened on its own, so one that is refused does not stop the others.
  for (const std::string& path : *chosen) (void)OpenDocumentFile(path);
}

namespace {

// The design view of the active page window, when it is the window's active view.
CMunderViewCtrl* ActiveDesignOf(CChildFrame* page) {
  if (page == nullptr || page->GetDesignCtrl() == nullptr) return nullptr;
  CMunderViewCtrl* design = page->GetDesignCtrl();
  // A page can own a design control while another of its views is active; the tools and the format
  // bar must then find no target.
  return page->GetFrameActiveView() == &design->GetDesignView() ? design : nullptr;
}

}  // namespace

void CMainFrame::ConnectToolHooks() {
  // The hooks copy this small function and ask again at each call, so no pointer to a page's
  // control is kept between calls.
  const auto activeDesign = [this] { return ActiveDesignOf(GetActivePageWindow()); };
  hooks_.designViewActive = [activeDesign] { return activeDesign() != nullptr; };
  hooks_.focusDesignView = [activeDesign] {
    if (CMunderViewCtrl* design = activeDesign()) design->SetFocus();
  };
  hooks_.insertTool = [activeDesign](const std::string& toolId) {
    CMunderViewCtrl* design = activeDesign();
    if (design == nullptr) return;
    design->SetFocus();
    (void)design->GetDesignView().GetToolInsertion().InsertToolById(toolId);
  };
}

void CMainFrame::UpdateFontSizeCombo(CMunderDoc* document) {
  // No document counts as platform 0.
  if (formatBar_) formatBar_->UpdateFontSizeCombo(document != nullptr ? document->GetPlatformUI() : 0);
}

// The callbacks hold the frame, not a page, and find the active design view when called, so the
// target must not be used after the frame is gone.
shell::FormatBarTarget CMainFrame::FormatTarget() {
  shell::FormatBarTarget target;
  target.context = [this] {
    shell::FormatBarContext context;
    CChildFrame* page = GetActivePageWindow();
    CMunderViewCtrl* design = ActiveDesignOf(page);
    // Without an active design view the context goes back with its default values.
    if (design == nullptr) return context;
    context.designActive = true;
    context.platformUI = page->GetDocument().GetPlatformUI();
    tellmar::htmledit::CommandValue size;
    // A number becomes the caret's size, so 3 gives 3. An empty value gives an empty optional. If
    // the query fails or yields another type, caretSize keeps its initial value.
    if (design->GetDesignView().QueryCommandValue("FontSize", &size)) {
      if (const auto* number = std::get_if<std::int32_t>(&size)) {
        context.caretSize = std::optional<int>(*number);
      } else if (std::holds_alternative<std::monostate>(size)) {
        context.caretSize = std::optional<int>();  // mixed sizes
      }
    }
    return context;
  };
  target.setFontSize = [this](const std::string& size) {
    if (CMunderViewCtrl* design = ActiveDesignOf(GetActivePageWindow())) {
      design->GetDesignView().GetFontCommand().SetFontSize(size.c_str());
      // Hands the keyboard back to the page after a size is chosen; the paragraph style callback
      // leaves the focus alone.
      design->SetFocus();
    }
  };
  target.setParagraphStyle = [this](const std::string& style) {
    if (CMunderViewCtrl* design = ActiveDesignOf(GetActivePageWindow()))
      design->GetDesignView().SetParagraphStyle(style.c_str());
  };
  target.focusDesign = [this] {
    if (CMunderViewCtrl* design = ActiveDesignOf(GetActivePageWindow())) design->SetFocus();
  };
  return target;
}
