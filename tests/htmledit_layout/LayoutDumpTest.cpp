// Layout dumps of small documents with fixed metrics (each character half the font size wide).
#include <gtest/gtest.h>

#include "LayoutSupport.h"

namespace layout_test {
namespace {

TEST(LayoutDump, ParagraphWrapsAtBlanks) {
  LayoutFixture f("<body style='margin:0;font-size:20px'><p style='margin:0'>aaa bbb ccc</p></body>", "", 90);
  EXPECT_EQ(f.layout.Dump(),
            "root 0 0 90 40\n"
            "  block HTML 0 0 90 40\n"
            "    block BODY 0 0 90 40\n"
            "      block P 0 0 90 40\n"
            "        line 0 20 16\n"
            "          text \"aaa bbb \" 0 80\n"
            "        line 20 20 16\n"
            "          text \"ccc\" 0 30\n");
}

}  // namespace
}  // namespace layout_test
