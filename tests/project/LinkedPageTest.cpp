// Linked pages generated for their device node's platform through the shipped publishers.
#include <gtest/gtest.h>

#include <string>

#include "LinkedTestSupport.h"
#include "model/catalogue/XslTransform.h"
#include "model/project/LinkedEntries.h"
#include "model/support/XmlDocument.h"

namespace {

using items_test::LinkedProject;

constexpr const char* kSourcePage =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml><card id=\"a\"><p>Hello <img src=\"logo.gif\" alt=\"logo\"/></p></card></wml>\n";

// One source page under the all-devices node and one linked page under the phone node that points
// to it. Tests change the source file, the tree or the phone's platform, then generate the linked
// page's markup again.
class LinkedPage : public LinkedProject {
 protected:
  void SetUp() override {
    LinkedProject::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before its members are used.
    if (HasFatalFailure()) return;
    dir.Write("project/All Devices/index.all", kSourcePage);
    source = &Add<CProjectPageItem>(allDevices, "index.all", kTypePageEntry);
    linked = &Add<CProjectPageItem>(phone, "index.wml", kTypeLinkedPage);
    // The path starts at the project folder and uses backslashes, while the file above was written
    // with slashes.
    linked->SetLinkedPath("All Devices\\index.all");
  }

  std::string InstallDtd() const { return shell.app.installPath + "/dtd/wml11.dtd"; }

  CProjectPageItem* source = nullptr;
  CProjectPageItem* linked = nullptr;
};

TEST_F(LinkedPage, IsGeneratedForTheWapPlatformWithItsDtdAndImageExtension) {
  std::string text;
  ASSERT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK);
  // The public id stays as in the source; only the system id changes, from the web address to the
  // installed file.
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
  // This source has no DOCTYPE, and its first script stands before the XML declaration, where
  // plain XML allows nothing.
  dir.Write("project/All Devices/index.all",
            "<% Response.ContentType = \"text/vnd.wap.wml\" %>\n<?xml version=\"1.0\"?>\n"
            "<wml><card id=\"a\"><p>Total: <% =total %></p></card></wml>\n");
  std::string text;
  ASSERT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK);
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the script.
  EXPECT_EQ(text.rfind("<% Response.ContentType = \"text/vnd.wap.wml\" %>\n<?xml", 0), 0u) << text;
  EXPECT_NE(text.find("<% =total %>"), std::string::npos) << text;
  EXPECT_NE(text.find("<!DOCTYPE wml"), std::string::npos) << "a declaration is put in\n" << text;
}

TEST_F(LinkedPage, AMissingSourceIsAnErrorNotAnEmptyPage) {
  struct Case {
    const char* why;
    std::function<void()> change;
  };
  // Each change breaks one link in the way from the linked item to its source. The file stays on
  // disk throughout, so the lookup must go through the project tree, and it must compare names by
  // case.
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
    // The out string is written only on success, so a caller keeps what it had.
    EXPECT_EQ(text, "untouched") << c.why;
    // Back to a sound project for the next case.
    shell.projectTree.items = savedItems;
    // Everything a case may have touched is put back, whichever case ran.
    shell.projectTree.allDevicesNode = &allDevices;
    shell.mainFrame.projectTree = &shell.projectTree;
    linked->SetLinkedPath("All Devices\\index.all");
    source->SetType(kTypePageEntry);
  }
  std::string text;
  // Success after the loop shows that the failures came from the changes and not from a project
  // left broken.
  EXPECT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK);
}

TEST_F(LinkedPage, ASourceThatCannotBeUsedGivesItsOwnFailure) {
  std::string text = "untouched";
  dir.Write("project/All Devices/index.all", "<?xml version=\"1.0\"?>\n<wml><card>");
  EXPECT_EQ(GenerateLinkedPageMarkup(*linked, text), XSLT_E_NOTWELLFORMED);
  // The item stays in the tree, so the source is still found and it is the reading that fails.
  std::filesystem::remove(source->GetFullPath());
  EXPECT_TRUE(FAILED(GenerateLinkedPageMarkup(*linked, text))) << "the read's error";
  EXPECT_EQ(text, "untouched");

  dir.Write("project/All Devices/index.all", kSourcePage);
  ASSERT_TRUE(phone.SetPlatformID("nowhere:1.0"));
  EXPECT_EQ(GenerateLinkedPageMarkup(*linked, text), E_FAIL) << "no publisher for the platform";
  // The id lists the parent platform first, then the child after the bar; the parent's publisher
  // serves when the child has none.
  ASSERT_TRUE(phone.SetPlatformID("wap:1.1|nokia:1.0"));
  EXPECT_EQ(GenerateLinkedPageMarkup(*linked, text), S_OK) << "the parent platform's publisher";
}

}  // namespace
