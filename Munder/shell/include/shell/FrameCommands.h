// The main frame's command ids, its two menus, the New and Open drop-downs, the standard toolbar and the accelerators.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"

namespace shell {

// Commands of the main frame and of what it hosts. The numbers are the ones
// stored files and other parts of the program use.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_FIND = 57636;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_REPEAT = 57640;
inline constexpr UINT ID_EDIT_REPLACE = 57641;
inline constexpr UINT ID_EDIT_SELECT_ALL = 57642;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_EDIT_REDO = 57644;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP_INDEX = 57667;
inline constexpr UINT ID_CONTEXT_HELP = 57669;
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT ID_DEFAULT_HELP = 57671;
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_FORMATBAR = 180;

inline constexpr UINT ID_ADD_FILES = 32773;
inline constexpr UINT ID_INSERT = 32777;
inline constexpr UINT ID_EDIT_DELETE = 32779;
inline constexpr UINT ID_EDIT_RENAME = 32780;
inline constexpr UINT ID_NEW_PROJECT = 32782;
inline constexpr UINT ID_OPEN_PROJECT = 32783;
inline constexpr UINT ID_CLOSE_PROJECT = 32784;
inline constexpr UINT ID_SAVE_PROJECT = 32785;
inline constexpr UINT ID_VIEW_PROJECT_EXPLORER = 32786;
inline constexpr UINT ID_FILE_PROPERTIES = 32790;
inline constexpr UINT ID_VIEW_TOOLS_EXPLORER = 32791;
inline constexpr UINT ID_HELP_TELLMAR = 32793;
inline constexpr UINT ID_HELP_SUPPORT = 32795;
inline constexpr UINT ID_WINDOWS = 32797;
inline constexpr UINT ID_CHECK_SPELLING = 32799;
inline constexpr UINT ID_PUBLISH = 32800;
inline constexpr UINT ID_CHECK_LINKS = 32801;
inline constexpr UINT ID_PROJECT_PROPERTIES = 32802;
inline constexpr UINT ID_OPTIONS = 32803;
inline constexpr UINT ID_FORMAT_PARAGRAPH = 32804;
inline constexpr UINT ID_FORMAT_BULLETS = 32805;
inline constexpr UINT ID_VIEW_SOURCE = 32808;
inline constexpr UINT ID_FIND_IN_PROJECT = 32813;
inline constexpr UINT ID_NEW_PAGE = 32815;
inline constexpr UINT ID_NEW_FOLDER = 32816;
inline constexpr UINT ID_NEW_DEVICE_NODE = 32817;
inline constexpr UINT ID_PUBLISH_SELECTION = 32824;
inline constexpr UINT ID_FORMAT_FONT = 32825;
inline constexpr UINT ID_VIEW_PROPERTIES_EXPLORER = 32827;
inline constexpr UINT ID_WINDOW_FIRST = 32846;  ///< 32846-32850: the Window menu's five windows
inline constexpr UINT ID_WINDOW_LAST = 32850;
inline constexpr UINT ID_FILE_MRU_PROJECT1 = 32851;
inline constexpr UINT ID_FORMAT_BOLD = 32867;
inline constexpr UINT ID_FORMAT_ITALIC = 32872;
inline constexpr UINT ID_FORMAT_UNDERLINE = 32873;
inline constexpr UINT ID_ALIGN_LEFT = 32874;
inline constexpr UINT ID_ALIGN_CENTER = 32875;
inline constexpr UINT ID_ALIGN_RIGHT = 32876;
inline constexpr UINT ID_FORMAT_NUMBERING = 32877;
inline constexpr UINT ID_FORMAT_LIST_BULLETS = 32878;
inline constexpr UINT ID_INDENT_LESS = 32879;
inline constexpr UINT ID_INDENT_MORE = 32880;
inline constexpr UINT ID_FORMAT_COLOR = 32881;
inline constexpr UINT ID_VIEW_SIMULATORS = 32886;
inline constexpr UINT ID_SAVE_ALL = 32891;
inline constexpr UINT ID_WINDOW_CASCADE = 32904;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 32905;
inline constexpr UINT ID_WINDOW_TILE_VERT = 32906;
inline constexpr UINT ID_PRODUCT_NEWS = 32907;
inline constexpr UINT ID_SEND_FEEDBACK = 32908;
inline constexpr UINT ID_PROJECT_WIZARD = 32925;
inline constexpr UINT ID_MANAGE_TOOLS = 21451;
inline constexpr UINT ID_SIMULATOR_FIRST = 2024;  ///< 2024-3024: one per simulator bar
inline constexpr UINT ID_SIMULATOR_LAST = 3024;

// Window ids of the frame's bars.
inline constexpr UINT IDW_TAB_BAR = 201;
inline constexpr UINT IDW_STANDARD_TOOLBAR = 106;
inline constexpr UINT IDW_FORMAT_TOOLBAR = 107;
inline constexpr UINT IDC_FONT_SIZE_BOX = 105;
inline constexpr UINT IDC_PARAGRAPH_STYLE_BOX = 250;
inline constexpr UINT ID_STATUS_ICON_PANE = 103;

/// One entry of a menu: a command, a separator or a popup with its entries.
struct MenuEntry {
  enum class Kind { Command, Separator, Popup };
  Kind kind = Kind::Command;
  UINT id = 0;       ///< the command (0 for separators and popups)
  std::string text;  ///< as shown, '\t' before the accelerator text
  std::vector<MenuEntry> items;
  bool checkable = false;  ///< carries a check mark while its bar (or the source row) shows
};

/// Menu resource 128, shown while no project is open.
const std::vector<MenuEntry>& StartMenu();
/// Menu resource 129, shown while a project is open.
const std::vector<MenuEntry>& ProjectMenu();
/// Menu resource 168: the "FileNew" and "FileOpen" drop-downs of the New and
/// Open Project toolbar buttons.
const std::vector<MenuEntry>& DropDownMenus();

/// A button of the standard toolbar; id 0 is a gap.
struct ToolbarButton {
  UINT id = 0;
  const char* tip = "";
  bool dropDown = false;  ///< opens a menu from its arrow
  bool toggle = false;    ///< stays pressed while its bar (or the source row) shows
};
const std::vector<ToolbarButton>& StandardToolbar();

/// A key of the accelerator table.
struct Accelerator {
  enum Modifier : int { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };
  /// Keys that are not letters; a letter key is its upper-case ASCII code.
  enum Key : int { kBack = 8, kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70, kF2, kF3, kF6 = 0x75 };
  int modifiers = kNone;
  int key = 0;
  UINT id = 0;
};
const std::vector<Accelerator>& Accelerators();
/// The command of a key (a letter as its upper-case code), or 0.
UINT FindAccelerator(int modifiers, int key);

/// Commands nothing in the program handles; they stay disabled.
bool IsCommandWithoutHandler(UINT id);

/// A menu text whose every "[" is replaced by `name`; without a name the "["
/// is removed.
std::string MenuTextWithName(const std::string& firstText, const std::string* name);

/// The frame's title: "Zorvek Tellmar", or the project's name before " - Zorvek Tellmar".
std::string FrameTitle(const std::string* projectName);
/// The window's text: the frame's title with the active page's title after
/// " - ", or the title alone without an active page or a page title.
std::string FrameTitleWithPage(const std::string& frameTitle, const std::string& pageTitle);

/// The help book, inside the install folder, and the topic Help opens it at.
inline constexpr const char* kHelpBook = "Help/tellmar.hhp";
inline constexpr const char* kHelpWelcomeTopic = "welcome_to_tellmar.htm";

}  // namespace shell
