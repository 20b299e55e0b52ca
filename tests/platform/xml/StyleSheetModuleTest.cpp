// The style sheet processor is a module of the install folder: loaded by the first style sheet, and a clear
// failure naming it when it is not there.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Parsed.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "xml/StyleSheet.h"

namespace {

bool Mapped(const std::string& file) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("/" + file) != std::string::npos;
}

const char kSheet[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"//p\"/>]</xsl:template>"
    "</xsl:stylesheet>";

// Reads the process's own mappings: a suite of its own, so no earlier test has loaded the processor.
TEST(StyleSheetModule, LoadsAtTheFirstStyleSheetAndNamesItselfWhenMissing) {
  EXPECT_FALSE(Mapped("libtellmar_xslt.so"));
  EXPECT_FALSE(Mapped("libxslt.so"));
  {
    tellmar::testing::TempDir dir("no-xslt");
    tellmar::testing::ScopedEnvironment environment;
    environment.Set("TELLMAR_MODULE_DIR", dir.path().string());
    auto missing = tellmar::xml::StyleSheet::Compile(Parsed(kSheet));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.status().kind(), tellmar::ErrorKind::NotFound);
    const std::string message = missing.status().message();
    EXPECT_NE(
        message.find("The style sheet processor " + dir.path().string() + "/libtellmar_xslt.so could not be loaded"),
        std::string::npos)
        << message;
  }
  auto sheet = tellmar::xml::StyleSheet::Compile(Parsed(kSheet));
  ASSERT_TRUE(sheet.ok()) << sheet.status().message();
  EXPECT_TRUE(Mapped("libtellmar_xslt.so"));
  EXPECT_TRUE(Mapped("libxslt.so"));
  auto out = sheet->Apply(Parsed("<card><p>Hi</p></card>"), {});
  ASSERT_TRUE(out.ok()) << out.status().message();
  EXPECT_EQ(*out, "[Hi]");
}

}  // namespace
