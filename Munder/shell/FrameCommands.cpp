// The main frame's command ids, its two menus, the New and Open drop-downs, the standard toolbar and the accelerators.
#include "shell/FrameCommands.h"

#include <algorithm>

#include "base/ProductTitle.h"

namespace shell {

namespace {

using Kind = MenuEntry::Kind;

// These small builders keep the tables below readable: each fills the entry's kind, id, text and
// child items in that order. Separators and popups carry id 0, because only commands are routed by
// id.
MenuEntry Item(UINT id, const char* text) { return {Kind::Command, id, text, {}}; }
// The extra true marks an entry that can show a check mark; Item leaves that field at its default.
MenuEntry CheckItem(UINT id, const char* text) { return {Kind::Command, id, text, {}, true}; }
MenuEntry Separator() { return {Kind::Separator, 0, "", {}}; }
MenuEntry Popup(const char* text, std::vector<MenuEntry> items) { return {Kind::Popup, 0, text, std::move(items)}; }

// Both menus share this list. The source entry goes last and only into the project menu, so the
// positions of the other entries are the same in both, with the Simulators popup at index 0.
std::vector<MenuEntry> ViewMenu(bool withSource) {
  // The simulators popup is filled at start from the simulator catalogue.
  std::vector<MenuEntry> items{
      Popup("&Simulators", {}),
      Popup("Toolbars", {CheckItem(ID_VIEW_TOOLBAR, "&Standard"), CheckItem(ID_VIEW_FORMATBAR, "&Formatting")}),
      CheckItem(ID_VIEW_TOOLS_EXPLORER, "T&ools Explorer"),
      CheckItem(ID_VIEW_PROJECT_EXPLORER, "&Project Explorer"),
      CheckItem(ID_VIEW_PROPERTIES_EXPLORER, "Pr&operties Explorer"),
  };
  if (withSource) items.push_back(CheckItem(ID_VIEW_SOURCE, "So&urce\tCtrl+W"));
  return items;
}

MenuEntry HelpMenu() {
  return Popup("&Help", {Item(ID_HELP_TELLMAR, "Tellmar &Help..."), Item(ID_PRODUCT_NEWS, "Product &News..."),
                         Item(ID_SEND_FEEDBACK, "Send &Feedback..."), Item(ID_HELP_SUPPORT, "&On-line Support..."),
                         Separator(), Item(ID_APP_ABOUT, "&About Tellmar...")});
}

MenuEntry RecentFiles() { return Popup("Recent Files", {Item(ID_FILE_MRU_FILE1, "Recent File")}); }
MenuEntry RecentProjects() { return Popup("Recent Projects", {Item(ID_FILE_MRU_PROJECT1, "Recent Project")}); }

}  // namespace

// The table is built on the first call and the same vector is returned from then on, so references
// to it stay valid while the program runs. The other tables here work the same way.
const std::vector<MenuEntry>& StartMenu() {
  static const std::vector<MenuEntry> menu{
      Popup("&File", {Popup("&New", {Item(ID_NEW_PROJECT, "P&roject...\tCtrl+N"),
                                     Item(ID_PROJECT_WIZARD, "Project &Wizard...")}),
                      Item(ID_OPEN_PROJECT, "&Open Project...\tCtrl+O"), Item(ID_CLOSE_PROJECT, "&Close Project"),
                      Separator(), Item(ID_FILE_PRINT_SETUP, "P&rint Setup..."), Separator(), RecentFiles(),
                      RecentProjects(), Separator(), Item(ID_APP_EXIT, "E&xit")}),
      Popup("&View", ViewMenu(false)),
      Popup("&Tools", {Item(ID_OPTIONS, "&Options...")}),
      HelpMenu(),
  };
  return menu;
}

// A '[' in a text, as in the Save entries, marks the place where MenuTextWithName puts the page's
// name. The part after a tab only shows a key to the user; what a key press means is decided by
// Accelerators, so a change of shortcut has to be made in both places.
const std::vector<MenuEntry>& ProjectMenu() {
  static const std::vector<MenuEntry> menu{
      Popup("&File", {Popup("&New", {Item(ID_NEW_PAGE, "&Page"), Item(ID_NEW_FOLDER, "&Folder"),
                                     Item(ID_NEW_DEVICE_NODE, "&Device Node..."), Separator(),
                                     Item(ID_NEW_PROJECT, "P&roject...\tCtrl+N"),
                                     Item(ID_PROJECT_WIZARD, "Project &Wizard...")}),
                      Item(ID_FILE_OPEN, "Op&en..."),
                      Item(ID_FILE_CLOSE, "C&lose"),
                      Separator(),
                      Item(ID_OPEN_PROJECT, "&Open Project...\tCtrl+O"),
                      Item(ID_CLOSE_PROJECT, "&Close Project"),
                      Separator(),
                      Item(ID_FILE_SAVE, "&Save [\tCtrl+S"),
                      Item(ID_FILE_SAVE_AS, "Save [ &As..."),
                      Item(ID_SAVE_ALL, "Sa&ve All"),
                      Separator(),
                      Item(ID_ADD_FILES, "Add Files to Project..."),
                      Separator(),
                      Item(ID_FILE_PRINT, "&Print...\tCtrl+P"),
                      Separator(),
                      Item(ID_FILE_PROPERTIES, "P&roperties"),
                      Separator(),
                      RecentFiles(),
                      RecentProjects(),
                      Separator(),
                      Item(ID_APP_EXIT, "E&xit")}),
      Popup("&Edit", {Item(ID_EDIT_UNDO, "&Undo"), Item(ID_EDIT_REDO, "&Redo"), Separator(), Item(ID_EDIT_CUT, "Cu&t"),
                      Item(ID_EDIT_COPY, "&Copy"), Item(ID_EDIT_PASTE, "&Paste"),
                      Item(ID_EDIT_SELECT_ALL, "&Select All"), Separator(), Item(ID_EDIT_RENAME, "&Rename\tF2"),
                      Item(ID_EDIT_DELETE, "&Delete\tDel"), Separator(), Item(ID_EDIT_FIND, "&Find..."),
                      Item(ID_FIND_IN_PROJECT, "Find in Pro&ject..."), Item(ID_EDIT_REPLACE, "R&eplace\tCtrl+H")}),
      Popup("&View", ViewMenu(true)),
      Popup("F&ormat", {Item(ID_FORMAT_FONT, "&Font..."), Item(ID_FORMAT_PARAGRAPH, "&Paragraph..."),
                        Item(ID_FORMAT_BULLETS, "&Bullets and Numbering...")}),
      Popup("&Tools", {Item(ID_CHECK_SPELLING, "&Check Spelling..."), Separator(), Item(ID_PUBLISH, "&Publish..."),
                       Item(ID_CHECK_LINKS, "Check &Links..."), Item(ID_PROJECT_PROPERTIES, "P&roject Properties..."),
                       Separator(), Item(ID_OPTIONS, "&Options...")}),
      Popup("&Window", {Item(ID_WINDOW_CASCADE, "&Cascade"), Item(ID_WINDOW_TILE_HORZ, "&Tile Horizontally"),
                        Item(ID_WINDOW_TILE_VERT, "Tile &Vertically")}),
      HelpMenu(),
  };
  return menu;
}

// The ids are the ones the project menu's File popup uses, so a rule or handler registered for an
// id serves the menu and the drop-down alike. Only the texts differ.
const std::vector<MenuEntry>& DropDownMenus() {
  static const std::vector<MenuEntry> menu{
      Popup("FileNew",
            {Item(ID_NEW_PAGE, "Page"), Item(ID_NEW_FOLDER, "&Folder"), Item(ID_NEW_DEVICE_NODE, "&Device Node..."),
             Item(ID_NEW_PROJECT, "P&roject..."), Item(ID_PROJECT_WIZARD, "Project &Wizard...")}),
      Popup("FileOpen", {Item(ID_FILE_OPEN, "Page..."), Item(ID_OPEN_PROJECT, "Project...")}),
  };
  return menu;
}

// An empty entry is a gap between groups. The last flag is set for the buttons whose View menu
// entries are made with CheckItem, so keep the two in step when a command starts or stops showing
// a checked state.
const std::vector<ToolbarButton>& StandardToolbar() {
  static const std::vector<ToolbarButton> buttons{
      {ID_FILE_NEW, "New", true},
      {ID_OPEN_PROJECT, "Open", true},
      {ID_FILE_SAVE, "Save"},
      {ID_SAVE_ALL, "Save All"},
      {},
      {ID_FILE_PRINT, "Print"},
      {},
      {ID_EDIT_CUT, "Cut"},
      {ID_EDIT_COPY, "Copy"},
      {ID_EDIT_PASTE, "Paste"},
      {},
      {ID_EDIT_UNDO, "Undo"},
      {ID_EDIT_REDO, "Redo"},
      {},
      {ID_VIEW_SOURCE, "Source Window", false, true},
      {},
      {ID_VIEW_PROJECT_EXPLORER, "Project Explorer", false, true},
      {ID_VIEW_TOOLS_EXPLORER, "Tools Explorer", false, true},
      {ID_VIEW_PROPERTIES_EXPLORER, "Properties Explorer", false, true},
      {ID_VIEW_SIMULATORS, "Simulators", true},
      {},
      {ID_PUBLISH, "Publish"},
      {},
      {ID_HELP_TELLMAR, "Zorvek Tellmar Help"},
  };
  return buttons;
}

// Several keys may lead to one command: Undo has Ctrl+Z and Alt+Backspace, Cut has Ctrl+X and
// Shift+Delete. The reverse does not work, because FindAccelerator stops at the first entry that
// fits, and a second entry with the same key and modifiers would never be reached.
const std::vector<Accelerator>& Accelerators() {
  using A = Accelerator;
  static const std::vector<Accelerator> keys{
      {A::kCtrl, 'N', ID_FILE_NEW},
      {A::kCtrl, 'O', ID_OPEN_PROJECT},
      {A::kCtrl, 'S', ID_FILE_SAVE},
      {A::kCtrl, 'P', ID_FILE_PRINT},
      {A::kCtrl, 'T', ID_VIEW_SIMULATORS},
      {A::kCtrl, 'W', ID_VIEW_SOURCE},
      {A::kCtrl, 'J', ID_FILE_PROPERTIES},
      {A::kCtrl, 'F', ID_EDIT_FIND},
      {A::kCtrl, 'H', ID_EDIT_REPLACE},
      {A::kCtrl, 'A', ID_EDIT_SELECT_ALL},
      {A::kCtrl, 'C', ID_EDIT_COPY},
      {A::kCtrl, 'V', ID_EDIT_PASTE},
      {A::kCtrl, 'X', ID_EDIT_CUT},
      {A::kCtrl, 'Y', ID_EDIT_REDO},
      {A::kCtrl, 'Z', ID_EDIT_UNDO},
      {A::kAlt, A::kBack, ID_EDIT_UNDO},
      {A::kNone, A::kDelete, ID_EDIT_DELETE},
      {A::kShift, A::kDelete, ID_EDIT_CUT},
      {A::kCtrl, A::kInsert, ID_EDIT_COPY},
      {A::kShift, A::kInsert, ID_EDIT_PASTE},
      {A::kNone, A::kInsert, ID_INSERT},
      {A::kNone, A::kF1, ID_HELP},
      {A::kShift, A::kF1, ID_CONTEXT_HELP},
      {A::kNone, A::kF2, ID_EDIT_RENAME},
      {A::kNone, A::kF3, ID_EDIT_REPEAT},
      {A::kNone, A::kF6, ID_NEXT_PANE},
      {A::kShift, A::kF6, ID_PREV_PANE},
      {A::kCtrl, 'B', ID_FORMAT_BOLD},
      {A::kCtrl, 'I', ID_FORMAT_ITALIC},
      {A::kCtrl, 'U', ID_FORMAT_UNDERLINE},
      {A::kCtrl, 'L', ID_ALIGN_LEFT},
      {A::kCtrl, 'E', ID_ALIGN_CENTER},
      {A::kCtrl, 'R', ID_ALIGN_RIGHT},
      {A::kCtrl, 'M', ID_INDENT_MORE},
      {A::kCtrl | A::kShift, 'M', ID_INDENT_LESS},
  };
  return keys;
}

// Modifiers must match exactly, not just be included: Ctrl+M gives ID_INDENT_MORE, Ctrl+Shift+M
// gives ID_INDENT_LESS, and Ctrl+Shift+Z finds nothing although Ctrl+Z is listed. Letters are
// stored in upper case, so the caller must pass 'N' and not 'n'. The result 0 means no match, and
// CCommandRouter::Execute refuses that id.
UINT FindAccelerator(int modifiers, int key) {
  const auto& keys = Accelerators();
  const auto it = std::find_if(keys.begin(), keys.end(),
                               [&](const Accelerator& a) { return a.modifiers == modifiers && a.key == key; });
  return it == keys.end() ? 0 : it->id;
}

// CCommandRouter::Update disables these ids before it asks any target, and Execute relies on that
// answer. A handler added for one of them therefore stays out of reach until its id is taken off
// this list.
bool IsCommandWithoutHandler(UINT id) {
  return id == ID_CHECK_SPELLING || id == ID_CHECK_LINKS || id == ID_FORMAT_PARAGRAPH || id == ID_FORMAT_BULLETS;
}

// Replaces each '[' of the first text with the name, or removes it together with one neighbouring
// blank when name is null. With the name "a" in quotes, "Save [ &As..." becomes "Save "a" &As...";
// with null it becomes "Save &As...". An empty name is not the same as null: it inserts nothing
// and both blanks stay.
std::string MenuTextWithName(const std::string& firstText, const std::string* name) {
  std::string text;
  for (std::size_t i = 0; i < firstText.size(); ++i) {
    const char c = firstText[i];
    if (c != '[') {
      text += c;
    } else if (name) {
      // Only firstText is scanned, so a '[' inside the name itself is kept as it is.
      text += *name;
    } else if (!text.empty() && text.back() == ' ') {
      // Without a name the blank that set it apart goes too ("Save As...", not "Save  As...").
      text.pop_back();
    } else if (i + 1 < firstText.size() && firstText[i + 1] == ' ') {
      // Reached when no blank stands before the mark, for example at the start of the text: "[
      // Copy" becomes "Copy" because the blank after the mark is skipped instead.
      ++i;
    }
  }
  return text;
}

// Null means that no project is open and gives the product title alone.
std::string FrameTitle(const std::string* projectName) {
  const std::string title = tellmar::kProductTitle;
  return projectName ? *projectName + " - " + title : title;
}

// The page goes after the whole frame title, so a project "Shop" with the page "Index" reads as
// "Shop", the product title, then "Index". An empty page title adds no separator.
std::string FrameTitleWithPage(const std::string& frameTitle, const std::string& pageTitle) {
  return pageTitle.empty() ? frameTitle : frameTitle + " - " + pageTitle;
}

}  // namespace shell
