// The formatting bar's lists: their items, their enabling from the page's platform and the caret's size.
#include "shell/FormatBarState.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

constexpr DWORD kSizes = format_ui::kFontSizes;
constexpr DWORD kBigSmall = format_ui::kBig | format_ui::kSmall;

FormatBarContext Design(DWORD ui, std::optional<std::optional<int>> size = std::nullopt) {
  return FormatBarContext{true, ui, size};
}

TEST(FormatBarState, ItemsFollowThePlatform) {
  CFormatBarState bar;
  EXPECT_EQ(bar.FontSizeItems().front(), "Default");
  EXPECT_EQ(bar.FontSizeItems().size(), 8u);
  EXPECT_EQ(bar.FontSizeSelection(), 0);

  bar.RefillFontSizes(kBigSmall);
  EXPECT_EQ(bar.FontSizeItems(), (std::vector<std::string>{"Default", "Big", "Small"}));
  EXPECT_TRUE(bar.FontSizeEnabled());
  bar.RefillFontSizes(format_ui::kBig);  // one of the two is not enough
  EXPECT_TRUE(bar.FontSizeItems().empty());
  EXPECT_FALSE(bar.FontSizeEnabled());
  EXPECT_EQ(bar.FontSizeSelection(), -1);
}

TEST(FormatBarState, IdleUpdateFollowsTheCaret) {
  CFormatBarState bar;
  bar.RefillFontSizes(kSizes);
  EXPECT_TRUE(bar.Update(Design(kSizes, std::optional<int>(5)), false));
  EXPECT_EQ(bar.FontSizeSelection(), 5);
  EXPECT_FALSE(bar.Update(Design(kSizes, std::optional<int>(5)), false));

  // Dropped down: the user's pointing is left alone.
  EXPECT_FALSE(bar.Update(Design(kSizes, std::optional<int>(2)), true));
  EXPECT_EQ(bar.FontSizeSelection(), 5);

  // Mixed sizes clear it; a size the list lacks or no answer change nothing.
  EXPECT_TRUE(bar.Update(Design(kSizes, std::optional<int>()), false));
  EXPECT_EQ(bar.FontSizeSelection(), -1);
  bar.SelectFontSize(3);
  EXPECT_FALSE(bar.Update(Design(kSizes, std::optional<int>(12)), false));
  EXPECT_FALSE(bar.Update(Design(kSizes), false));
  EXPECT_EQ(bar.FontSizeSelection(), 3);
}

TEST(FormatBarState, EnablingWithoutAPageAndOnBigSmallPlatforms) {
  CFormatBarState bar;
  EXPECT_TRUE(bar.Update(FormatBarContext{}, false));
  EXPECT_FALSE(bar.FontSizeEnabled());
  EXPECT_FALSE(bar.ParagraphStyleEnabled());

  bar.RefillFontSizes(kBigSmall);
  bar.SelectFontSize(2);
  (void)bar.Update(Design(kBigSmall, std::optional<int>(1)), false);
  EXPECT_FALSE(bar.FontSizeEnabled());
  EXPECT_TRUE(bar.ParagraphStyleEnabled());
  EXPECT_EQ(bar.FontSizeSelection(), 0);  // back to "Default"

  // Neither flag: the list stays as the last refill left it.
  bar.RefillFontSizes(kSizes);
  bar.SelectFontSize(4);
  EXPECT_FALSE(bar.Update(Design(0, std::optional<int>(1)), false));
  EXPECT_EQ(bar.FontSizeSelection(), 4);
}

TEST(FormatBarState, BigAndSmallCountOnlyTogetherAndSizesWinOverThem) {
  const std::vector<std::string> bigSmall{"Default", "Big", "Small"};
  const struct {
    DWORD ui;
    std::size_t items;  // what a refill lists
    int kept;           // the selection an idle update leaves of 2 (sizes: the caret's 1)
  } cases[] = {
      {format_ui::kBig | format_ui::kSmall, 3, 0},  // back to "Default"
      {format_ui::kBig, 0, 2},                      // one of the two is not the rule
      {format_ui::kSmall, 0, 2},
      {format_ui::kFontSizes | format_ui::kBig | format_ui::kSmall, 8, 1},
      {0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ui);
    CFormatBarState bar;
    bar.RefillFontSizes(c.ui);
    EXPECT_EQ(bar.FontSizeItems().size(), c.items);
    if (c.items == 3) {
      EXPECT_EQ(bar.FontSizeItems(), bigSmall);
    }
    bar.RefillFontSizes(kSizes);
    bar.SelectFontSize(2);
    (void)bar.Update(Design(c.ui, std::optional<int>(1)), false);
    EXPECT_EQ(bar.FontSizeSelection(), c.kept);
  }
}

TEST(FormatBarState, ChoiceNeedsTheDesignViewAndSizes) {
  EXPECT_EQ(CFormatBarState::ChooseFontSize(FormatBarContext{}), FontSizeAction::None);
  EXPECT_EQ(CFormatBarState::ChooseFontSize(Design(kSizes)), FontSizeAction::Apply);
  EXPECT_EQ(CFormatBarState::ChooseFontSize(Design(kBigSmall)), FontSizeAction::FocusOnly);
}

}  // namespace
}  // namespace shell
