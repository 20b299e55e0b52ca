// The Tools Explorer bar in a window: groups and tools from the registry, pictures, hot frame, click and drag.
#include "explorers/wx/ToolsExplorerBar.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <memory>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "WxTestSupport.h"
#include "explorers/wx/ToolGridCtrl.h"
#include "explorers/wx/ToolImages.h"
#include "model/services/ShellServices.h"
#include "model/testing/FakePrompter.h"
#include "registry/RegistryExchange.h"
#include "registry/RegistryHives.h"
#include "ui/wx/DockManager.h"

namespace {

using tellmar::test::Pump;
using tellmar::test::SaveScreenshot;

constexpr const char* kLink = "{10000000-0000-4000-8000-000000000001}";
constexpr const char* kTimer = "{10000000-0000-4000-8000-000000000002}";
constexpr const char* kPlain = "{10000000-0000-4000-8000-000000000003}";
constexpr const char* kMissing = "{10000000-0000-4000-8000-000000000009}";

std::string Icon(const std::string& name) { return std::string(TELLMAR_SOURCE_DIR) + "/data/Tools/icons/" + name; }

std::string ToolKey(const std::string& key, const std::string& name, const std::string& icon, const std::string& tip) {
  std::string text = "<key name=\"" + key + "\"><value name=\"\" type=\"REG_SZ\">" + name + "</value>";
  if (!icon.empty()) text += "<value name=\"IconFile\" type=\"REG_SZ\">" + icon + "</value>";
  if (!tip.empty()) text += "<value name=\"InfoTip\" type=\"REG_SZ\">" + tip + "</value>";
  return text + "<value name=\"XMLFile\" type=\"REG_SZ\">Navigation.xml</value></key>";
}

std::string Member(const std::string& key) { return "<key name=\"" + key + "\"/>"; }

class ToolsExplorerBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.Set("TELLMAR_CONFIG_DIR", config_.Str());
    tellmar::RegistryReset();
    InstallShellServices({.prompter = &prompter_});
    // "Links" comes second in the registry (which lists keys by name) but asks for place 0; "Forms" has one tool
    // listed without a key under Tools.
    Import(
        "<key name=\"Groups\">"
        "<key name=\"Forms\">" +
        Member(kPlain) + Member(kMissing) +
        "</key>"
        "<key name=\"Links\"><value name=\"Position\" type=\"REG_DWORD\">0</value>" +
        Member(kLink) + Member(kTimer) +
        "</key></key>"
        "<key name=\"Tools\">" +
        ToolKey(kLink, "Link", Icon("link.png"), "Inserts a link: " + std::string(100, 'x')) +
        ToolKey(kTimer, "Timer with a long name", Icon("timer.png"), "") + ToolKey(kPlain, "Plain", "", "") + "</key>");
    frame_ = new wxFrame(nullptr, wxID_ANY, "Tools", wxPoint(0, 0), wxSize(600, 420));
    dock_ = std::make_unique<CDockManager>(frame_);
    auto* page = new wxTextCtrl(frame_, wxID_ANY, "page", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    dock_->AddPane(page, wxAuiPaneInfo().Name("page").CenterPane());
    bar_ = new CToolsExplorerBar();
    bar_->Sizes().Set(tellmar::ui::BarOrientation::Vertical, {240, 400});
    ToolInsertionHooks hooks;
    hooks.releasePendingTools = [this] { ++releases_; };
    hooks.hasActiveDocument = [] { return true; };
    hooks.isDesignViewActive = [] { return true; };
    hooks.insertTool = [this](const std::string& id) { inserted_.push_back(id); };
    bar_->SetInsertionHooks(hooks);
    bar_->SetDragRunner([this](const std::string& text) { dragged_.push_back(text); });
    ASSERT_TRUE(bar_->Create(frame_, WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_SIZE_DYNAMIC));
    dock_->Update();
    frame_->Show();
    Pump();
  }
  void TearDown() override {
    frame_->Destroy();
    Pump();
    dock_.reset();
    InstallShellServices({});
    tellmar::RegistryReset();
  }

  static void Import(const std::string& body) {
    const std::string text =
        "<hive><key name=\"Software\"><key name=\"Zorvek\"><key name=\"Tellmar\">"
        "<key name=\"Tools Explorer\">" +
        body + "</key></key></key></key></hive>";
    ASSERT_TRUE(tellmar::ImportRegistryKey(HKEY_CURRENT_USER, text).ok());
  }

  // A mouse event on the grid at the centre of tool `index`'s picture, moved by (dx, dy).
  void Mouse(wxEventType type, int index, int dx = 0, int dy = 0) {
    CToolGridCtrl* grid = bar_->ToolList();
    const wxRect cell = grid->CellRect(index);
    wxMouseEvent event(type);
    event.SetEventObject(grid);
    event.m_x = cell.x + cell.width / 2 + dx;
    event.m_y = cell.y + 16 + dy;
    event.m_leftDown = type == wxEVT_LEFT_DOWN || (type == wxEVT_MOTION && pressed_);
    if (type == wxEVT_LEFT_DOWN) pressed_ = true;
    if (type == wxEVT_LEFT_UP) pressed_ = false;
    grid->GetEventHandler()->ProcessEvent(event);
  }

  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const CToolInfo& tool : bar_->ToolList()->Tools()) labels.push_back(tool.m_strDisplayName);
    return labels;
  }

  tellmar::testing::TempDir config_{"toolsbar"};
  tellmar::testing::ScopedEnvironment environment_;
  FakePrompter prompter_;
  wxFrame* frame_ = nullptr;
  std::unique_ptr<CDockManager> dock_;
  CToolsExplorerBar* bar_ = nullptr;
  bool pressed_ = false;
  int releases_ = 0;
  std::vector<std::string> inserted_;
  std::vector<std::string> dragged_;
};

TEST_F(ToolsExplorerBarTest, GroupsInPositionOrderAndTheChosenGroupsToolsAsIcons) {
  wxChoice* box = bar_->GroupBox();
  ASSERT_EQ(box->GetCount(), 2u);
  EXPECT_EQ(box->GetString(0), "Links");
  EXPECT_EQ(box->GetString(1), "Forms");
  EXPECT_EQ(box->GetSelection(), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Link", "Timer with a long name"}));
  EXPECT_EQ(bar_->ToolList()->GetId(), CToolsExplorerBar::kToolListId);
  EXPECT_EQ(box->GetId(), CToolsExplorerBar::kGroupBoxId);

  // The hot tool: raised frame, underlined label, its info tip cut to 79 characters.
  Mouse(wxEVT_MOTION, 0);
  Pump();
  EXPECT_EQ(bar_->ToolList()->Hot(), 0);
  ASSERT_NE(bar_->ToolList()->GetToolTip(), nullptr);
  EXPECT_EQ(bar_->ToolList()->GetToolTip()->GetTip().size(), 79u);
  const wxImage shot = SaveScreenshot("tools-explorer-bar");
  ASSERT_TRUE(shot.IsOk());
  // The frame's top line is white, its bottom line shadow-grey, around the picture on white.
  const wxRect cell = bar_->ToolList()->CellRect(0);
  const wxPoint origin = bar_->ToolList()->GetScreenPosition() + cell.GetPosition();
  EXPECT_EQ(tellmar::test::PixelAt(shot, origin + wxPoint(27, 30)),
            wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
  // The link's picture: its navy chain over the white (teal is see-through).
  EXPECT_EQ(tellmar::test::PixelAt(shot, origin + wxPoint(15 + 2, 4 + 2)), *wxWHITE);
  EXPECT_EQ(tellmar::test::PixelAt(shot, origin + wxPoint(15 + 2, 4 + 7)), wxColour(0, 0, 255));

  // Choosing the other group refills the grid; the tool without a key is left out.
  box->SetSelection(1);
  wxCommandEvent chosen(wxEVT_CHOICE, box->GetId());
  chosen.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(chosen);
  Pump();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Plain"}));
  EXPECT_EQ(bar_->ToolList()->Hot(), -1);
  // Registry changes show when the group is chosen again.
  Import("<key name=\"Groups\"><key name=\"Forms\">" + Member(kLink) + "</key></key>");
  bar_->FillToolList();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Link", "Plain"}));  // registry order
}

TEST_F(ToolsExplorerBarTest, AClickInsertsTheToolAndADragCarriesItsTransferText) {
  Mouse(wxEVT_MOTION, 1);
  Mouse(wxEVT_LEFT_DOWN, 1);
  Mouse(wxEVT_LEFT_UP, 1);
  EXPECT_EQ(inserted_, (std::vector<std::string>{kTimer}));
  EXPECT_TRUE(dragged_.empty());

  // Pressed on the link and moved well past the drag threshold: a drag, no click.
  Mouse(wxEVT_LEFT_DOWN, 0);
  Mouse(wxEVT_MOTION, 0, 20, 0);
  Mouse(wxEVT_LEFT_UP, 0, 20, 0);
  EXPECT_EQ(dragged_, (std::vector<std::string>{std::string("MUNDERTOOL:") + kLink}));
  EXPECT_EQ(inserted_.size(), 1u);
  EXPECT_EQ(releases_, 2);  // pending tools go before every click and drag

  // A press beside the tools, released there: nothing.
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.m_x = 200;
  down.m_y = 300;
  bar_->ToolList()->GetEventHandler()->ProcessEvent(down);
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.m_x = 200;
  up.m_y = 300;
  bar_->ToolList()->GetEventHandler()->ProcessEvent(up);
  EXPECT_EQ(inserted_.size(), 1u);
  EXPECT_EQ(releases_, 2);
}

TEST_F(ToolsExplorerBarTest, AToolWithoutAPictureGetsTheDefaultOne) {
  environment_.Set("TELLMAR_INSTALL_DIR", TELLMAR_TEST_INSTALL_DIR);
  CToolInfo plain;
  plain.m_strIconFile = "/nonexistent/tools.so, 3";
  const wxImage shown = LoadToolIcon(plain).ConvertToImage();
  wxImage expected;
  ASSERT_TRUE(expected.LoadFile(std::string(TELLMAR_TEST_INSTALL_DIR) + "/Images/tool-default.png"));
  ASSERT_EQ(shown.GetSize(), wxSize(24, 24));
  for (int y = 0; y < 24; y += 3) {
    for (int x = 0; x < 24; x += 3) {
      if (expected.GetRed(x, y) == 0 && expected.GetGreen(x, y) == 128 && expected.GetBlue(x, y) == 128) continue;
      ASSERT_EQ(shown.GetRed(x, y), expected.GetRed(x, y)) << x << "," << y;
      ASSERT_EQ(shown.GetBlue(x, y), expected.GetBlue(x, y)) << x << "," << y;
    }
  }
  // A picture of another size is scaled to the grid's.
  CToolInfo big;
  big.m_strIconFile = std::string(TELLMAR_SOURCE_DIR) + "/data/Images/tree/0.png";
  EXPECT_EQ(LoadToolIcon(big).GetSize(), wxSize(24, 24));
}

}  // namespace
