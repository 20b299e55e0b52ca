// The HTML view's window under a display: the sample project's home page shown, typed into with real keys, undone with Ctrl+Z.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>

#include "PageDocFixture.h"
#include "ViewTestSupport.h"
#include "WxTestSupport.h"
#include "htmledit/HtmlEditor.h"
#include "model/page/Markers.h"
#include "model/testing/FakeClock.h"
#include "views/wx/HtmlViewCtrl.h"

namespace tellmar::test {
namespace {

using namespace tellmar::htmledit;

// Drives an HTML view's window with real key presses and with menu events handed straight to it,
// and checks the outcome in both the editor and the document. SetUp opens a sample page in the
// document, passes its markup to the view and waits until the view reports itself complete. A test
// then places the caret, edits, and compares markup read back from the document through Text().
// Typed text reaches that markup once Idle() has run, so a test waits for the view to report a
// change, then calls Idle(), then looks.
class HtmlViewCtrlTest : public PageDocTest {
 protected:
  void SetUp() override {
    PageDocTest::SetUp();
    const std::string sample = SamplePageText();
    ASSERT_NE(sample.find("Welcome to the"), std::string::npos);
    FakePageEntry& entry = Page("index.all", sample);
    entry.commonForm = true;
    entry.platformId = "~alldevices:1.0";

    frame_ = new wxFrame(nullptr, wxID_ANY, "views", wxPoint(0, 0), wxSize(520, 360));
    auto view = std::make_unique<TestDesignView>();
    // The raw pointer is taken before the move below, which leaves the unique_ptr empty.
    view_ = view.get();
    ctrl_ = new CHtmlViewCtrl(frame_, std::move(view));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ctrl_, 1, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();

    doc.SetClock(clock);
    doc.SetFrame(&pageFrame);
    pageFrame.document = &doc;
    pageFrame.views = {view_};
    pageFrame.activeView = view_;
    ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
    view_->OnInitialUpdate(&doc);
    std::string text;
    doc.GetMarkup(text);
    ASSERT_TRUE(view_->SetMarkupText(text));
    ASSERT_TRUE(PumpUntil([this] { return view_->IsDocumentComplete() != FALSE; }));
    ctrl_->SetFocus();
    Pump();
  }

  void TearDown() override {
    // wxWidgets deletes a destroyed frame later, from the event loop, so events are pumped while
    // the document and page frame are still there.
    frame_->Destroy();
    Pump();
    PageDocTest::TearDown();
  }

  std::string Text() {
    std::string text;
    doc.GetMarkup(text);
    // A marker left in the markup could split a phrase that a test searches for.
    StripMarkers(text);
    return text;
  }
  // The caret at the end of the paragraph that begins with `start`.
  void CaretAtEndOf(const std::string& start) {
    Document& d = ctrl_->Editor().GetDocument();
    for (const ElementPtr& p : d.ElementsByTagName("p")) {
      // Inner text leaves tags out, so a paragraph with bold words still matches; the first match
      // wins.
      if (p->InnerText().starts_with(start)) {
        ctrl_->Editor().GetSelection().SetCaret(d.EndTagCp(*p));
        return;
      }
    }
    // FAIL() returns from this helper only; the calling test carries on.
    FAIL() << "no paragraph " << start;
  }
  void Idle() {
    clock.Advance(200);
    doc.OnIdleSync();
    Pump();
  }

  wxFrame* frame_ = nullptr;
  CHtmlViewCtrl* ctrl_ = nullptr;
  TestDesignView* view_ = nullptr;
  TestPageFrame pageFrame;
  FakeClock clock;
  // Declared last and so destroyed first, before the clock and page frame that SetUp hands to it.
  CMunderDoc doc;
};

TEST_F(HtmlViewCtrlTest, TheSamplePageIsShownTypedIntoAndUndoneWithRealKeys) {
  const std::string shown = ctrl_->Editor().GetDocument().Body()->InnerText();
  EXPECT_NE(shown.find("Welcome to the Sample site."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Today's news"), std::string::npos) << shown;
  SaveScreenshot("views-sample-page");

  CaretAtEndOf("Welcome");
  wxUIActionSimulator keys;
  ASSERT_TRUE(keys.Text(" Hi"));
  // Simulated keys arrive through the event loop, so the change is awaited before Idle() moves the
  // clock.
  ASSERT_TRUE(PumpUntil([this] { return view_->IsContentChanged(); }));
  Idle();
  EXPECT_NE(Text().find("<p>Welcome to the <b>Sample</b> site. Hi</p>"), std::string::npos) << Text();
  SaveScreenshot("views-sample-page-typed");

  ASSERT_TRUE(keys.Char('z', wxMOD_CONTROL));
  ASSERT_TRUE(PumpUntil([this] { return Text().find("site. Hi") == std::string::npos; })) << Text();
  EXPECT_NE(Text().find("<p>Welcome to the <b>Sample</b> site.</p>"), std::string::npos) << Text();
  const std::string after = ctrl_->Editor().GetDocument().Body()->InnerText();
  EXPECT_EQ(after.find("site. Hi"), std::string::npos) << after;
  EXPECT_FALSE(ctrl_->Editor().CanUndo());  // the component kept no history of its own to answer with
  SaveScreenshot("views-sample-page-undone");

  ASSERT_TRUE(keys.Char('y', wxMOD_CONTROL));
  ASSERT_TRUE(PumpUntil([this] { return Text().find("site. Hi") != std::string::npos; })) << Text();
}

TEST_F(HtmlViewCtrlTest, TheEditMenuReachesTheViewThroughItsWindow) {
  CaretAtEndOf("Welcome");
  wxUpdateUIEvent undoUpdate(wxID_UNDO);
  // ProcessEvent runs the handlers before it returns, so the answer can be read without pumping.
  ctrl_->GetEventHandler()->ProcessEvent(undoUpdate);
  EXPECT_FALSE(undoUpdate.GetEnabled());

  // The five characters of "site." become "place.", giving the document one edit to undo.
  ASSERT_TRUE(doc.SetMarkup(Text().replace(Text().find("site."), 5, "place."), view_, 0, FALSE));
  wxUpdateUIEvent enabled(wxID_UNDO);
  ctrl_->GetEventHandler()->ProcessEvent(enabled);
  EXPECT_TRUE(enabled.GetEnabled());
  wxUpdateUIEvent copy(wxID_COPY);
  ctrl_->GetEventHandler()->ProcessEvent(copy);
  EXPECT_FALSE(copy.GetEnabled());  // a caret only

  wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
  ctrl_->GetEventHandler()->ProcessEvent(undo);
  EXPECT_NE(Text().find("site.</p>"), std::string::npos) << Text();
}

}  // namespace
}  // namespace tellmar::test
