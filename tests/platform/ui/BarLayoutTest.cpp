// The saved docking layout: bar pane names, the layout text, the sizes' bytes, and a profile round trip that is all or nothing.
#include <gtest/gtest.h>

#include <set>

#include "ProfileFixture.h"
#include "ui/BarLayout.h"

namespace {

using namespace tellmar::ui;
using tellmar::test::ProfileFixture;

// What the docking layer writes: two explorers, a simulator whose caption
// holds both separators, the page area (not a bar) and the dock sizes.
const std::string kLayout =
    "layout2|"
    "name=bar32786;caption=Project Explorer;state=18876412;dir=4;layer=0;row=0;pos=0;prop=100000|"
    "name=bar2024;caption=Phone \\| A\\; B;state=2099197;dir=2;layer=0;row=0;pos=0;prop=100000|"
    "name=652f45506b205d65000a068900000003;caption=;state=768;dir=5;layer=0;row=0;pos=0|"
    "name=bar32791;caption=Tools Explorer;state=2099196;dir=4;layer=0;row=0;pos=1;prop=100000|"
    "dock_size(4,0,0)=202|dock_size(5,0,0)=99|";

// Both ends of the range, 2024 and 3024, count as simulators.
bool NotASimulator(UINT id) { return id < 2024 || id > 3024; }

TEST(BarLayoutText, NamesBarPanesByTheirControlIds) {
  EXPECT_EQ(BarPaneName(32786), "bar32786");
  EXPECT_EQ(BarIdFromPaneName("bar32786"), 32786u);
  // One case for each way to miss the form: no digits, something after the digits, a capital
  // letter, no prefix, a sign and an empty name.
  for (const char* other : {"bar", "bar12x", "Bar1", "652f4550", "bar-1", ""}) {
    EXPECT_FALSE(BarIdFromPaneName(other).has_value()) << other;
  }
}

TEST(BarLayoutText, KeepsTheDockSizesAndTheBarsAskedForAndDropsThePageArea) {
  // Although the predicate accepts every id, the page area goes, because its name is not a bar
  // name and gives no id to ask about.
  const std::string all = FilterLayoutText(kLayout, [](UINT) { return true; });
  // The ids come in the order of the text, not sorted.
  EXPECT_EQ(LayoutTextBars(all), (std::vector<UINT>{32786, 2024, 32791}));
  // The caption holds an escaped '|' and an escaped ';'. Splitting at the bare characters would
  // cut this pane in two, so the escapes have to be respected and written back unchanged.
  EXPECT_NE(all.find("caption=Phone \\| A\\; B;"), std::string::npos) << "escapes survive";

  const std::string kept = FilterLayoutText(kLayout, NotASimulator);
  EXPECT_EQ(LayoutTextBars(kept), (std::vector<UINT>{32786, 32791}));
  EXPECT_NE(kept.find("|dock_size(4,0,0)=202|dock_size(5,0,0)=99|"), std::string::npos);
  // These are the first eight characters of the page area's pane name.
  EXPECT_EQ(kept.find("652f4550"), std::string::npos);

  EXPECT_EQ(FilterLayoutText("not a layout", NotASimulator), "");
}

TEST(BarLayoutText, RefusesTextThatIsNotALayoutOfBars) {
  EXPECT_FALSE(LayoutTextBars("").has_value());
  EXPECT_FALSE(LayoutTextBars("layout1|name=bar1;dir=4|").has_value());
  EXPECT_FALSE(LayoutTextBars(kLayout).has_value()) << "the page area is not a bar";
  EXPECT_FALSE(LayoutTextBars("layout2|garbage|").has_value());
  // A header with no panes is a valid layout without bars and gives an empty list, which differs
  // from the missing result that refused text gives.
  EXPECT_EQ(LayoutTextBars("layout2|"), std::vector<UINT>{});
}

TEST(BarSizeBytes, RoundTripAndRefuseAnythingElse) {
  const std::vector<BarSizeRecord> records{{32786, {640, 90}, {180, 420}, {300, 260}},
                                           {201, {960, 30}, {33, 32}, {960, 30}}};
  const std::vector<BYTE> bytes = EncodeBarSizes(records);
  // Eight bytes come first, then 28 for each record, which holds an id and six numbers. Two
  // records make 64 bytes.
  EXPECT_EQ(bytes.size(), 8u + 2 * 28);
  EXPECT_EQ(DecodeBarSizes(bytes), records);
  EXPECT_EQ(DecodeBarSizes(EncodeBarSizes({})), std::vector<BarSizeRecord>{});

  // The length must agree exactly with the contents, so even one missing byte is refused.
  std::vector<BYTE> cut(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(DecodeBarSizes(cut).has_value());
  std::vector<BYTE> newer = bytes;
  newer[0] = 2;
  EXPECT_FALSE(DecodeBarSizes(newer).has_value());
  std::vector<BYTE> miscounted = bytes;
  // With this byte at 3 the data no longer agrees with the two records it holds.
  miscounted[4] = 3;
  EXPECT_FALSE(DecodeBarSizes(miscounted).has_value());
  EXPECT_FALSE(DecodeBarSizes({}).has_value());
}

class BarLayoutProfile : public ProfileFixture {
 protected:
  SavedBarLayout Saved() const {
    // Bar 32791 is in the layout but has no size record, so a successful load also shows that
    // sizes may be given for only some of the bars.
    return {FilterLayoutText(kLayout, NotASimulator), {{32786, {640, 90}, {180, 420}, {300, 260}}}};
  }
  std::function<bool(UINT)> Existing(std::set<UINT> ids) {
    // The set is captured by copy, because the parameter is gone by the time the returned function
    // is called.
    return [ids](UINT id) { return ids.count(id) != 0; };
  }
};

TEST_F(BarLayoutProfile, ComesBackAsItWasWrittenAsTextAndBytes) {
  ASSERT_TRUE(SaveBarLayout(store_, "ToolBarPos", Saved()));
  EXPECT_EQ(profile_.GetProfileString("ToolBarPos", "Layout"), Saved().layoutText);
  std::vector<BYTE> raw;
  EXPECT_TRUE(profile_.GetProfileBinary("ToolBarPos", "BarSizes", &raw));

  // Bar 32827 exists but is not in the layout. Additional bars do no harm; only a bar that the
  // layout names and the program lacks does.
  auto loaded = LoadBarLayout(store_, "ToolBarPos", Existing({32786, 32791, 32827}));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->layoutText, Saved().layoutText);
  EXPECT_EQ(loaded->sizes, Saved().sizes);
}

TEST_F(BarLayoutProfile, IsDroppedWholeWhenItNamesABarThatIsGoneOrIsBroken) {
  ASSERT_TRUE(SaveBarLayout(store_, "ToolBarPos", Saved()));
  EXPECT_FALSE(LoadBarLayout(store_, "ToolBarPos", Existing({32786})).has_value()) << "32791 is gone";
  EXPECT_FALSE(LoadBarLayout(store_, "Elsewhere", Existing({32786, 32791})).has_value()) << "nothing saved";

  SavedBarLayout sizesOfAGoneBar = Saved();
  // Both bars of the layout text exist in the load below, so the record for 2030 is the only
  // reason to drop the layout.
  sizesOfAGoneBar.sizes.push_back({2030, {}, {}, {}});
  // Saving accepts the record of a bar that is gone; the check against the existing bars happens
  // on loading.
  ASSERT_TRUE(SaveBarLayout(store_, "ToolBarPos", sizesOfAGoneBar));
  EXPECT_FALSE(LoadBarLayout(store_, "ToolBarPos", Existing({32786, 32791})).has_value());

  // Saving a good layout again first means that the broken text written next is the only thing
  // wrong. The sizes get the same treatment below.
  ASSERT_TRUE(SaveBarLayout(store_, "ToolBarPos", Saved()));
  ASSERT_TRUE(profile_.WriteProfileString("ToolBarPos", "Layout", "layout2|name=bar32786;dir=|x|"));
  EXPECT_FALSE(LoadBarLayout(store_, "ToolBarPos", Existing({32786, 32791})).has_value());

  ASSERT_TRUE(SaveBarLayout(store_, "ToolBarPos", Saved()));
  // Three bytes are fewer than the eight that even an empty list of sizes starts with. The layout
  // text is intact here, and it must still not be loaded alone.
  ASSERT_TRUE(profile_.WriteProfileBinary("ToolBarPos", "BarSizes", reinterpret_cast<const BYTE*>("abc"), 3));
  EXPECT_FALSE(LoadBarLayout(store_, "ToolBarPos", Existing({32786, 32791})).has_value());
}

}  // namespace
