/*
 * Checks that the same constants index both the name table and the value table, that the product's
 * fixed texts hold, and that the file version is four dotted numbers.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "shell/BuildVersion.h"

namespace v = tellmar::version;

TEST(BuildVersion, NamesAndValuesTheProduct) {
  EXPECT_STREQ(v::kValueNames[v::CompanyName], "CompanyName");
  EXPECT_STREQ(v::kValueNames[v::LegalTrademarks], "LegalTrademarks");
  EXPECT_STREQ(v::kValues[v::CompanyName], "Zorvek");
  EXPECT_STREQ(v::kValues[v::ProductName], "Tellmar");
  EXPECT_STREQ(v::kValues[v::OriginalFilename], "tellmar");
  EXPECT_TRUE(std::regex_match(std::string(v::kValues[v::FileVersion]), std::regex(R"(\d+\.\d+\.\d+\.\d+)")));
}
