// Commits of the page text: steps, parse results, what the views are told, undo routing and the modified mark.
#include "model/page/MarkupCommit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/page/Markers.h"
#include "model/page/UndoStore.h"
#include "model/support/XmlDocument.h"
#include "model/testing/FakeMunderView.h"

namespace {

const std::string kCaret(kCaretMarker.instruction);

// The page document as a commit sees it, over a real DOM. Its raw form is the
// text itself (no scripts, no DOCTYPE switching).
class FakePage : public IMarkupPage {
 public:
  std::string RawForm(const std::string& text, IMunderView*) override { return text; }
  std::string EditingForm(const std::string& raw) override { return raw; }
  HRESULT StoreAndParse(const std::string& text) override {
    markup = text;
    return xml.LoadXml(text, TRUE);
  }
  bool IsWellFormed() override { return xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed(); }
  bool GetDomMarkup(std::string& out) override { return SUCCEEDED(xml.GetXml(out)); }
  void UpdateAllViews(IMunderView* sender, std::intptr_t, void*) override { updates.push_back(sender); }
  void ScheduleRefresh() override { ++refreshes; }
  void ClearPropertiesExplorer() override { ++clears; }
  IMunderView* GetDesignView() const override { return &design; }
  bool IsDesignViewActive() override { return designActive; }
  void SendToSourceView(const std::string& raw) override {
    sentToSource.push_back(raw);
    commit->SetMarkup(raw, &source, kMarkupEdit, TRUE);
  }
  void SetModified(BOOL value) override {
    modified = value != FALSE;
    if (!modified) undo->MarkSaved();
  }

  CXmlDocument xml;
  std::string markup;
  mutable FakeMunderView design;  // handed out by a const query, as the document does
  FakeMunderView source;
  bool designActive = true;
  bool modified = false;
  int refreshes = 0;
  int clears = 0;
  std::vector<IMunderView*> updates;
  std::vector<std::string> sentToSource;
  CMarkupCommit* commit = nullptr;
  CUndoStore* undo = nullptr;
};

class MarkupCommitTest : public ::testing::Test {
 protected:
  MarkupCommitTest() {
    page.commit = &commit;
    page.undo = &undo;
  }

  // Commits `text` with "|" as the caret, as a view does at idle.
  BOOL Commit(const std::string& text, int kind = kMarkupEdit) {
    std::string marked = text;
    if (const std::size_t at = marked.find('|'); at != std::string::npos) marked.replace(at, 1, kCaret);
    return commit.SetMarkup(marked, &page.source, kind, FALSE);
  }
  std::string Stored() const {
    std::string text = page.markup;
    StripMarkers(text);
    return text;
  }

  FakePage page;
  CUndoStore undo;
  CMarkupCommit commit{page, undo};
};

}  // namespace

TEST_F(MarkupCommitTest, AParsedEditUpdatesTheOtherViewsAndSchedulesARefresh) {
  ASSERT_TRUE(Commit("<p>|</p>", kMarkupSelection));
  EXPECT_FALSE(page.modified);  // a caret move is no edit
  ASSERT_TRUE(Commit("<p>a|</p>"));
  EXPECT_TRUE(page.modified);
  EXPECT_EQ(undo.GetUndoCount(), 1u);
  EXPECT_EQ(page.refreshes, 2);
  ASSERT_EQ(page.updates.size(), 2u);
  EXPECT_EQ(page.updates.back(), &page.source);  // the framework skips the sender
  EXPECT_EQ(page.markup, "<p>a" + kCaret + "</p>");
}

TEST_F(MarkupCommitTest, ATextThatDoesNotParseIsKeptUndoableAndReported) {
  Commit("<p>|</p>", kMarkupSelection);
  EXPECT_FALSE(Commit("<p>|<b></p>"));
  EXPECT_EQ(Stored(), "<p><b></p>");
  EXPECT_EQ(undo.GetUndoCount(), 1u);
  EXPECT_EQ(page.source.errorsShown, 1);
  EXPECT_TRUE(page.design.readOnly);
  EXPECT_EQ(page.clears, 1);
  EXPECT_EQ(page.refreshes, 1);  // none from the failed commit
  // Undo brings the parsed text back through the design view.
  commit.UndoRedo(TRUE);
  EXPECT_EQ(Stored(), "<p></p>");
  EXPECT_EQ(page.refreshes, 2);
}

TEST_F(MarkupCommitTest, AMarkerBeforeTheXmlDeclarationIsTakenOut) {
  EXPECT_TRUE(commit.SetMarkup(kCaret + "<?xml version=\"1.0\"?><p/>", &page.source, kMarkupEdit, FALSE));
  EXPECT_EQ(page.markup, "<?xml version=\"1.0\"?><p/>");
}

TEST_F(MarkupCommitTest, AWellFormedButInvalidPageKeepsItsMarkers) {
  const std::string invalid = "<!DOCTYPE p [<!ELEMENT p EMPTY>]><p>x|</p>";
  EXPECT_TRUE(Commit(invalid));
  EXPECT_FALSE(page.xml.IsValid());
  EXPECT_NE(page.markup.find(kCaret), std::string::npos);
  EXPECT_EQ(page.source.errorsShown, 0);
}

TEST_F(MarkupCommitTest, UndoGoesToTheActiveView) {
  Commit("<p>|</p>", kMarkupSelection);
  Commit("<p>a|</p>");
  page.designActive = false;
  commit.UndoRedo(TRUE);
  ASSERT_EQ(page.sentToSource.size(), 1u);
  EXPECT_EQ(page.sentToSource[0], "<p>" + kCaret + "</p>");  // the caret where the step began
  EXPECT_EQ(undo.GetUndoCount(), 0u);                        // the returned text records no step
  EXPECT_EQ(Stored(), "<p></p>");
  page.designActive = true;
  commit.UndoRedo(FALSE);
  EXPECT_EQ(page.sentToSource.size(), 1u);
  EXPECT_EQ(Stored(), "<p>a</p>");
  EXPECT_EQ(page.updates.back(), nullptr);  // no sender: both views reload
}

TEST_F(MarkupCommitTest, TheModifiedMarkFollowsTheSavedText) {
  Commit("<p>|</p>", kMarkupSelection);
  Commit("<p>a|</p>");
  page.SetModified(FALSE);  // saved with "<p>a</p>"
  Commit("<p>ab|</p>");
  commit.UndoRedo(TRUE);
  EXPECT_FALSE(page.modified);
  commit.UndoRedo(FALSE);
  EXPECT_TRUE(page.modified);

  // Save, undo, click, type: every step shows modified, and so do undo and redo.
  page.SetModified(FALSE);  // saved with "<p>ab</p>"
  commit.UndoRedo(TRUE);
  EXPECT_TRUE(page.modified);
  commit.UndoRedo(TRUE);  // back to the base: the undo stack is empty
  Commit("<p>|</p>", kMarkupSelection);
  EXPECT_EQ(undo.GetRedoCount(), 0u);  // a click after undoing everything drops the redo steps
  EXPECT_TRUE(page.modified);
  Commit("<p>x|</p>");
  EXPECT_TRUE(page.modified);
  commit.UndoRedo(TRUE);
  EXPECT_TRUE(page.modified);
  commit.UndoRedo(FALSE);
  EXPECT_TRUE(page.modified);
  EXPECT_EQ(Stored(), "<p>x</p>");
}

// The modified mark after each action of a sequence that starts with a save:
// it is clear exactly when the text is the saved one again.
TEST_F(MarkupCommitTest, TheModifiedMarkIsRightAfterEveryStep) {
  struct Step {
    const char* action;  // "type TEXT" (caret at the end), "undo", "redo"
    bool modified;
  };
  const std::vector<std::vector<Step>> sequences = {
      // Save, type, one undo, type, undo, redo.
      {{"type <p>a|</p>", true}, {"undo", false}, {"type <p>b|</p>", true}, {"undo", false}, {"redo", true}},
      // Two steps typed, one undone: still a step away from the saved text.
      {{"type <p>ab |</p>", true},
       {"type <p>ab cd|</p>", true},
       {"undo", true},
       {"type <p>ab x|</p>", true},
       {"undo", true},
       {"redo", true},
       {"undo", true},
       {"undo", false}},
  };
  for (const auto& sequence : sequences) {
    FakePage fresh;
    CUndoStore store;
    CMarkupCommit run{fresh, store};
    fresh.commit = &run;
    fresh.undo = &store;
    auto commitText = [&](std::string text, int kind) {
      text.replace(text.find('|'), 1, kCaret);
      run.SetMarkup(text, &fresh.source, kind, FALSE);
    };
    commitText("<p>|</p>", kMarkupSelection);
    fresh.SetModified(FALSE);  // saved with "<p></p>"
    std::string trace;
    for (const Step& step : sequence) {
      const std::string action = step.action;
      trace += action + "; ";
      if (action == "undo" || action == "redo") {
        run.UndoRedo(action == "undo" ? TRUE : FALSE);
      } else {
        commitText(action.substr(5), kMarkupEdit);
      }
      EXPECT_EQ(fresh.modified, step.modified) << trace;
    }
  }
}

TEST_F(MarkupCommitTest, CommitDomChangesTakesTheDomTextAsAnEdit) {
  Commit("<p>|</p>", kMarkupSelection);
  ASSERT_TRUE(page.xml.GetRootElement());
  ASSERT_TRUE(page.xml.GetRootElement().SetAttribute("id", "x").ok());
  commit.CommitDomChanges();
  EXPECT_TRUE(page.modified);
  EXPECT_EQ(undo.GetUndoCount(), 1u);
  EXPECT_NE(page.markup.find("id=\"x\""), std::string::npos);
}

// A caret put into the text as loaded goes into the base the load took; once
// anything else was committed, the same commit takes a new base as a
// selection commit does, forgetting the redo steps.
TEST_F(MarkupCommitTest, ACaretInTheLoadedTextKeepsTheLoadedBaseOnlyUntilAnotherCommit) {
  undo.ResetBaseline("<p>ab</p>");
  commit.MarkTextLoaded();
  ASSERT_TRUE(Commit("<p>a|b</p>", kMarkupCaretInLoadedText));
  EXPECT_EQ(undo.GetBase(), "<p>a" + kCaret + "b</p>");
  EXPECT_EQ(page.markup, "<p>a" + kCaret + "b</p>");
  EXPECT_EQ(page.refreshes, 1);
  EXPECT_FALSE(page.modified);

  ASSERT_TRUE(Commit("<p>ax|b</p>"));
  page.designActive = true;
  commit.UndoRedo(TRUE);
  ASSERT_EQ(undo.GetRedoCount(), 1u);
  ASSERT_TRUE(Commit("<p>|ab</p>", kMarkupCaretInLoadedText));
  EXPECT_EQ(undo.GetBase(), "<p>" + kCaret + "ab</p>");
  EXPECT_EQ(undo.GetRedoCount(), 0u);
}
