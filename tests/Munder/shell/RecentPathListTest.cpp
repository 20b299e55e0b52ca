// The recent lists: order and bounds, the profile section, the shortened menu texts and the rebuilt menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "registry/AppProfile.h"
#include "ui/CmdUI.h"
#include "shell/RecentPathList.h"

namespace tellmar::test {
namespace {

// Drives CRecentPathList through a real profile and a fake menu. Each fixture test starts from an
// empty configuration, so a list holds only what its test adds. Paths go in through Add and come
// out through the index operator, GetEntry or the rebuilt menu; one list learns of another's
// entries only through WriteList and ReadList on the shared profile_. For the menu, FakeUpdate
// hands the list the command id kFirst and a FakeMenu, whose items are compared afterwards.
// AbbreviatePath is checked on its own, without a list.
constexpr UINT kFirst = 32851;

// Keeps the popup as id and text pairs in display order, so a test can compare the whole menu in
// one expectation.
class FakeMenu : public IMenuItems {
 public:
  int GetItemCount() const override { return static_cast<int>(items.size()); }
  UINT GetItemId(int position) const override { return items[static_cast<std::size_t>(position)].first; }
  // Searches by id, not by position, and gives the first match; an id that is absent yields an
  // empty string.
  std::string GetItemText(UINT id) const override {
    for (const auto& [itemId, text] : items) {
      if (itemId == id) return text;
    }
    return {};
  }
  void RemoveItemAt(int position) override { items.erase(items.begin() + position); }
  // A position past the end appends: with three items, position 5 becomes 3.
  void InsertItemAt(int position, UINT id, const std::string& text) override {
    items.insert(items.begin() + std::min(position, GetItemCount()), {id, text});
  }
  std::vector<std::pair<UINT, std::string>> items;
};

// Keeps only a pointer to the menu, so the menu must outlive the update.
class FakeUpdate : public CCmdUI {
 public:
  explicit FakeUpdate(FakeMenu* menu) : menu_(menu) {}
  UINT GetId() const override { return kFirst; }
  IMenuItems* GetSubMenu() override { return menu_; }
  void Enable(bool enable) override { enabled = enable; }
  void SetCheck(bool) override {}
  void SetText(const std::string& text) override { this->text = text; }
  // Starts true, so a test that finds false knows the list has called Enable.
  bool enabled = true;
  std::string text;

 private:
  FakeMenu* menu_;
};

class RecentPathListTest : public ShellFixture {
 protected:
  // Lists made here share one profile section with the keys Project1 to Project8, so a second one
  // can read back what the first wrote.
  CRecentPathList MakeList() { return CRecentPathList(profile_, 0, "Recent Project List", "Project%d", 8); }
  // Copies out every slot, free ones as empty strings, because GetSize counts the slots and not
  // the filled entries.
  static std::vector<std::string> Entries(const CRecentPathList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.GetSize(); ++i) entries.push_back(list[i]);
    return entries;
  }
  // Constructed before SetUp has named the private configuration folder; the tests use it only
  // after that.
  CAppProfile profile_{"Zorvek", "Tellmar"};
};

TEST_F(RecentPathListTest, AddMovesAPathToTheTopWithoutDuplicatesAndDropsTheEighth) {
  CRecentPathList list = MakeList();
  // Added from 8 down to 1, so 1 is the newest and index i holds path i + 1.
  for (int i = 8; i >= 1; --i) list.Add("/p/" + std::to_string(i) + ".zpj");
  EXPECT_EQ(list[0], "/p/1.zpj");
  EXPECT_EQ(list[5], "/p/6.zpj");

  list.Add("/p/./6.zpj");  // the same path, written another way
  // Path 6 moves from index 5 to the top and only the entries that were above it shift down; 7 and
  // 8 keep their places.
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"/p/6.zpj", "/p/1.zpj", "/p/2.zpj", "/p/3.zpj", "/p/4.zpj",
                                                     "/p/5.zpj", "/p/7.zpj", "/p/8.zpj"}));
  list.Add("/p/9.zpj");
  EXPECT_EQ(list[0], "/p/9.zpj");
  EXPECT_EQ(list[7], "/p/7.zpj");  // entry 7 ("/p/8.zpj") dropped

  // Re-adding the last entry keeps the list full and does not duplicate it.
  list.Add("/p/7.zpj");
  // The order was 9 6 1 2 3 4 5 7. Moving 7 up from the last slot shifts 5 into it, so no path is
  // lost.
  EXPECT_EQ(list[0], "/p/7.zpj");
  EXPECT_EQ(list[7], "/p/5.zpj");
}

TEST_F(RecentPathListTest, PathsDifferingInCaseAreTwoEntriesAndRelativePathsBecomeAbsolute) {
  CRecentPathList list = MakeList();
  list.Add("/p/A.zpj");
  list.Add("/p/a.zpj");
  EXPECT_EQ(list[0], "/p/a.zpj");
  EXPECT_EQ(list[1], "/p/A.zpj");
  list.Add("rel/x.zpj");
  // The absolute form depends on the working directory of the process, so only the leading slash
  // and the tail are checked.
  EXPECT_EQ(list[0].front(), '/');
  EXPECT_NE(list[0].find("/rel/x.zpj"), std::string::npos);
}

TEST_F(RecentPathListTest, RemoveShiftsUpAndOutOfRangeIndexesDoNothing) {
  CRecentPathList list = MakeList();
  list.Add("/c");
  list.Add("/b");
  list.Add("/a");
  list.Remove(1);
  // The list was /a /b /c; removing index 1 pulls /c up, and the slot set free reads as an empty
  // string.
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"/a", "/c", "", "", "", "", "", ""}));
  list.Remove(-1);
  list.Remove(8);
  list.Remove(15);
  EXPECT_EQ(list[1], "/c");
  std::string path = "unchanged";
  // Index 2 is in range but empty and 12 is out of range; both must leave the caller's string
  // alone.
  EXPECT_FALSE(list.GetEntry(path, 2));
  EXPECT_FALSE(list.GetEntry(path, 12));
  EXPECT_EQ(path, "unchanged");
  EXPECT_TRUE(list.GetEntry(path, 1));
  EXPECT_EQ(path, "/c");
  EXPECT_EQ(list[12], "");
}

TEST_F(RecentPathListTest, WriteReplacesTheSectionAndReadTakesItBack) {
  ASSERT_TRUE(profile_.WriteProfileString("Recent Project List", "Stale", "x"));
  CRecentPathList list = MakeList();
  list.Add("/two.zpj");
  list.Add("/one.zpj");
  list.WriteList();
  EXPECT_EQ(profile_.GetProfileString("Recent Project List", "Stale", "gone"), "gone");
  // Key numbers count from 1 while indexes count from 0, so index 0 is stored as Project1.
  EXPECT_EQ(profile_.GetProfileString("Recent Project List", "Project1"), "/one.zpj");
  EXPECT_EQ(profile_.GetProfileString("Recent Project List", "Project2"), "/two.zpj");
  EXPECT_EQ(profile_.GetProfileString("Recent Project List", "Project3", "none"), "none");

  CRecentPathList again = MakeList();
  again.ReadList();
  EXPECT_EQ(Entries(again), Entries(list));
}

TEST_F(RecentPathListTest, AListAlreadyStoredIsNotWrittenAgainAnyOtherSectionIsReplaced) {
  namespace fs = std::filesystem;
  // The user's profile is stored in this file, so its modification time tells whether anything was
  // written.
  const fs::path hive = fs::path(configDir_) / "HKEY_CURRENT_USER.xml";
  CRecentPathList list = MakeList();
  list.Add("/two.zpj");
  list.Add("/one.zpj");
  list.WriteList();
  // Dated back: a rewrite would date it now.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(hive, old);
  list.WriteList();
  EXPECT_EQ(fs::last_write_time(hive), old) << "the same list: the hive file is left alone";

  // Anything else in the section and it is replaced as before.
  const std::function<void()> changes[] = {
      [&] { (void)profile_.WriteProfileString("Recent Project List", "Project1", "/elsewhere.zpj"); },
      [&] { (void)profile_.WriteProfileString("Recent Project List", "Project3", "/three.zpj"); },
      [&] { (void)profile_.WriteProfileString("Recent Project List", "Stale", "x"); },
      [&] { (void)profile_.WriteProfileString("Recent Project List", "Project2", nullptr); },
      [&] { (void)profile_.WriteProfileInt("Recent Project List", "Project1", 1); },
      [&] { (void)profile_.WriteProfileString("Recent Project List\\Sub", "Project1", "/one.zpj"); },
  };
  // Each round starts from the section as the last WriteList left it and so tests a single
  // difference: a changed value, an extra entry, a foreign value, a missing entry, a value of
  // another type and a subkey.
  for (const auto& change : changes) {
    change();
    list.WriteList();
    CRecentPathList again = MakeList();
    again.ReadList();
    EXPECT_EQ(Entries(again), Entries(list));
    EXPECT_EQ(profile_.GetProfileString("Recent Project List", "Project3", "none"), "none");
    EXPECT_EQ(profile_.GetProfileString("Recent Project List", "Stale", "gone"), "gone");
    // Comparing only the section's own values would miss the last change, which lies in a subkey.
    EXPECT_EQ(profile_.GetProfileString("Recent Project List\\Sub", "Project1", "gone"), "gone");
  }
}

// With a limit of 30, folders after the first are dropped until the rest fits:
// /home/.../wap/site/Sample.zpj has 29 characters, and keeping projects would make 38. If even the
// first folder, the dots and the name are too long, 32 for a-rather-long-name.zpj, the name stands
// alone, whole even past the limit. A file in the current folder shows just its name.
TEST(AbbreviatePath, ShortensPathsForTheMenu) {
  struct Case {
    const char* path;
    const char* current;
    const char* shown;
  } cases[] = {
      {"/home/a/Sample.zpj", "/tmp", "/home/a/Sample.zpj"},
      {"/home/alice/work/Sample.zpj", "/home/alice/work", "Sample.zpj"},
      {"/home/alice/work/Sample.zpj", "/home/alice/work/", "Sample.zpj"},
      {"/home/alice/projects/wap/site/Sample.zpj", "/tmp", "/home/.../wap/site/Sample.zpj"},
      {"/home/alice/projects/wap/site/rather-long-nm.zpj", "/tmp", "/home/.../rather-long-nm.zpj"},
      {"/home/alice/projects/wap/site/a-rather-long-name.zpj", "/tmp", "a-rather-long-name.zpj"},
      {"/home/alice/projects/wap/a-name-far-too-long-to-show-whole.zpj", "/tmp",
       "a-name-far-too-long-to-show-whole.zpj"},
      {"/srv/a-project-file-of-thirty.zpj", "/tmp", "a-project-file-of-thirty.zpj"},
  };
  for (const Case& c : cases) EXPECT_EQ(AbbreviatePath(c.path, c.current, 30), c.shown) << c.path;
  // A negative limit turns the shortening off: this path has 40 characters and stays whole.
  EXPECT_EQ(AbbreviatePath("/home/alice/projects/wap/site/Sample.zpj", "/tmp", -1),
            "/home/alice/projects/wap/site/Sample.zpj");
}

TEST_F(RecentPathListTest, UpdateMenuListsTheEntriesWithNumbersAndDoubledAmpersands) {
  FakeMenu menu;
  // The first item is a placeholder that the list replaces; the separator and the item after it
  // are not the list's and must survive.
  menu.items = {{kFirst, "Recent Projects"}, {0, ""}, {40000, "Other"}};
  CRecentPathList list = MakeList();
  list.Add("/b&c.zpj");
  list.Add("/a.zpj");
  FakeUpdate update(&menu);
  list.UpdateMenu(update);
  // In a menu text an ampersand marks the shortcut key, so one that belongs to a path is doubled
  // to be shown as itself.
  EXPECT_EQ(menu.items, (std::vector<std::pair<UINT, std::string>>{
                            {kFirst, "&1 /a.zpj"}, {kFirst + 1, "&2 /b&&c.zpj"}, {0, ""}, {40000, "Other"}}));

  // Rebuilding replaces the list's own items only.
  list.Remove(0);
  list.UpdateMenu(update);
  EXPECT_EQ(menu.items,
            (std::vector<std::pair<UINT, std::string>>{{kFirst, "&1 /b&&c.zpj"}, {0, ""}, {40000, "Other"}}));
}

TEST_F(RecentPathListTest, AnEmptyListShowsThePopupsFirstTextGreyed) {
  FakeMenu menu;
  menu.items = {{kFirst, "Recent Projects"}};
  CRecentPathList list = MakeList();
  FakeUpdate update(&menu);
  list.UpdateMenu(update);
  EXPECT_FALSE(update.enabled);
  EXPECT_EQ(update.text, "Recent Projects");

  // Filled and emptied again: the remembered text comes back.
  list.Add("/a.zpj");
  // This overwrites the placeholder item with the entry, so afterwards its text can no longer be
  // read from the menu.
  list.UpdateMenu(update);
  list.Remove(0);
  // A new recorder, so that the results of the first empty update cannot satisfy the checks below.
  FakeUpdate later(&menu);
  list.UpdateMenu(later);
  EXPECT_FALSE(later.enabled);
  EXPECT_EQ(later.text, "Recent Projects");
}

TEST_F(RecentPathListTest, MenuNumbersWrapAtTen) {
  // Numbering starts from 5, so index i gets number i + 6, of which the last digit is shown: index
  // 4 is 10 and shows 0, index 7 is 13 and shows 3.
  CRecentPathList list(profile_, 5, "Recent File List", "File%d", 8);
  FakeMenu menu;
  for (int i = 8; i >= 1; --i) list.Add("/f" + std::to_string(i));
  FakeUpdate update(&menu);
  list.UpdateMenu(update);
  ASSERT_EQ(menu.items.size(), 8u);
  EXPECT_EQ(menu.items[0].second, "&6 /f1");
  EXPECT_EQ(menu.items[4].second, "&0 /f5");
  EXPECT_EQ(menu.items[7].second, "&3 /f8");
}

}  // namespace
}  // namespace tellmar::test
