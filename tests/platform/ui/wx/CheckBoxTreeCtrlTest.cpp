// The check-box tree in a window: a click on a box or the space bar toggles, every box shows its state, the parent hears of it.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "WxTestSupport.h"
#include "ui/wx/CheckBoxTreeCtrl.h"

namespace {

using tellmar::test::Pump;
using tellmar::ui::CheckState;
using tellmar::ui::CheckTree;

class CheckTreeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Tree", wxPoint(0, 0), wxSize(320, 260));
    tree_ = new CCheckBoxTreeCtrl(frame_, wxID_ANY);
    CheckTree& model = tree_->Model();
    node_ = model.Add(CheckTree::kNoNode, "Phone");
    page_ = model.Add(node_, "index.wml");
    other_ = model.Add(node_, "news.wml");
    model.SetAll(true);
    tree_->Rebuild();
    frame_->Bind(EVT_CHECKTREE_CHANGED, [this](wxCommandEvent& event) { changed_.push_back(event.GetInt()); });
    frame_->Show();
    Pump();
  }
  void TearDown() override {
    frame_->Destroy();
    Pump();
  }

  // Clicks the check box in front of a node's label with the real pointer.
  void ClickBox(int node) {
    wxRect rect;
    ASSERT_TRUE(tree_->GetBoundingRect(tree_->ItemOf(node), rect, true));
    const wxPoint box = tree_->ClientToScreen(wxPoint(rect.GetLeft() - 10, rect.GetTop() + rect.GetHeight() / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(box);
    Pump(5);
    sim.MouseClick();
    Pump();
  }

  wxFrame* frame_ = nullptr;
  CCheckBoxTreeCtrl* tree_ = nullptr;
  int node_ = 0, page_ = 0, other_ = 0;
  std::vector<int> changed_;
};

}  // namespace

TEST_F(CheckTreeWindow, AClickOnABoxTogglesItAndItsParentShowsThePartState) {
  ClickBox(page_);
  EXPECT_EQ(tree_->Model().State(page_), CheckState::Unchecked);
  EXPECT_EQ(tree_->GetItemState(tree_->ItemOf(node_)), static_cast<int>(CheckState::Partial));
  EXPECT_EQ(tree_->GetItemState(tree_->ItemOf(other_)), static_cast<int>(CheckState::Checked));
  EXPECT_EQ(changed_, std::vector<int>{page_});
  tellmar::test::SaveScreenshot("checktree_partial");

  // A click on the label only selects; the space bar then toggles.
  wxRect label;
  ASSERT_TRUE(tree_->GetBoundingRect(tree_->ItemOf(node_), label, true));
  wxUIActionSimulator sim;
  sim.MouseMove(tree_->ClientToScreen(label.GetPosition() + wxPoint(4, label.GetHeight() / 2)));
  Pump(5);
  sim.MouseClick();
  Pump();
  EXPECT_EQ(changed_.size(), 1u);
  tree_->SetFocus();
  sim.Char(WXK_SPACE);
  Pump();
  EXPECT_EQ(tree_->Model().State(page_), CheckState::Checked) << "a partly checked parent becomes checked";
  EXPECT_EQ(tree_->GetItemState(tree_->ItemOf(page_)), static_cast<int>(CheckState::Checked));
  EXPECT_EQ(changed_, (std::vector<int>{page_, node_}));
}
