// The find sheet's logic: recent searches in the profile, requests, the view a search goes to, replaces with undo, and the project search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorSupport.h"
#include "FakeSourceEditor.h"
#include "PageDocFixture.h"
#include "ViewTestSupport.h"
#include "htmledit/HtmlEditor.h"
#include "model/page/Markers.h"
#include "model/testing/FakeClock.h"
#include "views/FindReplace.h"
#include "views/SourceView.h"

namespace tellmar::test {
namespace {

// A repeat and a new text take different paths: Add stores only texts not yet kept, while
// ComboEntries moves the text it is given to the front of the list it returns. The stored order
// therefore stays that of first adding, newest first.
TEST(RecentSearchesTest, TenNewestKeptWithoutMovingRepeats) {
  FakeUserProfile profile;
  CRecentSearches recent(profile);
  // An empty search must not take up a slot, so the profile still has no value at all after this.
  recent.Add("");
  EXPECT_TRUE(profile.values.empty());
  // Eleven distinct texts, s0 to s10, go into ten slots. The oldest, s0, drops out, and Entries
  // runs from s10 down to s1.
  for (int i = 0; i < 11; ++i) recent.Add("s" + std::to_string(i));
  std::vector<std::string> expected;
  for (int i = 10; i >= 1; --i) expected.push_back("s" + std::to_string(i));
  EXPECT_EQ(recent.Entries(), expected);

  // A repeat changes nothing stored and is listed first; case counts.
  const auto before = profile.values;
  recent.Add("s4");
  EXPECT_EQ(profile.values, before);
  const std::vector<std::string> combo = recent.ComboEntries("s4");
  ASSERT_EQ(combo.size(), 10u);
  EXPECT_EQ(combo[0], "s4");
  EXPECT_EQ(combo[1], "s10");
  // "S4" differs from the stored "s4" in case, so it counts as a new text. It is stored, and
  // Entries itself now begins with it.
  recent.Add("S4");
  EXPECT_EQ(recent.Entries().front(), "S4");

  // Empty stored entries are skipped in the list.
  FakeUserProfile sparse;
  // Slot 3 alone is filled, with nothing in the slots before it. The list must neither stop at the
  // first empty slot nor return blanks, so one entry comes back.
  sparse.WriteProfileString("Recent Searches", "Recent Search3", "x");
  EXPECT_EQ(CRecentSearches(sparse).ComboEntries(""), std::vector<std::string>{"x"});
}

// In the find requests the two booleans give 0x1 and 0x2, Replace adds 0x8 and Replace All 0x4.
// FindNext adds no flag and drops the replacement, so "b" becomes "". In the project requests the
// scope gives 0x10, 0x20 or 0x40, and the last argument adds 0x80. The device node scope gives
// 0x10 only when the fifth argument is true; with false it becomes 0x20, the same as the whole
// project.
TEST(FindRequestTest, FlagsFromThePagesControls) {
  const struct {
    CSearchRequest request;
    DWORD flags;
    const char* replace;
  } cases[] = {
      {MakeFindRequest("a", "b", false, false, FindAction::FindNext), 0, ""},
      {MakeFindRequest("a", "b", true, true, FindAction::Replace), 0x1 | 0x2 | 0x8, "b"},
      {MakeFindRequest("a", "b", false, true, FindAction::ReplaceAll), 0x2 | 0x4, "b"},
      {MakeProjectRequest("a", true, false, ProjectScope::CurrentDeviceNode, true, false), 0x1 | 0x10, ""},
      {MakeProjectRequest("a", false, false, ProjectScope::CurrentDeviceNode, false, true), 0x20 | 0x80, ""},
      {MakeProjectRequest("a", false, true, ProjectScope::CurrentProject, true, false), 0x2 | 0x20, ""},
      {MakeProjectRequest("a", false, false, ProjectScope::Resources, true, true), 0x40 | 0x80, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.request.flags, c.flags);
    EXPECT_EQ(c.request.findText, "a");
    EXPECT_EQ(c.request.replaceText, c.replace);
  }
}

// Column 1 compares project paths and column 2 contexts, byte by byte, so capitals sort before
// small letters: "Zeta" comes before "zeta". Column 0 compares the kinds first and, when they are
// equal, follows the paths.
TEST(FindResultOrderTest, ColumnsCompareBytes) {
  CFindResult a, b;
  a.projectPath = "B/x.wml";
  a.context = "zeta";
  b.projectPath = "a/x.wml";
  b.context = "Zeta";
  EXPECT_LT(CompareFindResults(a, b, 1), 0);  // 'B' before 'a'
  EXPECT_GT(CompareFindResults(a, b, 2), 0);
  EXPECT_LT(CompareFindResults(a, b, 0), 0);
  // The lower kind now puts b first in column 0, although its path still sorts after a's.
  b.kind = -1;
  EXPECT_GT(CompareFindResults(a, b, 0), 0);
  // With equal paths column 1 reports a tie. The contexts still differ, so they are not used to
  // break it.
  b.projectPath = a.projectPath;
  b.kind = 0;
  EXPECT_EQ(CompareFindResults(a, b, 1), 0);
}

// "Hello" occurs twice, so Replace All has more than one match to change in one step. "again"
// occurs once, which tells the second paragraph from the first.
const std::string kDeck = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>Hello</p><p>Hello again</p></card></wml>\n";

// A page with both views, the source view over a plain editor, the design
// view over the editing component; the page window is the active one.
class FindInPageTest : public PageDocTest {
 protected:
  // The editor is built on the host, so host has to stay declared before designEditor. Members are
  // constructed in the order of declaration, whatever this list says.
  FindInPageTest() : designEditor(host) {}

  // The order matters: the views get their editors and the document its clock and frame before the
  // page opens, and the views are updated only once the document has text to give them.
  void SetUp() override {
    PageDocTest::SetUp();
    doc = std::make_unique<CMunderDoc>();
    source.AttachEditor(&sourceEditor);
    source.SetChildFrame(&childFrame);
    design.OnCreate(designEditor, nullptr);
    doc->SetClock(clock);
    doc->SetFrame(&frame);
    frame.document = doc.get();
    frame.views = {&design, &source};
    frame.activeView = &source;
    FakePageEntry& entry = Page("page.all", kDeck);
    entry.commonForm = true;
    entry.platformId = "~alldevices:1.0";
    ASSERT_TRUE(doc->OpenEntry(&entry, entry.fullPath));
    source.OnShowWindow(true);
    source.OnInitialUpdate(doc.get());
    design.OnInitialUpdate(doc.get());
    std::string text;
    doc->GetMarkup(text);
    // The design view is given the document's markup directly, and the host then runs the work the
    // load left pending, so that a search finds a settled page.
    ASSERT_TRUE(design.SetMarkupText(text));
    host.RunPending();
    shell().mainFrame.activeDocument = doc.get();
    shell().prompter.answers.assign(8, IDOK);
  }
  // The shell must not keep a pointer to a document that dies with the fixture, and the design
  // view is closed while its editor and host still exist.
  void TearDown() override {
    shell().mainFrame.activeDocument = nullptr;
    design.Close();
    PageDocTest::TearDown();
  }
  // Takes an edit made in a view over to the document. A replace changes the view's editor at once
  // but the page only at the idle sync, so call this between an edit or undo and a look at Page().
  void Idle() {
    clock.Advance(200);
    doc->OnIdleSync();
    host.RunPending();
  }
  // The markup without its markers, since a marker in the middle of a text would make a plain find
  // on it miss. This overload would hide the base's Page(name, text), which SetUp calls, hence the
  // using declaration below.
  std::string Page() {
    std::string text;
    doc->GetMarkup(text);
    StripMarkers(text);
    return text;
  }
  using PageDocTest::Page;

  FakeClock clock;
  htmledit_test::TestHost host;
  htmledit::HtmlEditor designEditor;
  std::unique_ptr<CMunderDoc> doc;
  TestPageFrame frame;
  FakeSourceEditor sourceEditor;
  FakeChildFrame childFrame;
  CSourceView source;
  TestDesignView design;
};

TEST_F(FindInPageTest, ASheetFromTheSourceViewSearchesItOnlyWhileShown) {
  CFindReplaceModel fromSource(&source);
  CFindReplaceModel fromDesign(&design);
  CFindReplaceModel project(nullptr);
  EXPECT_TRUE(fromSource.IsFromSourceView());
  // The second argument says whether the sheet came from the source view. It is a preference only:
  // further down, with the source view hidden, the same call gives the design view.
  EXPECT_EQ(PickSearchView(doc.get(), true), &source);
  EXPECT_EQ(PickSearchView(doc.get(), false), &design);
  EXPECT_EQ(PickSearchView(nullptr, true), nullptr);

  // Replace All in the shown source view is one undoable step of the page.
  ASSERT_TRUE(fromSource.RunFind(MakeFindRequest("Hello", "Bye", false, true, FindAction::ReplaceAll)));
  EXPECT_NE(sourceEditor.plain.text.find("Bye again"), std::string::npos);
  Idle();
  EXPECT_NE(Page().find("<p>Bye</p><p>Bye again</p>"), std::string::npos) << Page();
  doc->UndoRedo(TRUE);
  Idle();
  EXPECT_NE(Page().find("<p>Hello</p><p>Hello again</p>"), std::string::npos) << Page();

  // Hidden, the source view holds stale text: the design view is searched
  // instead, and its replace reaches the page.
  source.OnShowWindow(false);
  const std::string stale = sourceEditor.plain.text;
  EXPECT_EQ(PickSearchView(doc.get(), true), &design);
  ASSERT_TRUE(fromSource.RunFind(MakeFindRequest("again", "later", true, false, FindAction::ReplaceAll)));
  EXPECT_EQ(sourceEditor.plain.text, stale);
  Idle();
  EXPECT_NE(Page().find("Hello later"), std::string::npos) << Page();
  doc->UndoRedo(TRUE);
  Idle();
  EXPECT_NE(Page().find("Hello again"), std::string::npos) << Page();

  // Nothing runs without a text or a page window.
  EXPECT_FALSE(fromDesign.RunFind(MakeFindRequest("", "x", false, false, FindAction::ReplaceAll)));
  // A model made without a view depends on the main frame's active document, so without one there
  // is nothing to search and RunFind fails.
  shell().mainFrame.activeDocument = nullptr;
  EXPECT_FALSE(project.RunFind(MakeFindRequest("Hello", "", false, false, FindAction::FindNext)));
}

TEST_F(FindInPageTest, ProjectSearchAndOpeningItsHits) {
  CFindReplaceModel model(nullptr);
  CFindResult hit;
  hit.fullPath = PathOf("page.all");
  hit.projectPath = "page.all";
  hit.flags = SEARCH_PROJECT | SEARCH_MARKUP;
  shell().projectExplorer.hits = {hit};
  // An empty text ends the search before the project explorer is asked, which the empty list of
  // searches confirms.
  EXPECT_TRUE(model.RunProjectSearch(MakeFindRequest("", "", false, false, FindAction::FindNext)).empty());
  EXPECT_TRUE(shell().projectExplorer.searches.empty());
  const auto results =
      model.RunProjectSearch(MakeProjectRequest("Hello", false, false, ProjectScope::CurrentProject, false, true));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(shell().projectExplorer.searches.back().flags, SEARCH_PROJECT | SEARCH_MARKUP);

  // A page the tree cannot open: nothing; a mark-up hit shows the source row.
  EXPECT_FALSE(model.OpenResult(*results.front()));
  // The address of hit serves merely as a key that ties the tree's item to its document. It is no
  // CProjectItem and must never be dereferenced as one.
  shell().projectTree.items.emplace_back(hit.fullPath, reinterpret_cast<CProjectItem*>(&hit));
  shell().projectTree.documents[reinterpret_cast<CProjectItem*>(&hit)] = doc.get();
  EXPECT_TRUE(model.OpenResult(*results.front()));
  EXPECT_EQ(childFrame.showSourceCalls, std::vector<bool>{true});
  // Without SEARCH_MARKUP the page still opens but the source row is not asked for, so the count
  // of calls stays at one.
  hit.flags = SEARCH_PROJECT;
  EXPECT_TRUE(model.OpenResult(hit));
  EXPECT_EQ(childFrame.showSourceCalls.size(), 1u);

  // The scope label names what is searched.
  shell().projectExplorer.selectedDeviceNode = "Phones.dev";
  shell().app.projectName = "Site";
  EXPECT_EQ(ProjectScopeLabel(ProjectScope::CurrentDeviceNode), "Phones.dev");
  EXPECT_EQ(ProjectScopeLabel(ProjectScope::CurrentProject), "Site");
  EXPECT_EQ(ProjectScopeLabel(ProjectScope::Resources), "Resources");
}

}  // namespace
}  // namespace tellmar::test
