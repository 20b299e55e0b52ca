// Environment variables in publishing folders: the three forms, unknown names, the length limit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/publishing/EnvironmentText.h"

// Calls ExpandEnvironmentText with variables set in the process environment and checks both its
// return value and the string it fills. Unknown names and stray % or $ signs must come through as
// typed, and a result over the given limit must report failure.
TEST(EnvironmentTextTest, ExpandsEveryFormAndLeavesTheRestAlone) {
  ::setenv("TLM_PUB_A", "/srv/www", 1);
  ::setenv("TLM_PUB_B", "site", 1);
  ::unsetenv("TLM_PUB_UNSET");
  struct Case {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"$TLM_PUB_A/wap", "/srv/www/wap"},
      {"${TLM_PUB_A}/${TLM_PUB_B}x", "/srv/www/sitex"},
      {"%TLM_PUB_A%\\%TLM_PUB_B%", "/srv/www\\site"},
      {"$TLM_PUB_UNSET/%TLM_PUB_UNSET%/${TLM_PUB_UNSET}", "$TLM_PUB_UNSET/%TLM_PUB_UNSET%/${TLM_PUB_UNSET}"},
      {"100% sure $ 5 %% ${", "100% sure $ 5 %% ${"},
      // Values are not interpreted again: no command, no second expansion.
      {"$(echo hi) `id` $TLM_PUB_B;rm", "$(echo hi) `id` site;rm"},
  };
  for (const auto& c : cases) {
    std::string out = "unchanged";
    EXPECT_TRUE(ExpandEnvironmentText(c.text, out)) << c.text;
    EXPECT_EQ(out, c.expanded) << c.text;
  }
  ::setenv("TLM_PUB_B", "$TLM_PUB_A", 1);
  std::string out;
  ASSERT_TRUE(ExpandEnvironmentText("$TLM_PUB_B", out));
  // The value is inserted as it stands, although TLM_PUB_A is set to /srv/www at this point.
  EXPECT_EQ(out, "$TLM_PUB_A");
}

TEST(EnvironmentTextTest, TooLongAResultLeavesTheOutputUntouched) {
  ::setenv("TLM_PUB_LONG", std::string(300, 'x').c_str(), 1);
  std::string out = "before";
  // "/base/" has 6 characters, so the result would be 6 + 300 = 306, over the limit of 260; the
  // default limit lets the same text through.
  EXPECT_FALSE(ExpandEnvironmentText("/base/$TLM_PUB_LONG", out, 260));
  EXPECT_EQ(out, "before");
  EXPECT_TRUE(ExpandEnvironmentText("/base/$TLM_PUB_LONG", out));
  EXPECT_EQ(out.size(), 306u);
}
