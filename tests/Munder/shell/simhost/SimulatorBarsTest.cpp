// The simulator bars with the real first simulator: the Simulators menu, showing and hiding, pages fed to the control, keys, per-project layout.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "LoopbackHttpServer.h"
#include "ProjectEntryFixture.h"
#include "TempDir.h"
#include "com/ServerSetup.h"
#include "com/Stream.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItemPageEntry.h"
#include "simcommon/ModelDump.h"
#include "simhost/SimulatorBars.h"
#include "simhost/SimulatorFrame.h"
#include "olduin/Nokia.h"
#include "vexmir/Openwave.h"

namespace {

const std::string kDeck =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml><card id=\"c1\" title=\"One\"><p><a href=\"#c2\">next</a></p></card>"
    "<card id=\"c2\" title=\"Two\"><p>second</p></card></wml>\n";

// The main frame's services as the model calls them, the bars answering a page that settled.
class BarsFrame : public CSimulatorFrame {
 public:
  void Attach(CSimulatorBars* bars) { SetSimulatorBars(bars); }
  IProjectExplorer* GetProjectExplorer() override { return nullptr; }
  IProjectTree* GetProjectTree() override { return nullptr; }
  IPropertiesExplorer* GetPropertiesExplorer() override { return nullptr; }
  IEditView* GetActiveView() override { return nullptr; }
  CMunderDoc* GetActiveDocument() override { return nullptr; }
  void UpdateFontSizeCombo(CMunderDoc*) override {}
  void ShowFindReplace(IEditView*, int) override {}
};

// The frame's windows, scripted: bars are visible or not, placements kept by bar.
class FakeDock : public ISimulatorDock, public ISimulatorBarWindow {
 public:
  bool CreateBarWindow(CSimulatorBar& bar) override {
    ++creations;
    return realControls ? bar.LoadSimulator(this) != FALSE : true;
  }
  void ShowBarWindow(CSimulatorBar& bar, bool show) override {
    if (show) {
      visible.insert(bar.CommandId());
    } else {
      visible.erase(bar.CommandId());
    }
  }
  bool IsBarVisible(const CSimulatorBar& bar) override { return visible.count(bar.CommandId()) > 0; }
  void CheckMenuItemBoth(int id, bool check) override { checks[id] = check; }
  CMunderDoc* GetActiveDocument() override { return active; }
  bool GetBarPlacement(const CSimulatorBar& bar, SimulatorBarLayout& layout) override {
    layout.rightMruDockPos = 100 + bar.CommandId();
    layout.mruWidth = 7;
    return true;
  }
  void ApplyBarPlacement(CSimulatorBar& bar, const SimulatorBarLayout& layout) override {
    applied[bar.CommandId()] = layout.rightMruDockPos;
  }
  void InvalidateControl(const ControlRect*) override { ++invalidations; }
  void DrawAreaChanged(int cx, int cy) override { area = {cx, cy}; }
  void WatchBackgroundWork() override { ++watches; }

  bool realControls = true;
  int creations = 0;
  int watches = 0;
  std::set<int> visible;
  std::map<int, bool> checks;
  std::map<int, int> applied;
  CMunderDoc* active = nullptr;
  int invalidations = 0;
  std::pair<int, int> area;
};

// The staged install folder with its catalogue and the first simulator registered.
class SimulatorBarsTest : public simhost_test::ProjectEntryTest {
 protected:
  SimulatorBarsTest() : ProjectEntryTest(TELLMAR_TEST_INSTALL_DIR) {}
  void SetUp() override {
    ProjectEntryTest::SetUp();
    ASSERT_TRUE(catalogue.LoadSimulators());
    const std::string install = TELLMAR_TEST_INSTALL_DIR;
    ASSERT_TRUE(SUCCEEDED(
        tellmar::com::EnsureClassServer(COpenwave::kClsid, install + "/Vexmir.so", install + "/tellmar-regsvr")));
    bars.BuildSimulatorsMenu(catalogue);
  }
  void TearDown() override {
    // The page goes before the project entry it was opened from.
    document_.reset();
    pageEntry_.reset();
    page_.reset();
    node_.reset();
    ProjectEntryTest::TearDown();
  }
  int Command(const std::string& name) const {
    for (const auto& group : bars.Menu()) {
      for (const auto& item : group.items) {
        if (item.text.find(name) != std::string::npos) return item.commandId;
      }
    }
    return 0;
  }
  // A page of the project opened as a document.
  CMunderDoc& OpenPage(const std::string& name, const std::string& text) {
    pageEntry_ = std::make_unique<CProjectItemPageEntry>(Entry(kTypePageEntry, name, text));
    EXPECT_TRUE(document_->OpenEntry(pageEntry_.get(), PathOf(name)));
    return *document_;
  }
  // A page of the project's all-devices node opened as a document.
  CMunderDoc& OpenAllDevicesPage(const std::string& name, const std::string& text) {
    CProjectItemFactory factory;
    tellmar::xml::Node nodeEntry, pageEntry;
    int nodeId = 0, pageId = 0;
    EXPECT_EQ(project.AddEntry(0, nodeEntry, nodeId, kTypeAllDevicesEntry, "All Devices"), S_OK);
    EXPECT_EQ(project.AddFolder(nodeId), S_OK);
    node_ = std::unique_ptr<CProjectItem>(factory.CreateItem(project, nodeEntry, ProjectFolder()));
    std::filesystem::create_directories(node_->GetFullPath());
    std::ofstream(node_->GetFullPath() + "/" + name, std::ios::binary) << text;
    EXPECT_EQ(project.AddEntry(nodeId, pageEntry, pageId, kTypePageEntry, name), S_OK);
    page_ = std::unique_ptr<CProjectItem>(factory.CreateItem(project, pageEntry, node_->GetFullPath()));
    auto* allDevices = dynamic_cast<CDeviceNodeItem*>(node_.get());
    EXPECT_NE(allDevices, nullptr);
    if (allDevices) {
      allDevices->SetPlatformID("~alldevices:1.0");
      page_->SetOwner(allDevices);
    }
    pageEntry_ = std::make_unique<CProjectItemPageEntry>(*page_);
    EXPECT_TRUE(document_->OpenEntry(pageEntry_.get(), page_->GetFullPath()));
    return *document_;
  }
  std::string NodeFolder() const { return node_->GetFullPath(); }
  // Both simulators' bars shown on `page`, the first's and the second's; null where one did not load.
  std::pair<CSimulatorBar*, CSimulatorBar*> ShowBoth(CMunderDoc& page) {
    const std::string install = TELLMAR_TEST_INSTALL_DIR;
    EXPECT_TRUE(SUCCEEDED(
        tellmar::com::EnsureClassServer(CNokia::kClsid, install + "/Olduin.so", install + "/tellmar-regsvr")));
    dock.active = &page;
    return {bars.FindSimulatorByName("Openwave Simulator", true), bars.FindSimulatorByName("Nokia Simulator", true)};
  }
  // The card the second simulator's bar shows, or null.
  static const CCardCanvas* SecondShows(CSimulatorBar& bar) {
    return static_cast<CNokia*>(bar.Wrapper().Simulator())->Engine().Screen().CurrentCard();
  }
  std::string Shown(CSimulatorBar& bar) {
    auto* control = static_cast<COpenwave*>(bar.Wrapper().Simulator());
    const CCardCanvas* card = control->Engine().Screen().CurrentCard();
    return card ? card->Id() : "no card";
  }

  FakeDock dock;
  CSimulatorBars bars{dock};

 private:
  std::unique_ptr<CMunderDoc> document_ = std::make_unique<CMunderDoc>();
  std::unique_ptr<CProjectItemPageEntry> pageEntry_;
  std::unique_ptr<CProjectItem> node_;
  std::unique_ptr<CProjectItem> page_;
};

TEST_F(SimulatorBarsTest, MenuGroupsSimulatorsByPlatformSortedByName) {
  ASSERT_EQ(bars.Menu().size(), 1u);
  const SimulatorMenuGroup& group = bars.Menu()[0];
  EXPECT_FALSE(group.title.empty());
  ASSERT_EQ(group.items.size(), 2u);
  EXPECT_EQ(group.items[0].text, "&1 Nokia Simulator");
  EXPECT_EQ(group.items[0].commandId, 2024);
  EXPECT_EQ(group.items[1].text, "&2 Openwave Simulator");
  EXPECT_EQ(group.items[1].commandId, 2025);
}

TEST_F(SimulatorBarsTest, ACommandTogglesItsBarAndAFailedControlGetsNone) {
  const int openwave = Command("Openwave");
  bars.OnSimulatorCommand(openwave);
  ASSERT_NE(bars.Bar(openwave), nullptr);
  EXPECT_TRUE(bars.IsSimulatorChecked(openwave));
  EXPECT_TRUE(dock.checks[openwave]);
  EXPECT_EQ(dock.area, (std::pair<int, int>{180, 400}));  // the whole device of the bundled skin
  bars.OnSimulatorCommand(openwave);
  EXPECT_FALSE(bars.IsSimulatorChecked(openwave));
  EXPECT_FALSE(dock.checks[openwave]);
  bars.OnSimulatorCommand(openwave);
  EXPECT_EQ(dock.creations, 1);  // made once, then only shown and hidden

  // The second simulator's control is not in this build: no bar, and every command tries again.
  const int nokia = Command("Nokia");
  bars.OnSimulatorCommand(nokia);
  bars.OnSimulatorCommand(nokia);
  EXPECT_EQ(bars.Bar(nokia), nullptr);
  EXPECT_FALSE(bars.IsSimulatorChecked(nokia));
  EXPECT_EQ(dock.creations, 3);
}

TEST_F(SimulatorBarsTest, ViewSimulatorsHidesAndShowsOnlyWantedBars) {
  dock.realControls = false;
  const int a = Command("Openwave"), b = Command("Nokia");
  bars.OnViewSimulators();  // nothing wanted: nothing changes
  EXPECT_TRUE(bars.SimulatorsShown());

  bars.OnSimulatorCommand(a);
  bars.OnViewSimulators();
  EXPECT_FALSE(bars.SimulatorsShown());
  EXPECT_FALSE(bars.IsSimulatorChecked(a));
  // Showing B while all are hidden: A is no longer wanted.
  bars.OnSimulatorCommand(b);
  EXPECT_FALSE(bars.Bar(a)->IsWanted());
  bars.OnViewSimulators();
  EXPECT_FALSE(bars.IsSimulatorChecked(b));
  EXPECT_FALSE(bars.IsSimulatorChecked(a));
  bars.OnViewSimulators();
  EXPECT_TRUE(bars.IsSimulatorChecked(b));
  EXPECT_FALSE(bars.IsSimulatorChecked(a));

  // Closed with its close button: unchecked and not wanted.
  bars.OnBarClosed(*bars.Bar(b));
  EXPECT_FALSE(dock.checks[b]);
  EXPECT_FALSE(bars.Bar(b)->IsWanted());
}

TEST_F(SimulatorBarsTest, ShownBarsAreFedThePageAndKeysActOnce) {
  CMunderDoc& page = OpenPage("deck.wml", kDeck);
  dock.active = &page;
  const int openwave = Command("Openwave");
  CSimulatorBar* bar = bars.FindSimulatorByName("OPENWAVE simulator", true);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->CommandId(), openwave);
  EXPECT_EQ(Shown(*bar), "c1");  // fed the active page when shown

  // Down, then Enter: Enter's key-down is not taken, so its character follows and acts.
  EXPECT_TRUE(bar->PreTranslateKey(WM_KEYDOWN, VK_DOWN, 0));
  EXPECT_TRUE(bar->PreTranslateKey(WM_KEYUP, VK_DOWN, 0));
  EXPECT_FALSE(bar->PreTranslateKey(WM_KEYDOWN, VK_RETURN, 0));
  EXPECT_TRUE(bar->PreTranslateKey(WM_CHAR, '\r', 0));
  EXPECT_FALSE(bar->PreTranslateKey(WM_KEYUP, VK_RETURN, 0));
  EXPECT_EQ(Shown(*bar), "c2");

  // An accepted edit reaches the bar through the main frame's UpdateSimulators
  // (nowhere before the frame has its bars).
  const std::string edited = std::string(kDeck).replace(kDeck.find("id=\"c1\""), 7, "id=\"c9\"");
  ASSERT_TRUE(page.SetMarkup(page.GetEditingForm(edited), nullptr, kMarkupEdit, TRUE));
  BarsFrame frame;
  IMainFrame& mainFrame = frame;
  mainFrame.UpdateSimulators(&page);
  EXPECT_EQ(Shown(*bar), "c2");
  frame.Attach(&bars);
  mainFrame.UpdateSimulators(&page);
  EXPECT_EQ(Shown(*bar), "c9");

  // A page that does not parse only deactivates the simulator: it keeps its deck.
  (void)page.SetMarkup("<wml><card>", nullptr, kMarkupEdit, TRUE);
  ASSERT_FALSE(page.GetXmlDocument().IsParsed());
  bars.UpdateSimulators(&page);
  EXPECT_EQ(Shown(*bar), "c9");

  // Hidden bars are not fed; the last page closing clears every display.
  bars.ShowSimulatorBar(*bar, false);
  ASSERT_TRUE(page.SetMarkup(page.GetEditingForm(kDeck), nullptr, kMarkupEdit, TRUE));
  bars.UpdateSimulators(&page);
  EXPECT_EQ(Shown(*bar), "c9");
  bars.ClearSimulatorDisplays();
}

// The text the simulators are fed keeps the pieces of the cards no commit
// replaced: at every refresh it must read as the DOM written whole does,
// whatever changed since the last, also through the DOM itself.
TEST_F(SimulatorBarsTest, EachRefreshFeedsTheWholeTextOfTheDomAsItIsNow) {
  std::string deck = kDeck;
  for (int n = 3; n < 12; ++n) {
    deck.insert(deck.find("</wml>"),
                "\n<card id=\"c" + std::to_string(n) + "\"><p>Card " + std::to_string(n) + " &amp; more</p></card>");
  }
  CMunderDoc& page = OpenPage("deck.wml", deck);
  const auto fed = [&page] {
    std::string text;
    CPageFeed feed(page);
    tellmar::com::ComPtr<IStream> stream = feed.Stream();
    EXPECT_TRUE(stream && SUCCEEDED(tellmar::com::ReadStreamToEnd(stream.Get(), &text)));
    return text;
  };
  const auto whole = [&page] {
    std::string xml;
    EXPECT_EQ(page.GetXmlDocument().GetXml(xml), S_OK);
    page.SwitchDocType(xml, FALSE);
    return xml;
  };
  const auto edit = [&](const std::string& from, const std::string& to) {
    std::string text;
    page.GetMarkup(text);
    text = page.GetRawForm(text);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_TRUE(page.SetMarkup(page.GetEditingForm(text.replace(at, from.size(), to)), nullptr, kMarkupEdit, FALSE));
  };
  EXPECT_EQ(fed(), whole());
  edit("Card 5 ", "Card 5x ");
  EXPECT_EQ(fed(), whole());
  edit("Card 7 &amp;", "Card 7<?ZORVEKTELLMAR_CARET ?> &amp;");
  EXPECT_EQ(fed(), whole());
  edit("\n<card id=\"c9\"><p>Card 9 &amp; more</p></card>", "");
  EXPECT_EQ(fed(), whole());
  edit("<card id=\"c3\">", "<card id=\"c30\"><p>new</p></card>\n<card id=\"c3\">");
  EXPECT_EQ(fed(), whole());
  // An attribute set in the DOM and committed, as the Properties Explorer does.
  auto card = page.GetXmlDocument().GetDomDocument().AsNode().SelectSingleNode("//card[@id='c4']");
  ASSERT_TRUE(card.ok() && !card->IsNull());
  ASSERT_TRUE(card->SetAttribute("title", "Four").ok());
  page.CommitDomChanges();
  EXPECT_NE(whole().find("title=\"Four\""), std::string::npos);
  EXPECT_EQ(fed(), whole());
}

TEST_F(SimulatorBarsTest, AClosedProjectLeavesNoPageOnEitherSimulator) {
  const auto [openwave, nokia] = ShowBoth(OpenPage("deck.wml", kDeck));
  ASSERT_NE(openwave, nullptr);
  ASSERT_NE(nokia, nullptr);
  const auto nokiaShows = [bar = nokia] { return SecondShows(*bar) != nullptr; };
  ASSERT_EQ(Shown(*openwave), "c1");
  ASSERT_TRUE(nokiaShows());

  // The last page window closing: the second simulator keeps its deck.
  bars.ClearSimulatorDisplays();
  EXPECT_TRUE(nokiaShows());
  // The project closing: neither keeps anything of it.
  bars.ClearClosedProject();
  EXPECT_FALSE(nokiaShows());
}

TEST_F(SimulatorBarsTest, PicturesOfTheWebAreWatchedForUntilTheyCome) {
  // An 8 x 8 picture, all white.
  const std::string wbmp = std::string("\0\0\x08\x08", 4) + std::string(8, '\xFF');
  // Held back until the page has been shown, however the threads run.
  tellmar::testing::AnswerGate gate;
  tellmar::testing::LoopbackHttpServer server([&wbmp, &gate](const std::string&) {
    gate.Wait();
    return tellmar::testing::Answer(200, wbmp);
  });
  const std::string deck =
      std::string(kDeck).replace(kDeck.find("<a "), 0, "<img src=\"" + server.Url("/p.wbmp") + "\" alt=\"far\"/>");
  CMunderDoc& page = OpenPage("deck.wml", deck);
  dock.active = &page;
  CSimulatorBar* bar = bars.FindSimulatorByName("OPENWAVE simulator", true);
  ASSERT_NE(bar, nullptr);
  // Shown at once, the picture still on its way: the window is asked to watch for it.
  EXPECT_EQ(dock.watches, 1);
  const int drawn = dock.invalidations;
  gate.Open();
  int rounds = 0;
  while (bar->DeliverFinishedWork() && ++rounds < 3000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(bar->DeliverFinishedWork());
  EXPECT_GT(dock.invalidations, drawn);  // drawn again with the picture
  EXPECT_EQ(server.Requests(), 1);
}

TEST_F(SimulatorBarsTest, AnAllDevicesPageReachesTheSimulatorThroughItsPublisher) {
  // The page names a GIF the node does not hold. Told to, the publisher names the
  // node's WBMP instead: the picture shows only when the transformed deck is loaded,
  // the page as it stands shows the alternative text.
  const std::string deck =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
      "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
      "<wml><card id=\"c1\" title=\"One\"><p><img src=\"pic.gif\" alt=\"untransformed\"/></p></card></wml>\n";
  CMunderDoc& page = OpenAllDevicesPage("deck.all", deck);
  const unsigned char wbmp[] = {0, 0, 8, 2, 0xFF, 0x81};
  std::ofstream(NodeFolder() + "/pic.wbmp", std::ios::binary).write(reinterpret_cast<const char*>(wbmp), sizeof wbmp);
  CTransformerInfo* publisher = catalogue.GetPublishers().Find("~alldevices:1.0");
  ASSERT_NE(publisher, nullptr);
  publisher->GetTransform().SetImgReplExt(".wbmp");

  dock.active = &page;
  CSimulatorBar* bar = bars.FindSimulatorByName("Openwave Simulator", true);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(Shown(*bar), "c1");
  // The node's picture is a file of the project, read on the side.
  for (int round = 0; round < 3000 && bar->DeliverFinishedWork(); ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto* control = static_cast<COpenwave*>(bar->Wrapper().Simulator());
  const std::string card = tellmar::sim::DumpCard(*control->Engine().Screen().CurrentCard());
  EXPECT_EQ(card.find("untransformed"), std::string::npos) << card;

  // A publisher that cannot transform: nothing is handed over, not even the page as it stands.
  const std::string edited = std::string(deck).replace(deck.find("id=\"c1\""), 7, "id=\"c9\"");
  ASSERT_TRUE(page.SetMarkup(page.GetEditingForm(edited), nullptr, kMarkupEdit, TRUE));
  publisher->GetTransform().Release();
  bars.UpdateSimulators(&page);
  EXPECT_EQ(Shown(*bar), "c1");
}

TEST_F(SimulatorBarsTest, OneRefreshTransformsAnAllDevicesPageOnceForEveryBar) {
  CMunderDoc& page = OpenAllDevicesPage("deck.all", kDeck);
  const auto [openwave, nokia] = ShowBoth(page);
  ASSERT_NE(openwave, nullptr);
  ASSERT_NE(nokia, nullptr);
  const auto nokiaShown = [bar = nokia] { return SecondShows(*bar) ? SecondShows(*bar)->Title() : "no card"; };
  ASSERT_EQ(Shown(*openwave), "c1");
  ASSERT_EQ(nokiaShown(), "One");

  // Both bars of one refresh show the edited page from one transform.
  const std::string card = "id=\"c1\" title=\"One\"";
  const std::string edited = std::string(kDeck).replace(kDeck.find(card), card.size(), "id=\"c9\" title=\"Nine\"");
  ASSERT_TRUE(page.SetMarkup(page.GetEditingForm(edited), nullptr, kMarkupEdit, TRUE));
  CPageFeed feed(page);
  openwave->ShowDocument(&page, &feed);
  nokia->ShowDocument(&page, &feed);
  EXPECT_EQ(feed.Transforms(), 1);
  EXPECT_EQ(Shown(*openwave), "c9");
  EXPECT_EQ(nokiaShown(), "Nine");
}

TEST_F(SimulatorBarsTest, LayoutIsStoredWithTheProjectAndAppliedWhenItOpens) {
  const int openwave = Command("Openwave");
  bars.OnSimulatorCommand(openwave);
  bars.Bar(openwave)->SetDrawMode(CSimulatorBar::kDrawScreen);
  EXPECT_EQ(dock.area, (std::pair<int, int>{128, 108}));
  bars.SaveSimulatorLayout(project);
  ASSERT_EQ(project.ReadSimulatorLayout().size(), 1u);
  EXPECT_EQ(project.ReadSimulatorLayout()[0].displayName, "Openwave Simulator");
  EXPECT_FALSE(project.ReadSimulatorLayout()[0].maxMode);

  // A second frame opening the project: the bar comes back in its place and mode.
  FakeDock other;
  CSimulatorBars reopened(other);
  reopened.BuildSimulatorsMenu(catalogue);
  CSimulatorLayoutList layout = project.ReadSimulatorLayout();
  layout.push_back({.displayName = "No Such Phone"});
  ASSERT_TRUE(project.WriteSimulatorLayout(layout));
  reopened.RestoreSimulatorLayout(project);
  ASSERT_NE(reopened.Bar(openwave), nullptr);
  EXPECT_EQ(reopened.Bar(openwave)->GetDrawMode(), CSimulatorBar::kDrawScreen);
  EXPECT_EQ(other.applied[openwave], 100 + openwave);
  EXPECT_EQ(other.applied.size(), 1u);
}

// Closing a project stores the bars' layout; one nobody changed leaves the file's bytes as they were.
TEST_F(SimulatorBarsTest, AnUnchangedLayoutLeavesTheProjectFileAsItWas) {
  using tellmar::testing::ReadAll;
  const std::string file = PathOf("Sample.zpj");
  std::filesystem::copy_file(std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/Sample.zpj", file);
  const std::string original = ReadAll(file);
  // Opens the file, lays the bars out as it says, shows `extra` (when named), closes it as the frame does.
  auto openAndClose = [&](FakeDock& frame, const std::string& extra) {
    CProjectDocument sample;
    ASSERT_EQ(sample.Load(file), S_OK) << sample.GetLoadErrorText();
    CSimulatorBars frameBars(frame);
    frameBars.BuildSimulatorsMenu(catalogue);
    frameBars.RestoreSimulatorLayout(sample);
    if (!extra.empty()) {
      ASSERT_NE(frameBars.FindSimulatorByName(extra, true), nullptr);
    }
    frameBars.SaveSimulatorLayout(sample);
    ASSERT_EQ(sample.Close(), S_OK);
  };

  FakeDock first;
  openAndClose(first, "");
  EXPECT_EQ(ReadAll(file), original);  // no layout stored, none shown: not even an empty one

  FakeDock second;
  openAndClose(second, "Openwave Simulator");
  const std::string withBar = ReadAll(file);
  EXPECT_NE(withBar.find("Openwave Simulator"), std::string::npos) << withBar;

  FakeDock third;
  openAndClose(third, "");
  EXPECT_EQ(ReadAll(file), withBar);  // the stored bar came back in its place
}

TEST_F(SimulatorBarsTest, AnEmptyParameterFileIsTold) {
  CSimulatorInfo nothing;
  CSimulatorBar bar(&nothing, 2030);
  EXPECT_FALSE(bar.LoadSimulator(&dock));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Couldn't find simulator config file: ");
}

}  // namespace
