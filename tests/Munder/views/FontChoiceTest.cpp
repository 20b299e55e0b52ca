// The design view's Font command: the formatting read at the selection and the choice applied under the platform's mask.
#include <gtest/gtest.h>

#include <string>

#include "EditorSupport.h"
#include "PageDocFixture.h"
#include "ViewTestSupport.h"
#include "htmledit/HtmlEditor.h"
#include "views/FontChoice.h"
#include "views/MunderView.h"

namespace tellmar::test {
namespace {

using namespace tellmar::htmledit;

TEST(FontSizeRowTest, TypedSizesPickARow) {
  const struct {
    const char* text;
    int row;
  } cases[] = {{"3", 3}, {"7", 7}, {"0", 0}, {"8", 0}, {"12", 0}, {"abc", 0}, {"", 0}, {"-2", -1}, {" 5", 5}};
  for (const auto& c : cases) EXPECT_EQ(FontSizeRowOf(c.text), c.row) << c.text;
}

const std::string kDeck = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>Hello</p></card></wml>\n";

// A design view over a small body, for a page whose platform gives `platformId`'s mask.
class FontApplyTest : public PageDocTest {
 protected:
  FontApplyTest() : editor(host) {}
  void TearDown() override {
    view.Close();
    PageDocTest::TearDown();
  }
  void Open(const char* platformId, const std::string& body) { OpenIn(view, platformId, body); }
  void OpenIn(CMunderView& into, const char* platformId, const std::string& body) {
    doc.SetFrame(&frame);
    frame.document = &doc;
    FakePageEntry& entry = Page("page.wml", kDeck);
    entry.commonForm = true;
    entry.platformId = platformId;
    ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
    into.OnCreate(editor, nullptr);
    static_cast<CZorvekEditView&>(into).OnInitialUpdate(&doc);
    ASSERT_EQ(into.LoadFromBuffer("<html><head><title>t</title></head><body contenteditable=\"true\">" + body +
                                  "</body></html>"),
              S_OK);
    host.RunPending();
    // Select the paragraph's text.
    ElementPtr p = editor.GetDocument().ElementsByTagName("p").front();
    editor.GetSelection().SetRange(editor.GetDocument().BeginCp(*p) + 1, editor.GetDocument().EndTagCp(*p));
  }
  std::string Body() { return DesignXhtml(*editor.GetDocument().Body()); }

  htmledit_test::TestHost host;
  HtmlEditor editor;
  CMunderDoc doc;
  TestPageFrame frame;
  CMunderView view;
};

TEST_F(FontApplyTest, OnlyWhatThePlatformAllowsIsAppliedAfterTheFormattingGoes) {
  // The all-devices platform allows bold only.
  Open("~alldevices:1.0", "<p><u><i>Hello</i></u></p>");
  const CDesignFontChoice read = view.GetFontCommand().ReadChoice();
  EXPECT_TRUE(read.italic);
  EXPECT_TRUE(read.underline);
  EXPECT_FALSE(read.bold);
  EXPECT_FALSE(read.colour);
  const CFontControlStates states = view.GetFontCommand().ControlStates(view.GetEnabledCommandMask());
  EXPECT_TRUE(states.bold);
  EXPECT_FALSE(states.underline);
  EXPECT_FALSE(states.colour);

  CDesignFontChoice choice = read;
  choice.bold = true;
  choice.colour = 0x0000FF;
  choice.sizeText = "default";
  view.GetFontCommand().Apply(choice, view.GetEnabledCommandMask());
  const std::string body = Body();
  EXPECT_NE(body.find("<b>Hello</b>"), std::string::npos) << body;
  for (const char* gone : {"<u>", "<i>", "<font"}) EXPECT_EQ(body.find(gone), std::string::npos) << body;
  EXPECT_TRUE(view.IsContentChanged());
}

TEST_F(FontApplyTest, SizeGoesOnAsTypedAndNothingChosenStillClears) {
  // This platform allows the font size only.
  Open("wap:1.1", "<p><b>Hello</b></p>");
  CDesignFontChoice choice;
  choice.sizeText = "Default";
  view.GetFontCommand().Apply(choice, view.GetEnabledCommandMask());
  EXPECT_EQ(Body().find("<b>"), std::string::npos) << Body();
  choice.sizeText = "5";
  view.GetFontCommand().Apply(choice, view.GetEnabledCommandMask());
  EXPECT_NE(Body().find("size=\"5\""), std::string::npos) << Body();
}

TEST_F(FontApplyTest, ThePreviewTakesTheDesignBodysFont) {
  // The design font of the profile, as the design view puts it on the page's body; a
  // size configured alone leaves the family to the page, and none leaves both.
  const struct {
    const char* family;
    const char* size;
  } cases[] = {{"Courier New", "x-large"}, {"", "12pt"}, {"serif", ""}, {"", ""}};
  for (const auto& c : cases) {
    shell().app.profile.WriteProfileString("Settings", "DesignViewFont", c.family);
    shell().app.profile.WriteProfileString("Settings", "DesignViewFontSize", c.size);
    CMunderView designed;
    OpenIn(designed, "wap:1.1", "<p>Hello</p>");
    ASSERT_TRUE(static_cast<CZorvekEditView&>(designed).LoadFromXmlDocument(&doc.GetXmlDocument()));
    host.RunPending();
    const CDesignBodyFont font = designed.GetFontCommand().ReadBodyFont();
    EXPECT_EQ(font.family, c.family) << c.family << " " << c.size;
    EXPECT_EQ(font.size, c.size) << c.family << " " << c.size;
    designed.Close();
  }
}

}  // namespace
}  // namespace tellmar::test
