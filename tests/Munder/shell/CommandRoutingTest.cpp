// The command layer: the tables of the two menus and the keys, the focus route, enabling and the routing guard.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "RecordedUpdate.h"
#include "shell/CommandRouting.h"
#include "shell/FrameCommands.h"

namespace shell {
namespace {

// A target that handles the ids it is given and records who ran what.
class Target : public CCmdTarget {
 public:
  // Each handler copies name and id, since both are gone once the constructor returns, but holds
  // log by reference, so the vector must outlive the target. A run adds "name:id", for example
  // "page:57643". An empty id list makes a target that handles nothing.
  Target(std::string name, std::vector<std::string>& log, std::vector<UINT> ids) {
    for (UINT id : ids) OnCommand(id, [&log, name, id] { log.push_back(name + ":" + std::to_string(id)); });
  }
};

// Searches the top level only and compares the text with its ampersand. The result points into the
// menu passed in, so it is good only while that menu lives; nullptr means no such popup.
const std::vector<MenuEntry>* FindPopup(const std::vector<MenuEntry>& menu, const std::string& text) {
  for (const MenuEntry& entry : menu) {
    if (entry.kind == MenuEntry::Kind::Popup && entry.text == text) return &entry.items;
  }
  return nullptr;
}

// Nested popups are flattened into one map and separators are skipped. If an id occurs twice, the
// text met last replaces the earlier one.
void CollectIds(const std::vector<MenuEntry>& menu, std::map<UINT, std::string>& ids) {
  for (const MenuEntry& entry : menu) {
    if (entry.kind == MenuEntry::Kind::Popup) CollectIds(entry.items, ids);
    if (entry.kind == MenuEntry::Kind::Command) ids[entry.id] = entry.text;
  }
}

TEST(FrameCommandsTest, TheTwoMenusHoldTheirTopLevelPopupsAndTheCommandsOfEachState) {
  std::vector<std::string> start, project;
  for (const MenuEntry& e : StartMenu()) start.push_back(e.text);
  for (const MenuEntry& e : ProjectMenu()) project.push_back(e.text);
  // Comparing whole lists fixes the order and the ampersands as well as the names.
  EXPECT_EQ(start, (std::vector<std::string>{"&File", "&View", "&Tools", "&Help"}));
  EXPECT_EQ(project, (std::vector<std::string>{"&File", "&Edit", "&View", "F&ormat", "&Tools", "&Window", "&Help"}));

  std::map<UINT, std::string> startIds, projectIds;
  CollectIds(StartMenu(), startIds);
  CollectIds(ProjectMenu(), projectIds);
  // Page commands exist only with a project; the project commands in both.
  for (UINT id : {ID_FILE_SAVE, ID_EDIT_UNDO, ID_VIEW_SOURCE, ID_PUBLISH, ID_WINDOW_TILE_VERT}) {
    EXPECT_EQ(startIds.count(id), 0u) << id;
    EXPECT_EQ(projectIds.count(id), 1u) << id;
  }
  for (UINT id : {ID_NEW_PROJECT, ID_PROJECT_WIZARD, ID_OPEN_PROJECT, ID_CLOSE_PROJECT, ID_FILE_MRU_PROJECT1,
                  ID_FILE_MRU_FILE1, ID_APP_EXIT, ID_OPTIONS, ID_APP_ABOUT, ID_VIEW_TOOLBAR}) {
    // at() throws if either menu lacks the id, so this line checks that the command is in both
    // menus as well as that its text is the same.
    EXPECT_EQ(startIds.at(id), projectIds.at(id)) << id;
  }
  // The lone bracket is the place where MenuTextWithName later puts the page's name; the menu
  // tables hold the bare pattern.
  EXPECT_EQ(projectIds.at(ID_FILE_SAVE), "&Save [\tCtrl+S");
  EXPECT_EQ(projectIds.at(ID_FILE_SAVE_AS), "Save [ &As...");
  EXPECT_EQ(projectIds.at(ID_EDIT_DELETE), "&Delete\tDel");
  // The Window menu starts with its three commands; the window list follows them.
  const auto* window = FindPopup(ProjectMenu(), "&Window");
  // Both ASSERTs guard the lines after them: a null popup must not be dereferenced, nor item 2
  // read from a shorter list.
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->size(), 3u);
  EXPECT_EQ((*window)[2].text, "Tile &Vertically");
}

// A menu as an outline: "text id" per command, "-" per separator, a popup's items indented under it.
std::string Outline(const std::vector<MenuEntry>& menu, const std::string& indent = "") {
  // Each level of recursion passes down two more blanks, so &Standard, inside Toolbars inside
  // &View, is indented by four.
  std::string out;
  for (const MenuEntry& entry : menu) {
    switch (entry.kind) {
      case MenuEntry::Kind::Separator: out += indent + "-\n"; break;
      case MenuEntry::Kind::Command: out += indent + entry.text + " " + std::to_string(entry.id) + "\n"; break;
      case MenuEntry::Kind::Popup: out += indent + entry.text + ":\n" + Outline(entry.items, indent + "  "); break;
    }
  }
  return out;
}

// The ids are written as numbers and not as constants, so that renumbering a command fails here as
// surely as moving or renaming it.
TEST(FrameCommandsTest, EachMenuHoldsItsItemsInTheirOrder) {
  // Both menus share this beginning of View; the project menu adds its Source command after it.
  // The Help text below is the same in both.
  const std::string view =
      "&View:\n  &Simulators:\n  Toolbars:\n    &Standard 59392\n    &Formatting 180\n  T&ools Explorer 32791\n"
      "  &Project Explorer 32786\n  Pr&operties Explorer 32827\n";
  const std::string help =
      "&Help:\n  Tellmar &Help... 32793\n  Product &News... 32907\n  Send &Feedback... 32908\n"
      "  &On-line Support... 32795\n  -\n  &About Tellmar... 57664\n";
  EXPECT_EQ(
      Outline(StartMenu()),
      "&File:\n  &New:\n    P&roject...\tCtrl+N 32782\n    Project &Wizard... 32925\n"
      "  &Open Project...\tCtrl+O 32783\n  &Close Project 32784\n  -\n  P&rint Setup... 57606\n  -\n"
      "  Recent Files:\n    Recent File 57616\n  Recent Projects:\n    Recent Project 32851\n  -\n  E&xit 57665\n" +
          view + "&Tools:\n  &Options... 32803\n" + help);
  EXPECT_EQ(Outline(ProjectMenu()),
            "&File:\n  &New:\n    &Page 32815\n    &Folder 32816\n    &Device Node... 32817\n    -\n"
            "    P&roject...\tCtrl+N 32782\n    Project &Wizard... 32925\n"
            "  Op&en... 57601\n  C&lose 57602\n  -\n  &Open Project...\tCtrl+O 32783\n  &Close Project 32784\n  -\n"
            "  &Save [\tCtrl+S 57603\n  Save [ &As... 57604\n  Sa&ve All 32891\n  -\n  Add Files to Project... 32773\n"
            "  -\n  &Print...\tCtrl+P 57607\n  -\n  P&roperties 32790\n  -\n"
            "  Recent Files:\n    Recent File 57616\n  Recent Projects:\n    Recent Project 32851\n  -\n  E&xit 57665\n"
            "&Edit:\n  &Undo 57643\n  &Redo 57644\n  -\n  Cu&t 57635\n  &Copy 57634\n  &Paste 57637\n"
            "  &Select All 57642\n  -\n  &Rename\tF2 32780\n  &Delete\tDel 32779\n  -\n  &Find... 57636\n"
            "  Find in Pro&ject... 32813\n  R&eplace\tCtrl+H 57641\n" +
                view + "  So&urce\tCtrl+W 32808\n" +
                "F&ormat:\n  &Font... 32825\n  &Paragraph... 32804\n  &Bullets and Numbering... 32805\n"
                "&Tools:\n  &Check Spelling... 32799\n  -\n  &Publish... 32800\n  Check &Links... 32801\n"
                "  P&roject Properties... 32802\n  -\n  &Options... 32803\n"
                "&Window:\n  &Cascade 32904\n  &Tile Horizontally 32905\n  Tile &Vertically 32906\n" +
                help);
  // The drop-down menus reuse the ids of the main menu under their own texts: New Project is 32782
  // in both, but here it carries no key text.
  EXPECT_EQ(Outline(DropDownMenus()),
            "FileNew:\n  Page 32815\n  &Folder 32816\n  &Device Node... 32817\n  P&roject... 32782\n"
            "  Project &Wizard... 32925\nFileOpen:\n  Page... 57601\n  Project... 32783\n");
}

TEST(FrameCommandsTest, KeysFindTheirCommandsWithTheirModifiersOnly) {
  using A = Accelerator;
  // An id of 0 stands for a key that finds no command.
  struct Case {
    int modifiers;
    int key;
    UINT id;
  };
  // The modifiers have to match exactly. Ctrl+Z is Undo, while Z alone and Ctrl+Alt+Z find
  // nothing, and Shift is all that separates Indent More from Indent Less on Ctrl+M. A command may
  // have several keys: Undo also answers to Alt+Backspace.
  for (const Case& c : {Case{A::kCtrl, 'Z', ID_EDIT_UNDO}, Case{A::kAlt, A::kBack, ID_EDIT_UNDO},
                        Case{A::kCtrl, 'Y', ID_EDIT_REDO}, Case{A::kCtrl, 'B', ID_FORMAT_BOLD},
                        Case{A::kCtrl, 'M', ID_INDENT_MORE}, Case{A::kCtrl | A::kShift, 'M', ID_INDENT_LESS},
                        Case{A::kNone, A::kDelete, ID_EDIT_DELETE}, Case{A::kShift, A::kDelete, ID_EDIT_CUT},
                        Case{A::kShift, A::kF6, ID_PREV_PANE}, Case{A::kCtrl, 'N', ID_FILE_NEW}, Case{A::kNone, 'Z', 0},
                        Case{A::kCtrl | A::kAlt, 'Z', 0}, Case{A::kCtrl, 'Q', 0}}) {
    EXPECT_EQ(FindAccelerator(c.modifiers, c.key), c.id) << c.modifiers << "+" << c.key;
  }
}

TEST(FrameCommandsTest, NamesReplaceTheBracketAndTitlesFollowTheProject) {
  // The quotes are part of the name given here; MenuTextWithName inserts the text as it is and
  // adds none.
  const std::string name = "\"index.wml\"";
  EXPECT_EQ(MenuTextWithName("&Save [\tCtrl+S", &name), "&Save \"index.wml\"\tCtrl+S");
  EXPECT_EQ(MenuTextWithName("Save [ &As...", &name), "Save \"index.wml\" &As...");
  // Without a name no double or trailing blank is left.
  EXPECT_EQ(MenuTextWithName("&Save [\tCtrl+S", nullptr), "&Save\tCtrl+S");
  // The bracket takes one neighbouring blank with it. "Save [ &As..." has a blank on both sides
  // and keeps one, "&Save [" loses the blank before the tab, and "[ first" loses the one after the
  // bracket.
  EXPECT_EQ(MenuTextWithName("Save [ &As...", nullptr), "Save &As...");
  EXPECT_EQ(MenuTextWithName("[ first", nullptr), "first");
  const std::string project = "Shop";
  // A null pointer means that no project is open, which leaves the bare program name as the title.
  EXPECT_EQ(FrameTitle(nullptr), "Zorvek Tellmar");
  EXPECT_EQ(FrameTitle(&project), "Shop - Zorvek Tellmar");

  // The first text a command showed stays the pattern for every later name.
  RecordedUpdate save(ID_FILE_SAVE, "&Save [\tCtrl+S");
  SetMenuTextWithName(save, &name);
  EXPECT_EQ(save.shown, "&Save \"index.wml\"\tCtrl+S");
  // This update carries no text, as for a toolbar button, so there is no pattern to fill and
  // nothing may be shown.
  RecordedUpdate button(ID_FILE_SAVE);
  SetMenuTextWithName(button, &name);
  EXPECT_EQ(button.shown, "");
}

TEST(CommandRoutingTest, TheFocusRouteEndsAtTheFirstBarAndNeedsTheMainFrameAbove) {
  std::vector<std::string> log;
  Target tree("tree", log, {}), bar("bar", log, {}), inner("inner", log, {}), frame("frame", log, {});
  // The first flag marks the main frame, the second a bar. The plain window has no target, so it
  // adds nothing to a route and doesn't end it either.
  const RouteWindow treeWindow{&tree, false, false};
  const RouteWindow barWindow{&bar, false, true};
  const RouteWindow plain{nullptr, false, false};
  const RouteWindow mainFrame{&frame, true, false};

  // The windows are listed from the focused one outward. Here tree is taken, plain is skipped, bar
  // is taken and ends the route, so inner is left out. The main frame must be in the list but
  // never becomes part of the result.
  EXPECT_EQ(FocusRoute({treeWindow, plain, barWindow, {&inner, false, false}, mainFrame}),
            (std::vector<CCmdTarget*>{&tree, &bar}));
  // With no bar on the way, the targets below the main frame still make up the route.
  EXPECT_EQ(FocusRoute({{&inner, false, false}, plain, mainFrame}), std::vector<CCmdTarget*>{&inner});
  EXPECT_TRUE(FocusRoute({mainFrame}).empty());
  // A window of another top-level window, bar or not, is not asked.
  EXPECT_TRUE(FocusRoute({treeWindow, barWindow}).empty());
  EXPECT_TRUE(FocusRoute({treeWindow, plain}).empty());
}

TEST(CommandRoutingTest, TheFocusedBarTakesItsCommandsBeforeThePageAndTheRestFallThrough) {
  std::vector<std::string> log;
  // The ids overlap on purpose: Copy is in the explorer and the page, Undo in the page and the
  // frame. The log then shows which of two willing targets was asked first.
  Target explorer("explorer", log, {ID_EDIT_COPY, ID_EDIT_DELETE});
  Target page("page", log, {ID_EDIT_COPY, ID_EDIT_UNDO});
  Target frame("frame", log, {ID_OPEN_PROJECT, ID_EDIT_UNDO});
  CCommandRouter router;
  const std::vector<CCmdTarget*> focus{&explorer};
  const std::vector<CCmdTarget*> standard{&page, &frame};

  for (UINT id : {ID_EDIT_COPY, ID_EDIT_DELETE, ID_EDIT_UNDO, ID_OPEN_PROJECT}) {
    EXPECT_TRUE(router.Execute(id, focus, standard)) << id;
  }
  // No target handles Paste, so Execute reports false and adds nothing to the log.
  EXPECT_FALSE(router.Execute(ID_EDIT_PASTE, focus, standard));
  // Copy and Delete stop at the focused explorer. Undo isn't there and falls to the page, ahead of
  // the frame's own Undo, and only Open Project gets as far as the frame.
  EXPECT_EQ(log, (std::vector<std::string>{"explorer:57634", "explorer:32779", "page:57643", "frame:32783"}));

  // Without the bar's focus, the page has Copy and Delete goes nowhere.
  log.clear();
  EXPECT_TRUE(router.Execute(ID_EDIT_COPY, {}, standard));
  EXPECT_FALSE(router.Execute(ID_EDIT_DELETE, {}, standard));
  EXPECT_EQ(log, std::vector<std::string>{"page:57634"});
}

TEST(CommandRoutingTest, ACommandIsEnabledByItsUpdateElseByHavingAHandlerAnywhere) {
  std::vector<std::string> log;
  // The page claims Check Spelling so that the test can show the command staying disabled in spite
  // of a handler.
  Target page("page", log, {ID_EDIT_UNDO, ID_CHECK_SPELLING});
  Target frame("frame", log, {ID_CLOSE_PROJECT});
  bool projectOpen = false;
  // projectOpen is captured by reference, so setting it later changes the answer without
  // registering the update again.
  frame.OnUpdate(ID_CLOSE_PROJECT, [&](CCmdUI& u) { u.Enable(projectOpen); });
  CCommandRouter router;
  const std::vector<CCmdTarget*> standard{&page, &frame};

  struct Case {
    UINT id;
    bool enabled;
  };
  // Undo has a handler; Paste none; the four commands nothing handles stay
  // disabled even where something claims them; Close Project asks its update.
  for (const Case& c : {Case{ID_EDIT_UNDO, true}, Case{ID_EDIT_PASTE, false}, Case{ID_CHECK_SPELLING, false},
                        Case{ID_CHECK_LINKS, false}, Case{ID_FORMAT_PARAGRAPH, false}, Case{ID_FORMAT_BULLETS, false},
                        Case{ID_CLOSE_PROJECT, false}}) {
    // A fresh record for each case, so an answer left over from the command before can't pass for
    // this one's.
    RecordedUpdate update(c.id);
    router.Update(update, {}, standard);
    EXPECT_EQ(update.enabled, c.enabled) << c.id;
  }
  // A disabled command does not run, even when its handler exists.
  EXPECT_FALSE(router.Execute(ID_CLOSE_PROJECT, {}, standard));
  EXPECT_FALSE(router.Execute(ID_CHECK_SPELLING, {}, standard));
  projectOpen = true;
  // The same update now answers true, and Execute follows it. Enabling is asked anew at each call
  // and not remembered from the refusal above.
  EXPECT_TRUE(router.IsEnabled(ID_CLOSE_PROJECT, {}, standard));
  EXPECT_TRUE(router.Execute(ID_CLOSE_PROJECT, {}, standard));
  // A single entry proves that the two refused calls ran no handler at all.
  EXPECT_EQ(log, std::vector<std::string>{"frame:32784"});
}

TEST(CommandRoutingTest, ACommandRoutedFromAHandlerSkipsTheFocusRoute) {
  std::vector<std::string> log;
  CCommandRouter router;
  // Both targets handle Copy, so the log tells whether the focus route or the standard route was
  // used.
  Target bar("bar", log, {ID_EDIT_COPY});
  Target frame("frame", log, {ID_EDIT_COPY});
  const std::vector<CCmdTarget*> focus{&bar};
  std::vector<CCmdTarget*> standard{&frame};
  // The frame's Rename sends Copy again while it is routed.
  frame.OnCommand(ID_EDIT_RENAME, [&] { (void)router.Execute(ID_EDIT_COPY, focus, standard); });
  // The bar has no Rename, so the frame's handler runs and sends Copy from inside this call.
  // Although it passes the focus route along, the nested Copy must go to the frame; otherwise the
  // first entry would read "bar:57634".
  EXPECT_TRUE(router.Execute(ID_EDIT_RENAME, focus, standard));
  // Once Rename has returned, the same call with the same arguments reaches the bar again, so the
  // skip lasts only as long as the outer command.
  EXPECT_TRUE(router.Execute(ID_EDIT_COPY, focus, standard));
  EXPECT_EQ(log, (std::vector<std::string>{"frame:57634", "bar:57634"}));
}

}  // namespace
}  // namespace shell
