// The main frame's and the page window's command rules: when each command is enabled and when it is checked.
#include "shell/CommandRules.h"

#include "shell/FrameCommands.h"
#include "shell/MakerAddresses.h"
#include "shell/TellmarApp.h"

namespace shell {

namespace {

using Frame = IFrameCommandState;
using Page = IPageCommandState;

constexpr UINT kLastRecentProject = CTellmarApp::kFirstRecentProject + 2 * CTellmarApp::kRecentListSize - 1;
constexpr UINT kLastRecentFile = CTellmarApp::kFirstRecentFile + 2 * CTellmarApp::kRecentListSize - 1;

bool Always(Frame&, UINT) { return true; }
bool Never(Frame&, UINT) { return false; }
bool ProjectOpen(Frame& frame, UINT) { return frame.HasOpenProject(); }
bool DialogsThere(Frame& frame, UINT) { return frame.HasProjectDialogs(); }
bool ExplorerThere(Frame& frame, UINT) { return frame.HasOpenProject() && frame.HasProjectExplorer(); }
bool PageThere(Frame& frame, UINT) { return frame.HasActivePage(); }

// With a project open, New is the Project Explorer's New Page.
bool NewEnabled(Frame& frame, UINT id) {
  return frame.HasOpenProject() ? frame.HasExplorerBar() && frame.ExplorerBarEnables(id) : frame.HasProjectDialogs();
}

// The explorer's own rules where it is the bar: a shown project with items (in its selection).
bool PublishEnabled(Frame& frame, UINT id) {
  if (frame.IsProjectExplorerTheBar()) return frame.HasOpenProject() && frame.ExplorerBarEnables(id);
  return ExplorerThere(frame, id);
}

// The Window menu's five windows: the active page (first in z-order) has the mark.
bool WindowThere(Frame& frame, UINT id) { return id - ID_WINDOW_FIRST < frame.CountPageWindows(); }
bool WindowActive(Frame&, UINT id) { return id == ID_WINDOW_FIRST; }

// Save and Save As belong to the active page: here their text names none.
std::optional<std::string> NoName(Frame&) { return std::nullopt; }

constexpr FrameCommandRule kFrameRules[] = {
    {ID_CLOSE_PROJECT, ID_CLOSE_PROJECT, ProjectOpen},
    {ID_SAVE_PROJECT, ID_SAVE_PROJECT, ProjectOpen},
    {ID_NEW_PROJECT, ID_NEW_PROJECT, DialogsThere},
    {ID_PROJECT_WIZARD, ID_PROJECT_WIZARD, DialogsThere},
    {ID_FILE_NEW, ID_FILE_NEW, NewEnabled},
    {ID_PUBLISH, ID_PUBLISH, PublishEnabled},
    {ID_PUBLISH_SELECTION, ID_PUBLISH_SELECTION, PublishEnabled},
    {ID_PROJECT_PROPERTIES, ID_PROJECT_PROPERTIES, ExplorerThere},
    {ID_FIND_IN_PROJECT, ID_FIND_IN_PROJECT, ExplorerThere},
    {ID_SAVE_ALL, ID_SAVE_ALL, [](Frame& frame, UINT) { return frame.HasOpenProject() && frame.HasExplorerBar(); }},
    // The bars: checked while shown.
    {ID_VIEW_PROJECT_EXPLORER, ID_VIEW_PROJECT_EXPLORER, Always, [](Frame& f, UINT id) { return f.IsBarShown(id); }},
    {ID_VIEW_TOOLS_EXPLORER, ID_VIEW_TOOLS_EXPLORER, Always, [](Frame& f, UINT id) { return f.IsBarShown(id); }},
    {ID_VIEW_PROPERTIES_EXPLORER, ID_VIEW_PROPERTIES_EXPLORER, Always,
     [](Frame& f, UINT id) { return f.IsBarShown(id); }},
    {ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR, Always, [](Frame& f, UINT id) { return f.IsToolBarShown(id); }},
    {ID_VIEW_FORMATBAR, ID_VIEW_FORMATBAR, Always, [](Frame& f, UINT id) { return f.IsToolBarShown(id); }},
    {ID_FILE_SAVE, ID_FILE_SAVE, Never, nullptr, NoName},
    {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, Never, nullptr, NoName},
    // One command per simulator bar, checked while its bar shows.
    {ID_SIMULATOR_FIRST, ID_SIMULATOR_LAST, Always, [](Frame& f, UINT id) { return f.IsSimulatorMarked(id); }},
    {ID_VIEW_SIMULATORS, ID_VIEW_SIMULATORS, Always},
    {ID_OPTIONS, ID_OPTIONS, Always},
    {ID_PRODUCT_NEWS, ID_PRODUCT_NEWS, [](Frame& frame, UINT) { return frame.CanShowWebPages(); }},
    {ID_HELP_TELLMAR, ID_HELP_TELLMAR, Always},
    {ID_HELP_INDEX, ID_HELP_INDEX, Always},
    {ID_CONTEXT_HELP, ID_CONTEXT_HELP, Always},
    {ID_HELP, ID_HELP, Always},
    {ID_DEFAULT_HELP, ID_DEFAULT_HELP, Always},
    // Pages: Open takes a file of the open project; the Window commands need a page.
    {ID_FILE_OPEN, ID_FILE_OPEN, ProjectOpen},
    {ID_WINDOW_CASCADE, ID_WINDOW_CASCADE, PageThere},
    {ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_HORZ, PageThere},
    {ID_WINDOW_TILE_VERT, ID_WINDOW_TILE_VERT, PageThere},
    {ID_WINDOWS, ID_WINDOWS, PageThere},
    {ID_WINDOW_FIRST, ID_WINDOW_LAST, WindowThere, WindowActive},
};

constexpr FrameCommandRule kAppRules[] = {
    {CTellmarApp::kFirstRecentProject, kLastRecentProject,
     [](Frame& frame, UINT id) {
       return !frame.RecentProjectAt(static_cast<int>(id - CTellmarApp::kFirstRecentProject)).empty();
     }},
    {CTellmarApp::kFirstRecentFile, kLastRecentFile,
     [](Frame& frame, UINT id) {
       return !frame.RecentFileAt(static_cast<int>(id - CTellmarApp::kFirstRecentFile)).empty();
     }},
    {ID_APP_ABOUT, ID_APP_ABOUT, Always},
    {ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, Always},
    {ID_MAKER_WEB_SITE, ID_MAKER_WEB_SITE, Always},
    {ID_MAKER_ADD_ONS, ID_MAKER_ADD_ONS, Always},
    {ID_HELP_SUPPORT, ID_HELP_SUPPORT, Always},
    {ID_SEND_FEEDBACK, ID_SEND_FEEDBACK, Always},
};

bool EditFromView(Page& page, UINT id, CCmdUI& update) { return page.UpdateEditCommand(id, update); }
// The design view's own commands do nothing while the source view is active.
bool DesignFromView(Page& page, UINT id, CCmdUI& update) {
  return !page.IsSourceViewActive() && page.UpdateDesignCommand(id, update);
}

constexpr PageCommandRule kPageRules[] = {
    {ID_VIEW_SOURCE, ID_VIEW_SOURCE, [](Page&, UINT) { return true; },
     [](Page& page, UINT) { return page.IsSourceRowShown(); }},
    // The page's name in double quotes.
    {ID_FILE_SAVE, ID_FILE_SAVE, [](Page& page, UINT) { return !page.IsPageReadOnly(); }, nullptr,
     [](Page& page) -> std::optional<std::string> { return "\"" + page.PageName() + "\""; }},
    {ID_FILE_CLOSE, ID_FILE_CLOSE, [](Page&, UINT) { return true; }},
    // Properties is the page's own sheet while the design view is active.
    {ID_FILE_PROPERTIES, ID_FILE_PROPERTIES, [](Page& page, UINT) { return !page.IsSourceViewActive(); }},
    // The Edit commands go to the view that had the keyboard focus last.
    {ID_EDIT_CUT, ID_EDIT_CUT, nullptr, nullptr, nullptr, EditFromView},
    {ID_EDIT_COPY, ID_EDIT_COPY, nullptr, nullptr, nullptr, EditFromView},
    {ID_EDIT_PASTE, ID_EDIT_PASTE, nullptr, nullptr, nullptr, EditFromView},
    {ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_ALL, nullptr, nullptr, nullptr, EditFromView},
    {ID_EDIT_UNDO, ID_EDIT_UNDO, nullptr, nullptr, nullptr, EditFromView},
    {ID_EDIT_REDO, ID_EDIT_REDO, nullptr, nullptr, nullptr, EditFromView},
    {ID_EDIT_FIND, ID_EDIT_FIND, nullptr, nullptr, nullptr, EditFromView},
    {ID_EDIT_REPLACE, ID_EDIT_REPLACE, nullptr, nullptr, nullptr, EditFromView},
    // Formatting, justification, lists and colour: the design view's.
    {ID_FORMAT_BOLD, ID_FORMAT_BOLD, nullptr, nullptr, nullptr, DesignFromView},
    {ID_FORMAT_ITALIC, ID_FORMAT_UNDERLINE, nullptr, nullptr, nullptr, DesignFromView},
    {ID_ALIGN_LEFT, ID_ALIGN_RIGHT, nullptr, nullptr, nullptr, DesignFromView},
    {ID_FORMAT_NUMBERING, ID_FORMAT_LIST_BULLETS, nullptr, nullptr, nullptr, DesignFromView},
    {ID_INDENT_LESS, ID_INDENT_MORE, nullptr, nullptr, nullptr, DesignFromView},
    {ID_FORMAT_COLOR, ID_FORMAT_COLOR, nullptr, nullptr, nullptr, DesignFromView},
};

}  // namespace

std::span<const FrameCommandRule> FrameCommandRules() { return kFrameRules; }

std::span<const FrameCommandRule> AppCommandRules() { return kAppRules; }

std::span<const PageCommandRule> PageCommandRules() { return kPageRules; }

}  // namespace shell
