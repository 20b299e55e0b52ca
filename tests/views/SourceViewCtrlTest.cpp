// The source view's window under a display: the sample page shown coloured, typed into with real keys, committed and undone; a large page coloured in pieces.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>

#include "PageDocFixture.h"
#include "ViewTestSupport.h"
#include "WxTestSupport.h"
#include "model/page/Markers.h"
#include "model/testing/FakeClock.h"
#include "views/wx/SourceViewCtrl.h"

namespace tellmar::test {
namespace {

// Runs the source view's control in a real frame and checks that the control and the document stay
// in step. Open feeds a page to the document and the view, simulated keys change the control's
// text, and Idle lets the document take the change over. Text reads the document's side, while
// GetTextRaw reads what the control shows. Event handling happens only when a test pumps, so each
// step must be pumped before its result is checked.
class SourceViewCtrlTest : public PageDocTest {
 protected:
  void SetUp() override {
    PageDocTest::SetUp();
    doc = std::make_unique<CMunderDoc>();
    frame_ = new wxFrame(nullptr, wxID_ANY, "source", wxPoint(0, 0), wxSize(640, 360));
    auto view = std::make_unique<CSourceView>();
    // The raw pointer is kept because ownership moves into the control on the next line.
    view_ = view.get();
    ctrl_ = new CSourceViewCtrl(frame_, std::move(view));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ctrl_, 1, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();
    // With a fake clock, time passes for the document only when a test advances it.
    doc->SetClock(clock);
    doc->SetFrame(&pageFrame);
    pageFrame.document = doc.get();
    pageFrame.views = {view_};
    pageFrame.activeView = view_;
  }

  // Passing false for pump leaves the events of opening unhandled, so a test can look at the state
  // before idle work has run.
  void Open(const std::string& name, const std::string& text, bool pump = true) {
    FakePageEntry& entry = Page(name, text);
    entry.commonForm = true;
    entry.platformId = "~alldevices:1.0";
    ASSERT_TRUE(doc->OpenEntry(&entry, entry.fullPath));
    view_->OnInitialUpdate(doc.get());
    ctrl_->SetFocus();
    if (pump) Pump();
  }

  void TearDown() override {
    // Destroy only schedules a frame for deletion; the Pump after it carries that out, so the
    // windows are gone before the document is released.
    frame_->Destroy();
    Pump();
    doc.reset();
    PageDocTest::TearDown();
  }

  // The page as the document holds it, without markers. Typing shows up here only once it has been
  // committed.
  std::string Text() {
    std::string text = doc->GetRawForm([this] {
      std::string t;
      doc->GetMarkup(t);
      return t;
    }());
    StripMarkers(text);
    return text;
  }
  void Idle() {
    // The clock has to move before the sync, which would otherwise see no time passed since the
    // last key.
    clock.Advance(200);
    doc->OnIdleSync();
    Pump();
  }

  wxFrame* frame_ = nullptr;
  CSourceViewCtrl* ctrl_ = nullptr;
  CSourceView* view_ = nullptr;
  TestPageFrame pageFrame;
  FakeClock clock;
  std::unique_ptr<CMunderDoc> doc;
};

TEST_F(SourceViewCtrlTest, TheSamplePageIsColouredTypedIntoCommittedAndUndone) {
  const std::string sample = SamplePageText();
  ASSERT_NE(sample.find("Welcome to the"), std::string::npos);
  Open("index.all", sample);
  // Control positions count bytes, as do offsets in the sample, so equal texts let find() results
  // serve as positions below.
  EXPECT_EQ(ctrl_->GetTextRaw().data(), sample);
  // Tag names, attribute values and text each in their own colours.
  const int tag = static_cast<int>(sample.find("<card") + 1);
  // The offset is that of the 'c' in "<card", so one less is the '<'.
  EXPECT_EQ(ctrl_->GetStyleAt(tag), csTagName);
  EXPECT_EQ(ctrl_->GetStyleAt(tag - 1), csTagDelim);
  EXPECT_EQ(ctrl_->GetStyleAt(static_cast<int>(sample.find("Welcome"))), csText);
  EXPECT_NE(ctrl_->StyleGetForeground(csTagName), ctrl_->StyleGetForeground(csText));
  SaveScreenshot("source-sample-page");

  // Five characters on is just after the full stop, before "</p>".
  const int at = static_cast<int>(sample.find("site.</p>") + 5);
  ctrl_->SetSelection(at, at);
  Pump();
  wxUIActionSimulator keys;
  ASSERT_TRUE(keys.Text(" Hi"));
  ASSERT_TRUE(PumpUntil([this] { return view_->IsContentChanged(); }));
  // The content may count as changed from the first character on; this pump handles the keys still
  // waiting.
  Pump();
  Idle();
  EXPECT_FALSE(view_->IsContentChanged());
  EXPECT_NE(Text().find("site. Hi</p>"), std::string::npos) << Text();
  EXPECT_TRUE(doc->IsModified());
  SaveScreenshot("source-sample-page-typed");

  ASSERT_TRUE(keys.Char('z', wxMOD_CONTROL));
  // Waits on the document's text, not the control's, and without Idle: the undo must reach the
  // document by itself.
  ASSERT_TRUE(PumpUntil([this] { return Text().find("site. Hi") == std::string::npos; })) << Text();
  EXPECT_EQ(std::string(ctrl_->GetTextRaw().data()).find("site. Hi"), std::string::npos);
  // Nothing is left to undo in the control's own history either, and the document is back to
  // unmodified.
  EXPECT_FALSE(ctrl_->CanUndo());
  EXPECT_FALSE(doc->IsModified());
  SaveScreenshot("source-sample-page-undone");
}

TEST_F(SourceViewCtrlTest, TabAndEnterInsertSpacesAndALineFeed) {
  Open("page.all", "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>ab</p></card></wml>\n");
  const std::string shown = ctrl_->GetTextRaw().data();
  // Between the 'a' and the 'b', so the inserted characters split the word.
  const int at = static_cast<int>(shown.find("ab") + 1);
  ctrl_->SetSelection(at, at);
  Pump();
  wxUIActionSimulator keys;
  ASSERT_TRUE(keys.Char(WXK_TAB));
  ASSERT_TRUE(keys.Char(WXK_RETURN));
  // Tab becomes four spaces and Enter a bare line feed, with no carriage return.
  ASSERT_TRUE(PumpUntil([this] { return std::string(ctrl_->GetTextRaw().data()).find("a    \nb") != std::string::npos; }))
      << ctrl_->GetTextRaw().data();
  Idle();
  EXPECT_NE(Text().find("<p>a    \nb</p>"), std::string::npos) << Text();
}

TEST_F(SourceViewCtrlTest, ALargePageIsColouredWhatIsShownFirstAndTheRestAtIdleTime) {
  std::string page = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\">\n";
  while (page.size() < 3000000) page += "<p align=\"left\">Some &amp; text <b>bold</b></p>\n";
  page += "</card></wml>\n";
  Open("large.all", page, false);
  // Holds only because Open was told not to pump: less than half of the roughly three million
  // bytes is coloured so far.
  EXPECT_LT(ctrl_->GetStyledEnd(), static_cast<long>(page.size()) / 2);
  ASSERT_TRUE(PumpUntil([this, &page] { return ctrl_->GetStyledEnd() == static_cast<long>(page.size()); }));
  // The page ends in "</wml>" and a line feed, so the third byte from the end is the 'l' of the
  // tag name.
  EXPECT_EQ(ctrl_->GetStyleAt(static_cast<int>(page.size()) - 3), csTagName);
  SaveScreenshot("source-large-page");
}

}  // namespace
}  // namespace tellmar::test
