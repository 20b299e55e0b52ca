// Server-script pages as sites write them, opened and saved with the shipped script kinds, catalogue and DTD.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PageDocFixture.h"

namespace tellmar::test {
namespace {

const std::string kScripted = std::string(TELLMAR_FIXTURES_DIR) + "/scripted";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScriptedPageTest : public PageDocTest {
 protected:
  ScriptedPageTest() : PageDocTest(std::string(TELLMAR_BINARY_DIR) + "/stage") {}
};

// Every kind of scripts.xml, scripts with comparison operators, arrows and
// quotes, the XML declaration written by a script, scripts before and after
// the DOCTYPE: the page comes back byte for byte, however often it is
// opened and saved, and a page that is valid once its scripts are encoded
// opens as valid.
TEST_F(ScriptedPageTest, OpenedAndSavedTwiceTheBytesStayTheSame) {
  struct Case {
    const char* file;
    bool valid;
  } cases[] = {
      {"asp_content_type.asp", true},
      {"asp_writes_declaration.asp", true},
      {"asp_between_declaration_and_deck.asp", true},
      {"asp_latin1_crlf.asp", true},
      {"php_echo_declaration.php", true},
      {"php_declaration_in_string.php", false},  // the kind's end delimiter stands in the script's string
      {"php_arrows_no_doctype.php", true},
      {"php_no_declaration.php", true},
      {"jsp_offers.jsp", true},
      {"cfm_weather.cfm", true},
  };
  std::size_t listed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kScripted)) listed += entry.is_regular_file();
  ASSERT_EQ(listed, std::size(cases)) << "every fixture page has its case";

  const std::string editing = "<!DOCTYPE wml SYSTEM \"" + std::string(TELLMAR_BINARY_DIR) + "/stage/dtd/wml11.dtd\">";
  for (const auto& c : cases) {
    const std::string bytes = ReadFile(kScripted + "/" + c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    FakePageEntry& entry = Page(c.file, bytes);
    for (int round = 1; round <= 2; ++round) {
      CMunderDoc doc;
      ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath)) << c.file << ::testing::PrintToString(Messages());
      const std::string markup = Markup(doc);
      EXPECT_EQ(doc.GetXmlDocument().IsValid(), c.valid)
          << c.file << ": " << doc.GetXmlDocument().GetParseErrorText() << "\n"
          << markup;
      EXPECT_NE(markup.find(editing), std::string::npos) << c.file << "\n" << markup;
      for (const char* start : {"<%", "<?php", "<?=", "<cf", "<CF", "</cf", "</CF", "<!---"}) {
        EXPECT_EQ(markup.find(start), std::string::npos) << c.file << ": a script left raw\n" << markup;
      }
      doc.SetModified(TRUE);
      ASSERT_TRUE(doc.Save()) << c.file;
      EXPECT_EQ(ReadBack(c.file), bytes) << c.file << ", round " << round;
      doc.OnCloseDocument();
    }
  }
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

}  // namespace
}  // namespace tellmar::test
