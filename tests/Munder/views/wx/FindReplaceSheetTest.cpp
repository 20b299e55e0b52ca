// The find sheet under a display: find and replace on the sample page in its source view, with undo; Find in Project's list and layout.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <utility>

#include "PageDocFixture.h"
#include "ViewTestSupport.h"
#include "WxTestSupport.h"
#include "model/page/Markers.h"
#include "SourceViewWindowFixture.h"
#include "model/testing/FakeClock.h"
#include "views/wx/FindReplacePages.h"
#include "views/wx/FindReplaceSheet.h"
#include "views/wx/SourceViewCtrl.h"

namespace tellmar::test {
namespace {

// Works the find sheet with real keys and clicks or with control events, over a sample page opened
// in a document with a source view. SetUp joins the document, the view and the fake shell, and
// OpenSheet puts a sheet over them. The tests then read the results from the document's text, the
// view's selection, the stored searches and the sheet's size. The sheet's callback clears sheet_,
// which is how a test sees it closed.
class FindReplaceSheetTest : public SourceViewWindowTest {
 protected:
  void SetUp() override {
    SourceViewWindowTest::SetUp();
    FakePageEntry& entry = Page("index.all", SamplePageText());
    entry.commonForm = true;
    entry.platformId = "~alldevices:1.0";
    // If this fails, the test body is skipped but TearDown still runs, so TearDown has to cope
    // with a half-made fixture.
    ASSERT_TRUE(doc->OpenEntry(&entry, entry.fullPath));
    view_->OnInitialUpdate(doc.get());
    shell().mainFrame.activeDocument = doc.get();
    shell().prompter.answers.assign(8, IDOK);
    Pump();
  }
  void TearDown() override {
    // Still set when a test ends with its sheet open. The sheet and the shell's pointer to the
    // document go before the base fixture takes down what they refer to.
    if (sheet_ != nullptr) sheet_->Destroy();
    shell().mainFrame.activeDocument = nullptr;
    SourceViewWindowTest::TearDown();
  }
  void OpenSheet(CZorvekEditView* view, int page) {
    // A null view goes with page 2, Find in Project; page 1 is Replace. The callback has to clear
    // sheet_, or TearDown would destroy a closed sheet again.
    sheet_ = new CFindReplaceSheet(frame_, view, page, [this] { sheet_ = nullptr; });
    sheet_->Move(660, 0);
    sheet_->Show();
    Pump();
  }
  std::string Text() {
    std::string text;
    doc->GetMarkup(text);
    // Works on a copy, so the document keeps its markers; left in, they would upset the comparison
    // with the sample.
    StripMarkers(text);
    return doc->GetRawForm(text);
  }
  void Idle() {
    clock.Advance(200);
    doc->OnIdleSync();
    Pump();
  }
  std::string Recent(int i) {
    // A search that was not stored reads as the empty default.
    return shell().app.profile.GetProfileString("Recent Searches", "Recent Search" + std::to_string(i), "");
  }

  CFindReplaceSheet* sheet_ = nullptr;
};

TEST_F(FindReplaceSheetTest, ReplacesOnTheSamplePageFindsWithEnterAndUndoes) {
  const std::string sample = SamplePageText();
  OpenSheet(view_, 1);
  ASSERT_EQ(sheet_->GetActivePage(), 1);
  CFindReplacePage* replace = sheet_->GetReplacePage();
  replace->GetFindCombo()->SetValue("Sample");
  replace->GetReplaceCombo()->SetValue("Demo");
  SaveScreenshot("find-sheet-replace");
  Click(replace, find_ids::kReplaceAll);
  Idle();
  EXPECT_EQ(Text().find("Sample"), std::string::npos) << Text();
  EXPECT_NE(Text().find("Welcome to the <b>Demo</b> site."), std::string::npos) << Text();
  EXPECT_EQ(Recent(0), "");  // Replace All keeps no recent search
  SaveScreenshot("find-sheet-replaced");

  // One undo has to take back all the replacements together.
  doc->UndoRedo(TRUE);
  Pump();
  EXPECT_EQ(Text(), sample);

  // Enter on the Replace page is Find Next: the match is selected, the text remembered.
  replace->GetFindCombo()->SetValue("About this");
  replace->GetFindCombo()->SetFocus();
  Pump();
  wxUIActionSimulator keys;
  ASSERT_TRUE(keys.Char(WXK_RETURN));
  ASSERT_TRUE(PumpUntil([this] { return ctrl_->GetSelectedText() == "About this"; })) << ctrl_->GetSelectedText();
  // The replacement box still holds "Demo" here, so an Enter that replaced instead of finding
  // would show.
  EXPECT_EQ(Text(), sample);
  EXPECT_EQ(Recent(0), "About this");
  EXPECT_EQ(replace->GetFindCombo()->GetValue(), "About this");
  SaveScreenshot("find-sheet-found");

  // Escape closes the sheet.
  ASSERT_TRUE(keys.Char(WXK_ESCAPE));
  ASSERT_TRUE(PumpUntil([this] { return sheet_ == nullptr; }));
}

// Typed text lands in Find in Project's Find What, whether the sheet opens on
// that page or the user picks its tab.
TEST_F(FindReplaceSheetTest, FindInProjectTakesTypedTextInFindWhat) {
  for (const bool byTab : {false, true}) {
    SCOPED_TRACE(byTab ? "tab picked" : "opened on the page");
    OpenSheet(byTab ? view_ : nullptr, byTab ? 0 : 2);
    // No window manager here: the keys go to the window under the pointer.
    wxUIActionSimulator pointer;
    ASSERT_TRUE(pointer.MouseMove(sheet_->GetScreenPosition() + wxPoint(2, 2)));
    ASSERT_TRUE(PumpUntil([this] { return sheet_->IsActive(); }));
    wxComboBox* findWhat = sheet_->GetProjectPage()->GetFindCombo();
    if (byTab) {
      auto* book = static_cast<wxBookCtrlBase*>(sheet_->GetProjectPage()->GetParent());
      wxPoint tab = wxDefaultPosition;
      // Searches the tab strip on a 3-pixel grid. The first hit lies near the tab's edge, so the
      // click goes further in: a hit at (200, 5) is clicked at (206, 8). wxDefaultPosition is (-1,
      // -1), outside the grid, so it can mean "not found".
      for (int y = 2; y < 40 && tab == wxDefaultPosition; y += 3) {
        for (int x = 2; x < book->GetClientSize().x; x += 3) {
          if (book->HitTest(wxPoint(x, y)) == 2) {
            tab = wxPoint(x + 6, y + 3);
            break;
          }
        }
      }
      ASSERT_NE(tab, wxDefaultPosition) << "no Find in Project tab";
      ASSERT_TRUE(XClick(book->ClientToScreen(tab)));
      ASSERT_TRUE(PumpUntil([this] { return sheet_->GetActivePage() == 2; }));
    }
    ASSERT_TRUE(XType("wap"));
    EXPECT_TRUE(PumpUntil([&] { return findWhat->GetValue() == "wap"; })) << findWhat->GetValue();
    sheet_->Destroy();
    // Destroying a top-level window is put off until events are pumped. A callback arriving in the
    // next round would clear the pointer to the new sheet.
    ASSERT_TRUE(PumpUntil([this] { return sheet_ == nullptr; }));
  }
}

TEST_F(FindReplaceSheetTest, ProjectHitsAreListedSortedAndOpened) {
  for (const char* context : {"zeta line", "Alpha line in a sentence long enough to fill a narrow column"}) {
    CFindResult hit;
    hit.projectPath = std::string("All Devices/") + (context[0] == 'z' ? "a.all" : "b.all");
    // Both hits name the same page, so OpenRow(0) below works whichever hit the sort puts first.
    // The hit added first sorts last, so the order found and the sorted order can be told apart.
    hit.fullPath = PathOf("index.all");
    hit.context = context;
    hit.flags = SEARCH_PROJECT | SEARCH_MARKUP;
    shell().projectExplorer.hits.push_back(hit);
  }
  shell().app.projectName = "Sample";
  OpenSheet(nullptr, 2);
  CFindInProject* project = sheet_->GetProjectPage();
  EXPECT_EQ(project->GetScopeLabel()->GetLabel(), "");
  const wxSize compact = sheet_->GetSize();
  EXPECT_FALSE(project->GetResults()->IsShown());

  project->GetScope()->SetSelection(1);
  // Setting the selection from code sends no event in wxWidgets, so the label is refreshed by
  // hand.
  project->RefreshScopeLabel();
  EXPECT_EQ(project->GetScopeLabel()->GetLabel(), "Sample");
  project->GetMarkupButton()->SetValue(true);
  project->GetFindCombo()->SetValue("line");
  Click(project, find_ids::kFind);
  Pump();
  ASSERT_EQ(shell().projectExplorer.searches.size(), 1u);
  EXPECT_EQ(shell().projectExplorer.searches[0].flags, SEARCH_PROJECT | SEARCH_MARKUP);
  CFindListCtrl* list = project->GetResults();
  ASSERT_TRUE(list->IsShown());
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(0, 2), "zeta line");  // in the order found
  // The context column takes the list's room, so a long context shows whole.
  EXPECT_GE(list->GetColumnWidth(2), list->GetTextExtent(list->GetItemText(1, 2)).x + 8);
  EXPECT_EQ(sheet_->GetSize().y, 2 * compact.y);
  EXPECT_EQ(Recent(0), "line");
  SaveScreenshot("find-sheet-project");

  list->Sort(2, TRUE);
  EXPECT_EQ(list->GetItemText(0, 2), "Alpha line in a sentence long enough to fill a narrow column");

  // Another tab is compact again; back on Find in Project the list returns.
  auto* book = static_cast<wxBookCtrlBase*>(project->GetParent());
  // Unlike ChangeSelection, SetSelection sends the page-change events, so the sheet can react as
  // it does to a picked tab.
  book->SetSelection(0);
  Pump();
  EXPECT_EQ(sheet_->GetSize(), compact);
  book->SetSelection(2);
  Pump();
  EXPECT_EQ(sheet_->GetSize().y, 2 * compact.y);

  // A hit in the mark-up opens its page and shows the source row.
  FakeChildFrame childFrame;
  view_->SetChildFrame(&childFrame);
  // The frame's address serves only as a key that leads from the path to the open document. It is
  // no CProjectItem, so nothing may read through it as one.
  shell().projectTree.items.emplace_back(PathOf("index.all"), reinterpret_cast<CProjectItem*>(&childFrame));
  shell().projectTree.documents[reinterpret_cast<CProjectItem*>(&childFrame)] = doc.get();
  project->OpenRow(0);
  EXPECT_EQ(childFrame.showSourceCalls, std::vector<bool>{true});
  // The frame is a local and the view outlives it.
  view_->SetChildFrame(nullptr);
}

}  // namespace
}  // namespace tellmar::test
