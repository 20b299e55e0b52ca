// Linked pages generated for their device node's platform through the shipped publishers.
#include <gtest/gtest.h>

#include <string>

#include "LinkedTestSupport.h"
#include "model/catalogue/XslTransform.h"
#include "model/project/LinkedEntries.h"
#include "model/support/FileHelpers.h"
#include "model/support/XmlDocument.h"

namespace {

using items_test::LinkedProject;

// Generates WML from a source page in the all-devices node for a linked page in the phone node, in
// two forms: the editing form, whose DOCTYPE names the DTD in the install folder, and the
// published form, which carries the public address. The tests follow scripts, encodings and
// entities through both forms, then break the project or the source step by step and check the
// error code and that the output string is left alone.
constexpr const char* kSourcePage =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml><card id=\"a\"><p>Hello <img src=\"logo.gif\" alt=\"logo\"/></p></card></wml>\n";

// Adds one source page and one linked page to the project. Both pointers are borrowed: the base
// fixture owns the items, so they are valid until it is destroyed.
class LinkedPage : public LinkedProject {
 protected:
  void SetUp() override {
    LinkedProject::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // pages would be added to a half-built project.
    if (HasFatalFailure()) return;
    dir.Write("project/All Devices/index.all", kSourcePage);
    source = &Add<CProjectPageItem>(allDevices, "index.all", kTypePageEntry);
    linked = &Add<CProjectPageItem>(phone, "index.wml", kTypeLinkedPage);
    linked->SetLinkedPath("All Devices\\index.all");
  }

  std::string InstallDtd() const { return shell.app.installPath + "/dtd/wml11.dtd"; }

  CProjectPageItem* source = nullptr;
  CProjectPageItem* linked = nullptr;
};

TEST_F(LinkedPage, IsGeneratedForTheWapPlatformWithItsDtdAndImageExtension) {
  std::string text;
  ASSERT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK);
  EXPECT_NE(text.find("<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"" + InstallDtd() + "\">"),
            std::string::npos)
      << "the editing form names the platform's local DTD\n"
      << text;
  EXPECT_NE(text.find("src=\"logo.wbmp\""), std::string::npos) << text;
  EXPECT_EQ(text.find("logo.gif"), std::string::npos) << text;
  EXPECT_NE(text.find("Hello"), std::string::npos);

  // The result parses against that DTD, as the page document then loads it.
  CXmlDocument generated;
  EXPECT_EQ(generated.LoadXml(text, TRUE), S_OK) << generated.GetParseErrorText();
}

TEST_F(LinkedPage, KeepsScriptsBeforeTheXmlDeclarationAndInTheBody) {
  dir.Write("project/All Devices/index.all",
            "<% Response.ContentType = \"text/vnd.wap.wml\" %>\n<?xml version=\"1.0\"?>\n"
            "<wml><card id=\"a\"><p>Total: <% =total %></p></card></wml>\n");
  std::string text;
  ASSERT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // script comes first and the XML declaration directly after its line break.
  EXPECT_EQ(text.rfind("<% Response.ContentType = \"text/vnd.wap.wml\" %>\n<?xml", 0), 0u) << text;
  EXPECT_NE(text.find("<% =total %>"), std::string::npos) << text;
  EXPECT_NE(text.find("<!DOCTYPE wml"), std::string::npos) << "a declaration is put in\n" << text;
}

// The source is decoded as the page document decodes pages, and its DOCTYPE
// switched with its scripts encoded: a script's "->" never hides the
// declaration and nothing is ever put into a script. Published, the page has
// the platform's DOCTYPE and its entities, its scripts untouched.
TEST_F(LinkedPage, ASourceInItsOwnEncodingWithScriptsIsGeneratedAndPublished) {
  // The bytes E9 and A0 are é and a no-break space in ISO-8859-1 and would be invalid as UTF-8
  // here. The first script holds "->", "<=" and an XML declaration inside a string; that string is
  // split before its ">" because "?>" would end the PHP block.
  dir.Write(
      "project/All Devices/index.all",
      "<?php if ($user->age <= 12) header('Location: kids.php'); echo '<?xml version=\"1.0\"?' . '>'; ?>\r\n"
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
      "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\r\n"
      "<wml><card id=\"a\"><p>Caf\xE9\xA0<?php echo \"\xA0->\"; ?></p><p><b>Hot</b> <i>dog</i></p></card></wml>\r\n");
  std::string text;
  ASSERT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK) << GetErrorText(static_cast<DWORD>(XSLT_E_NOTWELLFORMED));
  EXPECT_EQ(text.rfind(
                "<?php if ($user->age <= 12) header('Location: kids.php'); echo '<?xml version=\"1.0\"?' . '>'; ?>", 0),
            0u)
      << text;
  EXPECT_NE(text.find("Caf\u00e9\u00a0<?php echo \"\u00a0->\"; ?>"), std::string::npos) << text;
  EXPECT_NE(text.find("<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"" + InstallDtd() + "\">"),
            std::string::npos)
      << text;

  std::string published;
  ASSERT_EQ(GeneratePublishedPageMarkup(*linked, published), S_OK);
  // The same character is treated by place: in page text it becomes "&nbsp;", inside the script it
  // stays as the plain character.
  EXPECT_NE(published.find("Caf\u00e9&nbsp;<?php echo \"\u00a0->\"; ?>"), std::string::npos) << published;
  // The blank between the two elements is a text node of white space only, which a transformation
  // could easily drop, joining the words.
  EXPECT_NE(published.find("<b>Hot</b> <i>dog</i>"), std::string::npos) << published;
  const std::string platformDocType =
      "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">";
  // Must be an ASSERT: the next line searches from this position plus one, and npos plus one wraps
  // to 0.
  ASSERT_NE(published.find(platformDocType), std::string::npos) << published;
  EXPECT_EQ(published.find("<!DOCTYPE", published.find(platformDocType) + 1), std::string::npos) << published;
  EXPECT_EQ(published.find(InstallDtd()), std::string::npos) << published;
}

// A source without a DOCTYPE that uses "&nbsp;" parses only against the
// local DTD that switching puts in; with switching off it keeps no DOCTYPE,
// and the entity then says why the page cannot be made.
TEST_F(LinkedPage, ASourceWithoutDocTypeGetsItsEntitiesFromTheLocalDtd) {
  dir.Write("project/All Devices/index.all",
            "<?xml version=\"1.0\"?>\n<wml><card id=\"a\"><p>Hot&nbsp;dog</p></card></wml>\n");
  std::string text;
  ASSERT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK) << GetErrorText(static_cast<DWORD>(XSLT_E_NOTWELLFORMED));
  // The editing form holds the character itself, while the published form below writes it as the
  // entity again.
  EXPECT_NE(text.find("Hot\u00a0dog"), std::string::npos) << text;
  std::string published;
  ASSERT_EQ(GeneratePublishedPageMarkup(*linked, published), S_OK);
  EXPECT_NE(published.find("Hot&nbsp;dog"), std::string::npos) << published;

  // Both spellings must switch it off, so the value is compared without regard to case.
  for (const char* off : {"off", "OFF"}) {
    shell.app.profile.WriteProfileString("Settings", "DTDSwitching", off);
    text = "untouched";
    EXPECT_EQ(GenerateLinkedPageMarkup(*linked, text), XSLT_E_NOTWELLFORMED) << off;
    EXPECT_EQ(text, "untouched");
    EXPECT_NE(GetErrorText(static_cast<DWORD>(XSLT_E_NOTWELLFORMED)).find("nbsp"), std::string::npos)
        << GetErrorText(static_cast<DWORD>(XSLT_E_NOTWELLFORMED));
  }
}

TEST_F(LinkedPage, AMissingSourceIsAnErrorNotAnEmptyPage) {
  struct Case {
    const char* why;
    std::function<void()> change;
  };
  // Each entry breaks one link in the lookup of the source, and all of them must end in the same
  // code. The lambdas change the fixture itself, so the loop has to undo them.
  const Case cases[] = {
      {"not in the project tree, though on disk", [&] { shell.projectTree.items.clear(); }},
      {"the linked path differs in case", [&] { linked->SetLinkedPath("All Devices\\INDEX.all"); }},
      {"no all-devices node", [&] { shell.projectTree.allDevicesNode = nullptr; }},
      {"the source is not a page", [&] { source->SetType(kTypeFile); }},
      {"no project tree", [&] { shell.mainFrame.projectTree = nullptr; }},
  };
  for (const Case& c : cases) {
    // Copied before the change, since the first case empties the list.
    const auto savedItems = shell.projectTree.items;
    c.change();
    std::string text = "untouched";
    const HRESULT hr = GenerateLinkedPageMarkup(*linked, text);
    EXPECT_EQ(hr, LINKED_E_SOURCENOTFOUND) << c.why;
    EXPECT_TRUE(FAILED(hr)) << c.why;
    EXPECT_EQ(text, "untouched") << c.why;
    // Back to a sound project for the next case.
    shell.projectTree.items = savedItems;
    shell.projectTree.allDevicesNode = &allDevices;
    shell.mainFrame.projectTree = &shell.projectTree;
    linked->SetLinkedPath("All Devices\\index.all");
    source->SetType(kTypePageEntry);
  }
  std::string text;
  // Succeeds only if everything was restored, which also shows that the failures came from the
  // changes and not from the setup.
  EXPECT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK);
}

TEST_F(LinkedPage, ASourceThatCannotBeUsedGivesItsOwnFailure) {
  std::string text = "untouched";
  // The text ends on its second line with elements still open, hence the "Line: 2" expected below.
  dir.Write("project/All Devices/index.all", "<?xml version=\"1.0\"?>\n<wml><card>");
  EXPECT_EQ(GenerateLinkedPageMarkup(*linked, text), XSLT_E_NOTWELLFORMED);
  const std::string why = GetErrorText(static_cast<DWORD>(XSLT_E_NOTWELLFORMED));
  EXPECT_NE(why.find(source->GetFullPath()), std::string::npos) << why;
  EXPECT_NE(why.find("Line: 2"), std::string::npos) << "the parser's reason: " << why;
  // The entry stays in the project tree and only the file is gone, so the lookup succeeds and
  // reading fails.
  std::filesystem::remove(source->GetFullPath());
  EXPECT_TRUE(FAILED(GenerateLinkedPageMarkup(*linked, text))) << "the read's error";
  EXPECT_EQ(text, "untouched");

  dir.Write("project/All Devices/index.all", kSourcePage);
  ASSERT_TRUE(phone.SetPlatformID("nowhere:1.0"));
  EXPECT_EQ(GenerateLinkedPageMarkup(*linked, text), E_FAIL) << "no publisher for the platform";
  // No publisher is needed for the part after the bar: the one for wap:1.1, named before it, is
  // used.
  ASSERT_TRUE(phone.SetPlatformID("wap:1.1|nokia:1.0"));
  EXPECT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK) << "the parent platform's publisher";
}

}  // namespace
