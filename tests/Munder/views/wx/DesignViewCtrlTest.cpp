// The design view's window under a display beside the source view's: the sample page edited with real keys, the source following, and undone.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "DesignWorld.h"
#include "WxTestSupport.h"
#include "model/page/Markers.h"
#include "model/testing/FakeClock.h"
#include "views/wx/MunderViewCtrl.h"
#include "views/wx/SourceViewCtrl.h"

namespace tellmar::test {
namespace {

std::string SamplePage() {
  std::ifstream in(std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/All Devices/index.all", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page window: the design view above the source view, both reloaded
// after a change that came from elsewhere.
class PageWindowTest : public ::testing::Test, public IDocumentFrame {
 protected:
  void SetUp() override {
    page_ = DesignWorld::Get().Open(SamplePage(), Node::AllDevices, "index.all");
    ASSERT_TRUE(page_);
    frame_ = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(0, 0), wxSize(640, 600));
    design_ = new CMunderViewCtrl(frame_);
    source_ = new CSourceViewCtrl(frame_, std::make_unique<CSourceView>());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(design_, 3, wxEXPAND);
    sizer->Add(source_, 2, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();

    CMunderDoc& doc = *page_->doc;
    doc.SetClock(clock_);
    doc.ScheduleRefresh();
    doc.SetFrame(this);
    DesignWorld::Get().shell->mainFrame.activeView = &design_->GetDesignView();
    static_cast<CZorvekEditView&>(design_->GetDesignView()).OnInitialUpdate(&doc);
    source_->GetView().OnInitialUpdate(&doc);
    design_->GetDesignView().OnUpdate();
    ASSERT_TRUE(PumpUntil([this] { return design_->GetDesignView().GetState().IsCaretPlaced(); }));
    design_->SetFocus();
    Pump();
  }

  void TearDown() override {
    DesignWorld::Get().shell->mainFrame.activeView = nullptr;
    if (page_) page_->doc->SetFrame(nullptr);
    if (frame_ != nullptr) frame_->Destroy();
    Pump();
  }

  void TitleChanged(const std::string&) override {}
  void ModifiedChanged(bool) override {}
  void UpdateAllViews(IMunderView* sender, std::intptr_t, void*) override {
    if (sender != &design_->GetDesignView()) design_->GetDesignView().OnUpdate();
    if (sender != &source_->GetView()) source_->GetView().OnUpdate();
  }
  IMunderView* GetActiveView() override { return &design_->GetDesignView(); }

  void Idle() {
    clock_.Advance(200);
    page_->doc->OnIdleSync();
    Pump();
  }
  std::string SourceText() { return source_->GetTextRaw().data(); }
  std::string DesignText() { return design_->Editor().GetDocument().Body()->InnerText(); }

  std::unique_ptr<OpenPage> page_;
  wxFrame* frame_ = nullptr;
  CMunderViewCtrl* design_ = nullptr;
  CSourceViewCtrl* source_ = nullptr;
  FakeClock clock_;
};

TEST_F(PageWindowTest, TypingInTheDesignViewReachesTheSourceViewAndUndoTakesItBack) {
  ASSERT_TRUE(design_->GetDesignView().GetState().IsShowingDesign())
      << design_->GetDesignView().GetState().GetUnshownReason();
  EXPECT_NE(DesignText().find("Welcome to the Sample site."), std::string::npos) << DesignText();
  EXPECT_NE(SourceText().find("Welcome to the <b>Sample</b> site.</p>"), std::string::npos);
  SaveScreenshot("design-page-window");

  // The caret at the end of the welcome paragraph, then real keys.
  htmledit::Document& d = design_->Editor().GetDocument();
  for (const htmledit::ElementPtr& p : d.ElementsByTagName("p")) {
    if (p->InnerText().starts_with("Welcome")) design_->Editor().GetSelection().SetCaret(d.EndTagCp(*p));
  }
  wxUIActionSimulator keys;
  ASSERT_TRUE(keys.Text(" Hi"));
  ASSERT_TRUE(PumpUntil([this] { return design_->GetDesignView().IsContentChanged(); }));
  Pump();
  Idle();
  EXPECT_NE(SourceText().find("site. Hi</p>"), std::string::npos) << SourceText();
  EXPECT_TRUE(page_->doc->IsModified());
  SaveScreenshot("design-page-window-typed");

  ASSERT_TRUE(keys.Char('z', wxMOD_CONTROL));
  ASSERT_TRUE(PumpUntil([this] { return SourceText().find("site. Hi") == std::string::npos; })) << SourceText();
  ASSERT_TRUE(PumpUntil([this] { return DesignText().find("site. Hi") == std::string::npos; })) << DesignText();
  EXPECT_FALSE(page_->doc->IsModified());
  SaveScreenshot("design-page-window-undone");
}

TEST_F(PageWindowTest, RealClicksAndKeysBesideAFinalLinkTypeAfterIt) {
  // The third paragraph of the sample's home page ends in the link "About this site".
  htmledit::Document& d = design_->Editor().GetDocument();
  htmledit::ElementPtr about;
  for (const htmledit::ElementPtr& span : d.ElementsByTagName("span")) {
    if (span->HasClass("w-a") && span->InnerText() == "About this site") about = span;
  }
  ASSERT_TRUE(about);
  const long behind = d.EndCp(*about);
  const auto end = design_->View().PositionRect(behind);
  ASSERT_TRUE(end);
  const wxPoint right = design_->ClientToScreen(wxPoint(end->left + 60, end->top + end->height / 2));
  const wxPoint on = design_->ClientToScreen(wxPoint(end->left - 20, end->top + end->height / 2));
  const htmledit::Selection& selection = design_->Editor().GetSelection();
  const auto caretBehind = [&] {
    return selection.GetType() == htmledit::SelectionType::Caret && selection.CaretPosition() == behind;
  };

  wxUIActionSimulator input;
  // A click on the link selects it; a click right of its line, which hit-tests
  // into the selected link, puts the caret behind it, as End does.
  ASSERT_TRUE(input.MouseMove(on));
  ASSERT_TRUE(input.MouseClick());
  ASSERT_TRUE(PumpUntil([this] { return design_->GetDesignView().IsSelectionInAtomicMaster() != FALSE; }));
  ASSERT_TRUE(input.MouseMove(right));
  ASSERT_TRUE(input.MouseClick());
  ASSERT_TRUE(PumpUntil(caretBehind));
  ASSERT_TRUE(input.Char(WXK_HOME));
  ASSERT_TRUE(PumpUntil([&] { return selection.CaretPosition() != behind; }));
  ASSERT_TRUE(input.Char(WXK_END));
  ASSERT_TRUE(PumpUntil(caretBehind));
  ASSERT_TRUE(input.Text("Zq"));
  ASSERT_TRUE(PumpUntil([this] { return design_->GetDesignView().IsContentChanged(); }));
  Pump();
  Idle();
  EXPECT_NE(SourceText().find("<a href=\"#about\">About this site</a>Zq\n"), std::string::npos) << SourceText();
  SaveScreenshot("design-page-window-typed-after-link");
}

TEST_F(PageWindowTest, APageThatStopsParsingTurnsTheDesignViewGreyUntilItParsesAgain) {
  std::string good;
  page_->doc->GetMarkup(good);
  std::string broken = good;
  broken.replace(broken.find("</p>"), 4, "");
  EXPECT_FALSE(page_->doc->SetMarkup(broken, &source_->GetView(), 0, FALSE));
  Pump();
  EXPECT_TRUE(design_->GetDesignView().IsReadOnly());
  EXPECT_EQ(design_->Editor().GetDocument().Body()->GetAttribute("bgcolor").value_or(""), "threedface");
  SaveScreenshot("design-page-window-not-parsing");
  // What the design view still shows is older than the page text: it never goes back.
  design_->GetDesignView().CommitSelection();
  std::string now;
  page_->doc->GetMarkup(now);
  EXPECT_EQ(now, broken);

  EXPECT_TRUE(page_->doc->SetMarkup(good, &source_->GetView(), 0, FALSE));
  ASSERT_TRUE(PumpUntil([this] { return !design_->GetDesignView().IsReadOnly(); }));
  EXPECT_NE(design_->Editor().GetDocument().Body()->GetAttribute("bgcolor").value_or(""), "threedface");
}

TEST_F(PageWindowTest, ALoadedPageIsLaidOutOnceWithItsBaseAndPicturesInPlace) {
  // The page loaded again, as opening it loads it: the base and the picture
  // folders are the page's before the first layout (set once the load
  // completed, they laid the whole page out a second time).
  CMunderView& view = design_->GetDesignView();
  const long builds = design_->View().Stats().fullBuilds;
  ASSERT_TRUE(static_cast<CZorvekEditView&>(view).LoadFromXmlDocument(&page_->doc->GetXmlDocument()));
  ASSERT_TRUE(PumpUntil([&view] { return view.IsDocumentComplete() == TRUE; }));
  Pump();
  EXPECT_EQ(design_->View().Stats().fullBuilds, builds + 1);
  const std::vector<htmledit::ElementPtr> bases = design_->Editor().GetDocument().ElementsByTagName("base");
  ASSERT_FALSE(bases.empty());
  const std::string href = bases.front()->GetAttribute("href").value_or("");
  EXPECT_TRUE(href.starts_with("file:///") && href.ends_with("/")) << href;
}

TEST_F(PageWindowTest, APictureOfTheProjectDroppedIntoThePageShowsThere) {
  // The sample's logo inside the page's project (the world's project folder).
  DesignWorld& world = DesignWorld::Get();
  std::ifstream in(std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/Nokia/images/logo.wbmp", std::ios::binary);
  const std::string logo =
      world.project->Write("images/logo.wbmp", std::string(std::istreambuf_iterator<char>(in), {}));

  // Dropped as the file manager or the Project Explorer drops files: at the end of the welcome line.
  htmledit::Document& d = design_->Editor().GetDocument();
  long end = -1;
  for (const htmledit::ElementPtr& p : d.ElementsByTagName("p")) {
    if (p->InnerText().starts_with("Welcome")) end = d.EndTagCp(*p);
  }
  ASSERT_GE(end, 0);
  htmledit::MouseInput at;
  bool found = false;
  const wxSize size = design_->GetClientSize();
  for (int y = 0; y < size.y && !found; ++y) {
    for (int x = size.x - 1; x >= 0 && !found; --x) {
      if (design_->Editor().PositionAtPoint(x, y) == end) {
        at.clientX = x;
        at.clientY = y;
        found = true;
      }
    }
  }
  ASSERT_TRUE(found);
  htmledit::DataTransfer data;
  data.files = {logo};
  data.dropEffect = "copy";
  design_->Editor().DragEnter(data, at);
  design_->Editor().Drop(data, at);
  Pump();
  EXPECT_NE(SourceText().find("site.<img alt=\"\" src=\"images/logo.wbmp\"/>"), std::string::npos) << SourceText();
  EXPECT_TRUE(page_->doc->IsModified());
  ASSERT_TRUE(PumpUntil([this] { return !design_->Editor().GetDocument().ElementsByTagName("img").empty(); }));
  Pump();
  SaveScreenshot("design-page-window-picture-dropped");
}

}  // namespace
}  // namespace tellmar::test
