// The project-file pretty-printer: the printed file loads to the same tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentXml.h"
#include "xml/Document.h"

namespace tellmar::test {
namespace {

// Tests the layout of printed projects in two implementations: the installed style sheet and the
// program's own IndentedXml. The suite compiles the sheet once into sheet_, and Print runs it over
// freshly parsed text. One test compares the trees before and after printing with blank text
// dropped, one sets the program's output against the sheet's byte for byte, and one looks for
// expected lines in a printed sample.
const int kProjectOptions = XML_PARSE_NONET;

// A project file as the program loads it: white-space-only text dropped.
XmlDocPtr LoadProject(const std::string& text) {
  XmlDocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "project.zpj", nullptr, kProjectOptions));
  if (doc) DropBlankText(reinterpret_cast<xmlNode*>(doc.get()));
  return doc;
}

class PrettyPrint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sheet_ = LoadSheet(InstallPath("Transformers/PrettyPrint.xsl")); }
  static void TearDownTestSuite() { sheet_.reset(); }

  static std::string Print(const std::string& text) {
    XmlDocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "project.zpj", nullptr, kProjectOptions));
    // RunSheet gives an empty string for a null document, so text that fails to parse prints as
    // nothing.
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
    XmlDocPtr after = LoadProject(printed);
    ASSERT_NE(after, nullptr) << printed;
    EXPECT_EQ(Canonical(after.get()), Canonical(before.get()));
    // Catches a sheet that adds to existing indentation, which the tree comparison cannot see
    // because blank text is dropped there.
    EXPECT_EQ(Print(printed), printed) << "printing again changes nothing";
  }
}

TEST_F(PrettyPrint, TheProgramLaysProjectsOutAsTheSheetDoes) {
  // The program prints a closing project from its tree, without the sheet;
  // the two must agree to the byte.
  std::vector<std::string> texts;
  for (const std::string& file : FixtureFiles("projects")) texts.push_back(ReadFile(file));
  // Gathers cases where serialisers tend to differ: an internal entity, escaped tab and line
  // breaks in an attribute, an empty instruction, xml:space in both settings, a blank CDATA
  // section, a carriage return in text, and nodes before and after the root.
  texts.push_back(
      "<?xml version='1.0'?>\n<!DOCTYPE Project [<!ENTITY e 'entity text'>]>\n<?top-level instruction?>\n"
      "<Project AppVersion='1.0' xmlns:x='urn:x'><x:Note x:a='&lt;&amp;&quot;&#9;&#10;&#13;\u00e9'><!--c-->"
      "<?p ?></x:Note><Keep xml:space='preserve'> <a/> <b> </b> </Keep><Inner xml:space='default'> <a/> </Inner>"
      "<Blank><![CDATA[  ]]></Blank><Text>&e; \u20ac\r</Text><Empty/>"
      "<Deep><a><b><c>1</c></b></a></Deep></Project>\n<!-- after -->");
  for (const std::string& text : texts) {
    auto doc = tellmar::xml::Document::Parse(text);
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    // The sheet gets the document's own serialisation, not the raw text, so both printers start
    // from what Parse made of it.
    EXPECT_EQ(doc->IndentedXml(), Print(doc->Xml())) << text;
  }
  // Where XSLT can only write text, a CDATA section stays one.
  auto cdata = tellmar::xml::Document::Parse("<Project><Data><![CDATA[<raw>]]></Data></Project>");
  EXPECT_NE(cdata->IndentedXml().find("\n  <Data><![CDATA[<raw>]]></Data>\n"), std::string::npos);
}

TEST_F(PrettyPrint, IndentsElementsAndLeavesTextAlone) {
  std::string printed = Print(ReadFile(FixturePath("projects/sample.zpj")));
  // Each level adds two spaces. Spaces inside ProjectName are content and stay, and Notes keeps to
  // one line because a break inside mixed content would change its text.
  for (const char* line :
       {"\n  <ProjectSettings>\n", "\n    <ProjectName>  Caf\u00e9 &amp; &lt;Bar&gt;  </ProjectName>\n",
        "\n      <PathPublishDir>%HOME%\\public_html</PathPublishDir>\n",
        "\n    <!-- entries below were added by hand -->\n", "\n    <?tool-note kept?>\n",
        "\n  <Notes>Mixed <b>text</b> stays as it is</Notes>\n", "\n</Project>"}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
  }
}

}  // namespace tellmar::test
