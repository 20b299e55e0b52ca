// The tab bar's bookkeeping and the Window menu's list of the page windows.
#include <gtest/gtest.h>

#include <map>

#include "shell/FrameCommands.h"
#include "shell/TabViewState.h"
#include "shell/WindowList.h"

namespace {

using namespace shell;

int a, b, c;  // three page windows, known by address
const void* const A = &a;
const void* const B = &b;
const void* const C = &c;

class TabViewStateTest : public ::testing::Test {
 protected:
  bool Idle(const void* active) {
    return tabs.IdleUpdate(active, [this](const void* window) { return titles[window]; });
  }
  CTabViewState tabs;
  std::map<const void*, std::string> titles{{A, "index.wml"}, {B, "news.wml"}, {C, "contact.wml *"}};
};

TEST_F(TabViewStateTest, TabsTakeTitlesAndSelectionAtIdle) {
  tabs.AddTab(A);
  tabs.AddTab(B);
  EXPECT_EQ(tabs.GetTitle(1), "");  // shown empty until the next idle update
  EXPECT_FALSE(Idle(B));
  EXPECT_TRUE(tabs.IsControlShown());
  EXPECT_EQ(tabs.GetTitle(0), "index.wml");
  EXPECT_EQ(tabs.GetSelected(), 1);
  titles[A] = "renamed.wml";
  Idle(A);
  EXPECT_EQ(tabs.GetTitle(0), "renamed.wml");
  EXPECT_EQ(tabs.GetSelected(), 0);
}

TEST_F(TabViewStateTest, RemovingATabKeepsTheSelectionOnItsWindow) {
  tabs.AddTab(A);
  tabs.AddTab(B);
  tabs.AddTab(C);
  tabs.SelectTab(C);
  EXPECT_TRUE(tabs.RemoveTab(A));
  EXPECT_EQ(tabs.GetSelected(), 1);
  EXPECT_EQ(tabs.GetWindow(tabs.GetSelected()), C);
  EXPECT_TRUE(tabs.RemoveTab(C));
  EXPECT_EQ(tabs.GetSelected(), -1);
  EXPECT_FALSE(tabs.RemoveTab(C));
  EXPECT_EQ(tabs.GetCount(), 1);
}

TEST_F(TabViewStateTest, SimulatorDisplaysClearOnceWhenNoPageIsLeftOnScreen) {
  tabs.AddTab(A);
  tabs.AddTab(B);
  EXPECT_FALSE(Idle(A));
  // Minimising one of two leaves a page on screen.
  tabs.SetVisibleFlag(A, false);
  EXPECT_EQ(tabs.CountVisible(), 1);
  EXPECT_FALSE(Idle(B));
  // Minimising the last one clears once; later idle passes do not.
  tabs.SetVisibleFlag(B, false);
  EXPECT_TRUE(Idle(B));
  EXPECT_FALSE(Idle(B));
  EXPECT_EQ(tabs.GetCount(), 2);  // the tabs stay
  // Shown again, then every window closed: the strip hides and clears once.
  tabs.SetVisibleFlag(B, true);
  EXPECT_FALSE(Idle(B));
  tabs.RemoveTab(A);
  tabs.RemoveTab(B);
  EXPECT_TRUE(Idle(nullptr));
  EXPECT_FALSE(tabs.IsControlShown());
  EXPECT_FALSE(Idle(nullptr));
}

TEST(TabToolTip, UntitledAndLongTitles) {
  EXPECT_EQ(TabToolTip(""), "A new unsaved file");
  EXPECT_EQ(TabToolTip("All Devices/index.all"), "All Devices/index.all");
  EXPECT_EQ(TabToolTip(std::string(100, 'x')).size(), 79u);
  // A cut never splits a character: "é" is two bytes across the limit.
  const std::string accented = std::string(78, 'x') + "\xC3\xA9" + "tail";
  EXPECT_EQ(TabToolTip(accented), std::string(78, 'x'));
}

TEST(WindowMenu, FiveWindowsAreListedThenTheWindowsCommand) {
  std::vector<std::string> titles = {"a.wml", "b&c.wml", "c.wml", "d.wml", "e.wml"};
  std::vector<WindowMenuEntry> entries = WindowMenuEntries(titles);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].text, "&1 a.wml");
  EXPECT_TRUE(entries[0].checked);
  EXPECT_EQ(entries[1].text, "&2 b&&c.wml");
  EXPECT_FALSE(entries[1].checked);
  EXPECT_EQ(entries[4].id, ID_WINDOW_LAST);
  titles.push_back("f.wml");
  titles.push_back("g.wml");
  entries = WindowMenuEntries(titles);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[5].id, ID_WINDOWS);
  EXPECT_EQ(entries[5].text, "&Windows...");
  EXPECT_TRUE(WindowMenuEntries({}).empty());
}

TEST(WindowMenu, TheWindowsListChoosesTheHigherOfTwoEqualTitles) {
  const std::vector<std::string> zOrder = {"news.wml", "index.wml", "index.wml"};
  EXPECT_EQ(FindWindowByTitle(zOrder, "index.wml"), 1);
  EXPECT_EQ(FindWindowByTitle(zOrder, "Index.wml"), -1);  // case counts
  // The list's first selection: the first line that begins with the active title, any case.
  const std::vector<std::string> sorted = {"All Devices/index.all", "All Devices/index.all more", "news.wml"};
  EXPECT_EQ(FirstLineStartingWith(sorted, "all devices/INDEX.all"), 0);
  EXPECT_EQ(FirstLineStartingWith(sorted, "news.wml"), 2);
  EXPECT_EQ(FirstLineStartingWith(sorted, "news.wml2"), -1);
}

}  // namespace
