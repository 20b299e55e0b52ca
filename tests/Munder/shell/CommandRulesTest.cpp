// The main frame's and the page window's command rules, answered over made-up states without a window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "RecordedUpdate.h"
#include "shell/CommandRules.h"
#include "shell/FrameCommands.h"
#include "shell/MakerAddresses.h"
#include "shell/TellmarApp.h"

namespace shell {
namespace {

// Stands in for the main frame: every question is answered from a plain field. The initial values
// describe a program with no project, no pages and nothing shown, so a case sets only the state
// its rule depends on.
struct FakeFrame : IFrameCommandState {
  bool HasOpenProject() override { return project; }
  bool HasProjectDialogs() override { return dialogs; }
  bool HasExplorerBar() override { return explorerBar; }
  bool ExplorerBarEnables(UINT id) override { return barEnables.count(id) != 0; }
  bool HasProjectExplorer() override { return explorer; }
  bool IsProjectExplorerTheBar() override { return explorerIsBar; }
  // The three questions about shown bars share one set, keyed by command id, so a case marks an
  // explorer, a toolbar or a simulator in the same way.
  bool IsBarShown(UINT id) override { return shown.count(id) != 0; }
  bool IsToolBarShown(UINT id) override { return shown.count(id) != 0; }
  bool IsSimulatorMarked(UINT id) override { return shown.count(id) != 0; }
  bool CanShowWebPages() override { return webPages; }
  // Derived from the page count, so a fake can't claim an active page while having no page
  // windows.
  bool HasActivePage() override { return pages > 0; }
  std::size_t CountPageWindows() override { return pages; }
  // The project list answers at index 0 and the file list only at index 1. The different positions
  // let a test catch a rule that reads the wrong list or is off by one.
  std::string RecentProjectAt(int index) override { return index < 1 ? recentProject : std::string(); }
  std::string RecentFileAt(int index) override { return index == 1 ? recentFile : std::string(); }

  bool project = false;
  bool dialogs = false;
  bool explorerBar = false;
  bool explorer = false;
  bool explorerIsBar = false;
  bool webPages = false;
  std::size_t pages = 0;
  std::set<UINT> barEnables;
  std::set<UINT> shown;
  std::string recentProject;
  std::string recentFile;
};

// A page window whose views answer with `viewEnables` and a check mark, and count the questions.
struct FakePage : IPageCommandState {
  bool IsSourceRowShown() override { return sourceShown; }
  bool IsSourceViewActive() override { return sourceActive; }
  bool IsPageReadOnly() override { return readOnly; }
  std::string PageName() override { return "index.wml"; }
  // The edit and design questions ignore the id and differ only in the flag that decides whether
  // there is an answer, so every command of a kind gets the same reply.
  bool UpdateEditCommand(UINT, CCmdUI& update) override { return Answer(hasView, update); }
  bool UpdateDesignCommand(UINT, CCmdUI& update) override { return Answer(designKnows, update); }

  // The question is counted before the refusal, so a view that gives no answer still counts as
  // asked. A refusal leaves the update untouched and returns false. An answer always sets the
  // check mark, which shows a test that the reply came from the view and not from the rule.
  bool Answer(bool answers, CCmdUI& update) {
    ++asked;
    if (!answers) return false;
    update.Enable(viewEnables);
    update.SetCheck(true);
    return true;
  }

  bool sourceShown = false;
  bool sourceActive = false;
  bool readOnly = false;
  bool hasView = true;
  bool designKnows = true;
  bool viewEnables = true;
  int asked = 0;
};

// Finds the rule for one command, applies it to the state and returns what it did to the update.
// type_identity_t keeps the state argument out of template deduction: State comes from the rules
// alone, and a FakeFrame then converts to its interface. Without it the two arguments would deduce
// different types and the call wouldn't compile.
template <class State>
RecordedUpdate Answer(std::span<const CommandRule<State>> rules, std::type_identity_t<State>& state, UINT id,
                      std::string text = {}) {
  RecordedUpdate update(id, std::move(text));
  const CommandRule<State>* rule = FindRule(rules, id);
  // A missing rule is reported with its id, and the untouched update is returned, so a loop over
  // many commands goes on to the rest.
  EXPECT_NE(rule, nullptr) << id;
  if (rule != nullptr) ApplyRule(*rule, state, update);
  return update;
}

// One row: a state, a command and the expected answer. For checked, nullopt means that the rule
// must not touch the mark, which is not the same as clearing it with false.
struct FrameCase {
  const char* what;
  UINT id;
  std::function<void(FakeFrame&)> set;
  bool enabled;
  std::optional<bool> checked = std::nullopt;
};

TEST(CommandRulesTest, TheFramesCommandsFollowTheProjectTheExplorerTheBarsAndThePages) {
  const auto none = [](FakeFrame&) {};
  const auto project = [](FakeFrame& f) { f.project = true; };
  // The project explorer is itself the explorer bar here. In that state the publish commands
  // depend on what the bar enables, not just on the project and explorer being there.
  const auto barProject = [](FakeFrame& f) { f.project = f.explorerBar = f.explorer = f.explorerIsBar = true; };
  // An id inside the simulator range, used together with ID_SIMULATOR_LAST to show that one rule
  // covers the range and still looks up each id by itself.
  const UINT sim = ID_SIMULATOR_FIRST + 3;
  // New has two sources: without a project it follows the project dialogs, with one it follows the
  // explorer bar alone, so having dialogs doesn't help there. The window rows count from
  // ID_WINDOW_FIRST: with two pages, offset 0 is enabled and checked, offset 1 enabled and
  // unchecked, and offset 2 disabled.
  const FrameCase cases[] = {
      {"no project to close", ID_CLOSE_PROJECT, none, false},
      {"a project to close", ID_CLOSE_PROJECT, project, true},
      {"a project to save", ID_SAVE_PROJECT, project, true},
      {"no project to save", ID_SAVE_PROJECT, none, false},
      {"New Project without its dialog", ID_NEW_PROJECT, none, false},
      {"New Project with its dialog", ID_NEW_PROJECT, [](FakeFrame& f) { f.dialogs = true; }, true},
      {"the wizard with its dialogs", ID_PROJECT_WIZARD, [](FakeFrame& f) { f.dialogs = true; }, true},
      {"New without a project makes one", ID_FILE_NEW, [](FakeFrame& f) { f.dialogs = true; }, true},
      {"New without a project or dialog", ID_FILE_NEW, none, false},
      {"New in a project is the explorer's", ID_FILE_NEW,
       [](FakeFrame& f) {
         f.project = f.explorerBar = true;
         // The dialogs stay absent in this row, so the bar's answer alone has to enable New.
         f.barEnables = {ID_FILE_NEW};
       },
       true},
      {"New in a project the explorer refuses", ID_FILE_NEW,
       [](FakeFrame& f) { f.project = f.dialogs = f.explorerBar = true; }, false},
      {"New in a project without the explorer bar", ID_FILE_NEW, [](FakeFrame& f) { f.project = f.dialogs = true; },
       false},
      {"Publish where the bar allows it", ID_PUBLISH,
       [&](FakeFrame& f) {
         barProject(f);
         f.barEnables = {ID_PUBLISH};
       },
       true},
      {"Publish where the bar refuses it", ID_PUBLISH, barProject, false},
      {"Publish Selection where the bar refuses only Publish", ID_PUBLISH_SELECTION,
       [&](FakeFrame& f) {
         barProject(f);
         // Only the selection's id is in the set, so the rule must ask the bar about its own
         // command and not about Publish.
         f.barEnables = {ID_PUBLISH_SELECTION};
       },
       true},
      {"Publish through a stand-in explorer", ID_PUBLISH, [](FakeFrame& f) { f.project = f.explorer = true; }, true},
      {"Publish without a project", ID_PUBLISH, [](FakeFrame& f) { f.explorer = true; }, false},
      {"project properties through the explorer", ID_PROJECT_PROPERTIES,
       [](FakeFrame& f) { f.project = f.explorer = true; }, true},
      {"project properties without an explorer", ID_PROJECT_PROPERTIES, project, false},
      {"find in project without an explorer", ID_FIND_IN_PROJECT, project, false},
      {"Save All by the explorer bar", ID_SAVE_ALL, [](FakeFrame& f) { f.project = f.explorerBar = true; }, true},
      {"Save All without the explorer bar", ID_SAVE_ALL, [](FakeFrame& f) { f.project = f.explorer = true; }, false},
      {"a shown explorer", ID_VIEW_TOOLS_EXPLORER, [](FakeFrame& f) { f.shown = {ID_VIEW_TOOLS_EXPLORER}; }, true,
       true},
      {"a hidden explorer", ID_VIEW_PROPERTIES_EXPLORER, [](FakeFrame& f) { f.shown = {ID_VIEW_TOOLS_EXPLORER}; }, true,
       false},
      {"a shown toolbar", ID_VIEW_FORMATBAR, [](FakeFrame& f) { f.shown = {ID_VIEW_FORMATBAR}; }, true, true},
      {"a hidden toolbar", ID_VIEW_TOOLBAR, none, true, false},
      {"a simulator whose bar shows", sim, [&](FakeFrame& f) { f.shown = {sim}; }, true, true},
      {"a simulator whose bar is hidden", ID_SIMULATOR_LAST, [&](FakeFrame& f) { f.shown = {sim}; }, true, false},
      {"View Simulators", ID_VIEW_SIMULATORS, none, true},
      {"Options", ID_OPTIONS, none, true},
      {"Product News without a page viewer", ID_PRODUCT_NEWS, none, false},
      {"Product News with a page viewer", ID_PRODUCT_NEWS, [](FakeFrame& f) { f.webPages = true; }, true},
      {"the help book", ID_HELP_TELLMAR, none, true},
      {"the help index", ID_HELP_INDEX, none, true},
      {"Open of a page without a project", ID_FILE_OPEN, none, false},
      {"Open of a page in a project", ID_FILE_OPEN, project, true},
      // Each Window command needs a page window.
      {"Cascade without a page", ID_WINDOW_CASCADE, project, false},
      {"Tile Horizontally without a page", ID_WINDOW_TILE_HORZ, project, false},
      {"Tile Vertically without a page", ID_WINDOW_TILE_VERT, project, false},
      {"the Windows list without a page", ID_WINDOWS, project, false},
      {"Cascade with a page", ID_WINDOW_CASCADE, [](FakeFrame& f) { f.pages = 1; }, true},
      {"Tile Horizontally with a page", ID_WINDOW_TILE_HORZ, [](FakeFrame& f) { f.pages = 1; }, true},
      {"Tile Vertically with a page", ID_WINDOW_TILE_VERT, [](FakeFrame& f) { f.pages = 1; }, true},
      {"the Windows list with a page", ID_WINDOWS, [](FakeFrame& f) { f.pages = 1; }, true},
      {"the active page's window", ID_WINDOW_FIRST, [](FakeFrame& f) { f.pages = 2; }, true, true},
      {"another page's window", ID_WINDOW_FIRST + 1, [](FakeFrame& f) { f.pages = 2; }, true, false},
      {"a window past the pages", ID_WINDOW_FIRST + 2, [](FakeFrame& f) { f.pages = 2; }, false, false},
      {"the last window of five", ID_WINDOW_LAST, [](FakeFrame& f) { f.pages = 5; }, true, false},
  };
  for (const FrameCase& c : cases) {
    // A new frame for every row keeps the state of one case from leaking into the next.
    FakeFrame frame;
    c.set(frame);
    const RecordedUpdate update = Answer(FrameCommandRules(), frame, c.id);
    EXPECT_EQ(update.enabled, c.enabled) << c.what;
    EXPECT_EQ(update.checked, c.checked) << c.what;
  }
}

TEST(CommandRulesTest, TheApplicationsCommandsFollowTheRecentLists) {
  FakeFrame frame;
  // The frame is captured by reference, so the same lambda gives new answers after the recent
  // lists are filled below. It returns an optional, which is empty if the rule never enabled or
  // disabled the command.
  const auto enabled = [&frame](UINT id) { return Answer(AppCommandRules(), frame, id).enabled; };
  // With empty lists the recent commands do have rules, but these disable them.
  EXPECT_EQ(enabled(CTellmarApp::kFirstRecentProject), false);
  EXPECT_EQ(enabled(CTellmarApp::kFirstRecentFile + 1), false);
  frame.recentProject = "/work/Sample/Sample.zpj";
  frame.recentFile = "/work/Sample/index.wml";
  EXPECT_EQ(enabled(CTellmarApp::kFirstRecentProject), true);
  // The fake has a project at index 0 and a file at index 1 only, so of each pair of neighbouring
  // ids exactly one is enabled.
  EXPECT_EQ(enabled(CTellmarApp::kFirstRecentProject + 1), false);
  EXPECT_EQ(enabled(CTellmarApp::kFirstRecentFile + 1), true);
  EXPECT_EQ(enabled(CTellmarApp::kFirstRecentFile), false);
  // The lists' ranges hold twice the list's length (the program's two menus).
  EXPECT_EQ(enabled(CTellmarApp::kFirstRecentFile + 2 * CTellmarApp::kRecentListSize - 1), false);
  // One id past the doubled range finds no rule at all, which pins the end of the range.
  EXPECT_EQ(FindRule(AppCommandRules(), CTellmarApp::kFirstRecentFile + 2 * CTellmarApp::kRecentListSize), nullptr);
  for (UINT id :
       {ID_APP_ABOUT, ID_FILE_PRINT_SETUP, ID_MAKER_WEB_SITE, ID_MAKER_ADD_ONS, ID_HELP_SUPPORT, ID_SEND_FEEDBACK}) {
    // These commands don't depend on the recent lists and are enabled with no project open.
    EXPECT_EQ(enabled(id), true) << id;
  }
}

TEST(CommandRulesTest, SaveNamesThePageInItsMenuTextOnlyInAPageWindow) {
  FakeFrame frame;
  // The frame's own rules answer when there is no page window: both commands are disabled, and the
  // bracket is removed along with its spare blank.
  for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
    const RecordedUpdate update =
        Answer(FrameCommandRules(), frame, id, id == ID_FILE_SAVE ? "&Save [\tCtrl+S" : "Save [ &As...");
    EXPECT_EQ(update.enabled, false) << id;
    EXPECT_EQ(update.shown, id == ID_FILE_SAVE ? "&Save\tCtrl+S" : "Save &As...");
  }
  FakePage page;
  // PageName gives the bare index.wml, and the quotes in the expected text are added by the rule.
  RecordedUpdate update = Answer(PageCommandRules(), page, ID_FILE_SAVE, "&Save [\tCtrl+S");
  EXPECT_EQ(update.enabled, true);
  EXPECT_EQ(update.shown, "&Save \"index.wml\"\tCtrl+S");
  // The same page is asked again after it turns read-only, so the lost Save comes from that flag
  // alone.
  page.readOnly = true;
  EXPECT_EQ(Answer(PageCommandRules(), page, ID_FILE_SAVE, "&Save [\tCtrl+S").enabled, false);
}

TEST(CommandRulesTest, APageWindowsCommandsFollowItsRowsAndAskItsViews) {
  // asked is the number of questions that reach the page's views. 0 means that the rule decided by
  // itself, 1 that it passed the command on.
  struct Case {
    const char* what;
    UINT id;
    std::function<void(FakePage&)> set;
    bool enabled;
    std::optional<bool> checked;
    int asked;
  };
  const auto none = [](FakePage&) {};
  // Where a view answers, the expected mark is true because the fake always sets it: Undo comes
  // out disabled yet checked. Where the view is asked but gives no answer, as for Cut without a
  // view, the rule has to disable the command itself and leave the mark alone. Bold in the source
  // view is refused before any view is asked.
  const Case cases[] = {
      {"Source with the row shown", ID_VIEW_SOURCE, [](FakePage& p) { p.sourceShown = true; }, true, true, 0},
      {"Source with the row hidden", ID_VIEW_SOURCE, none, true, false, 0},
      {"Close", ID_FILE_CLOSE, none, true, std::nullopt, 0},
      {"Properties in the design view", ID_FILE_PROPERTIES, none, true, std::nullopt, 0},
      {"Properties in the source view", ID_FILE_PROPERTIES, [](FakePage& p) { p.sourceActive = true; }, false,
       std::nullopt, 0},
      {"Undo as the view answers", ID_EDIT_UNDO, [](FakePage& p) { p.viewEnables = false; }, false, true, 1},
      {"Replace as the view answers", ID_EDIT_REPLACE, none, true, true, 1},
      {"Cut without a view", ID_EDIT_CUT, [](FakePage& p) { p.hasView = false; }, false, std::nullopt, 1},
      {"Bold as the design view answers", ID_FORMAT_BOLD, none, true, true, 1},
      {"the text colour as the design view answers", ID_FORMAT_COLOR, none, true, true, 1},
      {"Bold in the source view, the design view unasked", ID_FORMAT_BOLD, [](FakePage& p) { p.sourceActive = true; },
       false, std::nullopt, 0},
      {"a command the design view does not know", ID_ALIGN_CENTER, [](FakePage& p) { p.designKnows = false; }, false,
       std::nullopt, 1},
  };
  for (const Case& c : cases) {
    // A new page for every row also starts the question count at 0 again.
    FakePage page;
    c.set(page);
    const RecordedUpdate update = Answer(PageCommandRules(), page, c.id);
    EXPECT_EQ(update.enabled, c.enabled) << c.what;
    EXPECT_EQ(update.checked, c.checked) << c.what;
    EXPECT_EQ(page.asked, c.asked) << c.what;
  }
}

TEST(CommandRulesTest, EachCommandHasOneRuleAndTheFramesRulesHideNoneOfTheApplications) {
  // A second rule for a command would never answer: the first one found decides.
  const auto ids = [](auto rules) {
    // A multiset, because a plain set would swallow the duplicates this test looks for. Each rule
    // is spread out over its whole range, last id included, so overlapping ranges are found as
    // well as repeated single ids.
    std::multiset<UINT> all;
    for (const auto& rule : rules) {
      for (UINT id = rule.first; id <= rule.last; ++id) all.insert(id);
    }
    return all;
  };
  const std::multiset<UINT> frame = ids(FrameCommandRules());
  const std::multiset<UINT> app = ids(AppCommandRules());
  const std::multiset<UINT> page = ids(PageCommandRules());
  for (const std::multiset<UINT>* table : {&frame, &app, &page}) {
    for (UINT id : *table) EXPECT_EQ(table->count(id), 1u) << id;
  }
  // The frame's and the application's tables must have no id in common. The page's table is not
  // held to this: Save is in both the page's and the frame's, and their order on the route decides
  // between them.
  for (UINT id : app) EXPECT_EQ(frame.count(id), 0u) << id;
}

TEST(CommandRulesTest, BoundRulesAnswerTheRoutesUpdates) {
  // Bare targets without any handlers, so each answer below can come only from the bound rules.
  CCmdTarget pageTarget;
  CCmdTarget frameTarget;
  FakePage page;
  FakeFrame frame;
  // Binding keeps hold of the state object and doesn't copy its values: the fields changed further
  // down alter later answers. The fakes must therefore live as long as the targets are asked.
  BindRules(pageTarget, PageCommandRules(), page);
  BindRules(frameTarget, FrameCommandRules(), frame);
  CCommandRouter router;
  // The page window comes first on the route: its Save wins over the frame's.
  RecordedUpdate save(ID_FILE_SAVE);
  router.Update(save, {}, {&pageTarget, &frameTarget});
  EXPECT_EQ(save.enabled, true);
  // Changed after binding, so the check mark below shows that the rule reads the state at the time
  // of the update.
  page.sourceShown = true;
  RecordedUpdate source(ID_VIEW_SOURCE);
  router.Update(source, {}, {&pageTarget, &frameTarget});
  EXPECT_EQ(source.checked, true);
  // Without a page window the frame's rule answers.
  EXPECT_FALSE(router.IsEnabled(ID_FILE_SAVE, {}, {&frameTarget}));
  frame.project = true;
  // The frame has a rule but no handler for Close Project, and that rule's answer is enough for
  // IsEnabled.
  EXPECT_TRUE(router.IsEnabled(ID_CLOSE_PROJECT, {}, {&frameTarget}));
}

}  // namespace
}  // namespace shell
