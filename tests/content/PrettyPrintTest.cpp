// The project-file pretty-printer: the printed file loads to the same tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentXml.h"

namespace tellmar::test {
namespace {

// Runs the installed pretty-print sheet over project files and checks that only the layout
// changes. The sheet is compiled once for the suite and shared through sheet_. Print transforms
// the text with its white space still in place, while LoadProject drops blank text from original
// and printout alike, so that added indentation does not count when the canonical trees are
// compared. Printing a printout must give the same bytes again.
const int kProjectOptions = XML_PARSE_NONET;

// A project file as the program loads it: white-space-only text dropped.
XmlDocPtr LoadProject(const std::string& text) {
  XmlDocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "project.zpj", nullptr,
                              kProjectOptions));
  if (doc) DropBlankText(reinterpret_cast<xmlNode*>(doc.get()));
  return doc;
}

class PrettyPrint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sheet_ = LoadSheet(InstallPath("Transformers/PrettyPrint.xsl")); }
  static void TearDownTestSuite() { sheet_.reset(); }

  // Text that does not parse gives a null document, and RunSheet answers a null document or a null
  // sheet with an empty string.
  static std::string Print(const std::string& text) {
    XmlDocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "project.zpj",
                                nullptr, kProjectOptions));
    return RunSheet(sheet_.get(), doc.get());
  }

  static inline SheetPtr sheet_;
};

}  // namespace

TEST_F(PrettyPrint, PrintedProjectsLoadToTheSameTree) {
  ASSERT_NE(sheet_, nullptr);
  for (const std::string& file : FixtureFiles("projects")) {
    SCOPED_TRACE(std::filesystem::path(file).filename().string());
    std::string original = ReadFile(file);
    std::string printed = Print(original);
    ASSERT_FALSE(printed.empty());
    XmlDocPtr before = LoadProject(original);
    // The tree of the original needs no null check of its own: text that fails to parse would have
    // printed as an empty string and stopped the test above.
    XmlDocPtr after = LoadProject(printed);
    ASSERT_NE(after, nullptr) << printed;
    EXPECT_EQ(Canonical(after.get()), Canonical(before.get()));
    EXPECT_EQ(Print(printed), printed) << "printing again changes nothing";
  }
}

TEST_F(PrettyPrint, IndentsElementsAndLeavesTextAlone) {
  std::string printed = Print(ReadFile(FixturePath("projects/sample.zpj")));
  // A line break at both ends pins the whole line, so a wrong indent of even one space fails.
  for (const char* line : {"\n  <ProjectSettings>\n",
                           "\n    <ProjectName>  Caf\u00e9 &amp; &lt;Bar&gt;  </ProjectName>\n",
                           "\n      <PathPublishDir>%HOME%\\public_html</PathPublishDir>\n",
                           "\n    <!-- entries below were added by hand -->\n",
                           "\n    <?tool-note kept?>\n",
                           "\n  <Notes>Mixed <b>text</b> stays as it is</Notes>\n",
                           "\n</Project>"}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
  }
}

}  // namespace tellmar::test
