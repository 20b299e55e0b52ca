// Tool objects made from the registry through the registered tools module, and the starter
// tools a new user is given.
#include "explorers/ToolObjectFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ChildProcess.h"
#include "FakeMunderDoc.h"
#include "TempDir.h"
#include "com/Bstr.h"
#include "explorers/ToolIcon.h"
#include "explorers/ToolRegistry.h"
#include "explorers/ToolRegistrySeed.h"
#include "interfaces/MunderLib.h"
#include "registry/RegistryExchange.h"
#include "registry/RegistryHives.h"
#include "xml/Document.h"

namespace {

using tellmar::com::Bstr;
using tellmar::com::ComPtr;
using tellmar::testing::ReadAll;

// Used both as the tool's key name under Tools and as the GUID attribute in the definition,
// because a generic tool is found in its XML file by that GUID.
constexpr const char* kGeneric = "{20000000-0000-4000-8000-000000000001}";
// The mark-up is escaped, so the XML parser hands it out as plain text: &lt;br/&gt; is read back
// as <br/>, which the tests expect.
constexpr const char* kDefinition =
    "<TOOLDEF><TOOL GUID=\"{20000000-0000-4000-8000-000000000001}\">"
    "<MARKUP PLATFORM=\"~alldevices:1.0\">&lt;br/&gt;</MARKUP></TOOL></TOOLDEF>";

// Runs the factory against a configuration and an install directory of the test's own. The tools
// module is registered by a separate process, as an installation would do it, so class ids resolve
// through the registry and not through linked code.
class ToolObjects : public ::testing::Test {
 protected:
  // The variables have to be set before the reset and before the child starts, since the child
  // inherits them and must register into the same configuration directory. A failed assertion here
  // keeps the test body from running.
  void SetUp() override {
    ::setenv("TELLMAR_CONFIG_DIR", config_.Str().c_str(), 1);
    ::setenv("TELLMAR_INSTALL_DIR", install_.Str().c_str(), 1);
    tellmar::RegistryReset();
    tellmar::test::ChildProcess regsvr;
    ASSERT_TRUE(regsvr.Start({TELLMAR_REGSVR, "-s", TELLMAR_MUNDERTOOLS_SERVER}));
    ASSERT_EQ(regsvr.Wait(std::chrono::seconds(30)), std::optional<int>(0));
    // The child changed the registry behind this process's back; the second reset keeps the tests
    // from working with state held since before the registration.
    tellmar::RegistryReset();
  }
  // The install directory goes back to the staged one, because the environment outlives the
  // fixture and later tests in the process would otherwise see this test's directory.
  void TearDown() override {
    ::setenv("TELLMAR_INSTALL_DIR", TELLMAR_STAGE_DIR, 1);
    tellmar::RegistryReset();
  }

  // A tool key under Tools with the given values (hive text).
  static void RegisterTool(const char* key, const std::string& values) {
    // The values and the key name go into the hive text unescaped, so they must already be valid
    // XML. The six opened keys need the six closing tags at the end.
    const std::string text = std::string(
                                 "<hive><key name=\"Software\"><key name=\"Zorvek\"><key name=\"Tellmar\">"
                                 "<key name=\"Tools Explorer\"><key name=\"Tools\"><key name=\"") +
                             key + "\">" + values + "</key></key></key></key></key></key></hive>";
    // A fatal assertion in a helper leaves only the helper; the calling test carries on and is
    // marked as failed.
    ASSERT_TRUE(tellmar::ImportRegistryKey(HKEY_CURRENT_USER, text).ok());
  }
  static std::string Value(const char* name, const std::string& text) {
    return std::string("<value name=\"") + name + "\" type=\"REG_SZ\">" + text + "</value>";
  }

  static std::string MarkupOf(IMunderTool* tool, const char* platform) {
    // GetMarkup takes the address of the BSTR, so the string is detached from its wrapper and this
    // function owns it. It is freed before the result is looked at, so a failed call does not leak
    // it.
    BSTR id = Bstr(platform).Detach();
    Bstr markup;
    HRESULT hr = tool->GetMarkup(&id, nullptr, markup.Out());
    SysFreeString(id);
    return SUCCEEDED(hr) ? markup.Str() : "<failed>";
  }

  tellmar::testing::TempDir config_{"toolobjects-config"};
  tellmar::testing::TempDir install_{"toolobjects-install"};
  CToolObjectFactory factory_;
};

TEST_F(ToolObjects, GenericToolsFindTheirDefinitionBelowToolsOrWhereTheySay) {
  // One definition lies outside Tools and is named by its full path, the other below Tools and is
  // named relative to it. Both slash styles must lead to the same file.
  const std::string absolute = install_.Write("elsewhere/own.xml", kDefinition);
  install_.Write("Tools/sub/rel.xml", kDefinition);
  const std::string places[] = {absolute, "sub\\rel.xml", "sub/rel.xml"};
  for (const std::string& xmlFile : places) {
    RegisterTool(kGeneric, Value("XMLFile", xmlFile));
    ComPtr<IMunderTool> tool;
    ASSERT_TRUE(factory_.CreateToolObject(kGeneric, tool.ReleaseAndGetAddressOf())) << xmlFile;
    EXPECT_EQ(MarkupOf(tool.Get(), "~alldevices:1.0"), "<br/>") << xmlFile;
  }
  EXPECT_EQ(ToolDefinitionPath("x\\y.xml"), install_ / "Tools/x/y.xml");
}

TEST_F(ToolObjects, ToolsWithAClassOfTheirOwnAreMadeFromIt) {
  // The key is given no display name, so "8 Ball" can only come from the object of the class.
  RegisterTool(kGeneric, Value("Object", "{66DFE463-701E-43A0-962A-65CE8B5BFF29}"));
  ComPtr<IMunderTool> tool;
  ASSERT_TRUE(factory_.CreateToolObject(kGeneric, tool.ReleaseAndGetAddressOf()));
  Bstr name;
  EXPECT_EQ(tool->get_DisplayName(name.Out()), S_OK);
  EXPECT_EQ(name.Str(), "8 Ball");
}

TEST_F(ToolObjects, NoToolWhenItCannotBeMade) {
  // This definition is for the GUID ending in 2 while the tool asked for ends in 1, so the file is
  // found but holds nothing for it.
  install_.Write(
      "Tools/other.xml",
      "<TOOLDEF><TOOL GUID=\"{20000000-0000-4000-8000-000000000002}\"><MARKUP PLATFORM=\"x\"/></TOOL></TOOLDEF>");
  // Imports add to the values already there, so the case without any values has to come first.
  const std::string cases[] = {
      "",                                                         // neither Object nor XMLFile
      Value("XMLFile", "missing.xml"),                            // no such file
      Value("XMLFile", "other.xml"),                              // no TOOL of this GUID
      Value("Object", "{20000000-0000-4000-8000-0000000000FF}"),  // a class nobody registered
  };
  for (const std::string& values : cases) {
    RegisterTool(kGeneric, values);
    // A raw pointer with a non-null start value shows that the factory clears it on failure; a
    // ComPtr would start out null and prove nothing. It is never dereferenced.
    IMunderTool* tool = reinterpret_cast<IMunderTool*>(this);  // must be cleared
    EXPECT_FALSE(factory_.CreateToolObject(kGeneric, &tool)) << values;
    EXPECT_EQ(tool, nullptr) << values;
  }
  IMunderTool* tool = nullptr;
  EXPECT_FALSE(factory_.CreateToolObject("{20000000-0000-4000-8000-000000000003}", &tool));  // no key at all
  EXPECT_FALSE(factory_.CreateToolObject(kGeneric, nullptr));
}

class StarterTools : public ToolObjects {
 protected:
  // The base registers the module first. Only then does the install directory move to the stage,
  // where the starter tools' definitions and pictures are looked up.
  void SetUp() override {
    ToolObjects::SetUp();
    ::setenv("TELLMAR_INSTALL_DIR", TELLMAR_STAGE_DIR, 1);
    ASSERT_TRUE(SeedToolRegistry(TELLMAR_STAGE_DIR).ok());
  }
};

// A PNG of 24 x 24 pixels, by its header.
bool IsIcon(const std::string& path) {
  // A PNG has its 8-byte signature first, then the IHDR chunk's length and type, so the width is
  // at byte 16 and the height at byte 20. The size check covers the last byte read, 23.
  const std::string bytes = ReadAll(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  // The casts stop bytes above 127 from being sign-extended. The bytes 0, 0, 0, 24 give 24.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return be32(16) == 24 && be32(20) == 24;
}

TEST_F(StarterTools, EveryToolIsListedWithItsIconAndServesWapPages) {
  EXPECT_EQ(ReadToolGroups(), (std::vector<std::string>{"Navigation", "Forms", "Content", "Demo"}));
  std::vector<std::string> labels;
  for (const std::string& group : ReadToolGroups()) {
    for (const CToolInfo& info : ReadGroupTools(group)) {
      labels.push_back(info.m_strDisplayName);
      EXPECT_FALSE(info.m_strInfoTip.empty()) << info.m_strDisplayName;
      // Generic tools name their picture; the 8 Ball shows its class's toolbox picture.
      EXPECT_TRUE(IsIcon(ToolIconFile(info))) << info.m_strDisplayName;
      ComPtr<IMunderTool> tool;
      ASSERT_TRUE(factory_.CreateToolObject(info.m_strKeyName, tool.ReleaseAndGetAddressOf())) << info.m_strDisplayName;
      // Compared with S_OK and not tested with SUCCEEDED, because S_FALSE is a success code too.
      const bool pageSupported = tool->IsPlatformSupported(Bstr("wap:1.1|openwave:3.1").Get()) == S_OK;
      EXPECT_TRUE(pageSupported || tool->IsPlatformSupported(Bstr("~alldevices:1.0").Get()) == S_OK)
          << info.m_strDisplayName;
      // What a tool inserts is mark-up that parses.
      const std::string markup = MarkupOf(tool.Get(), "~alldevices:1.0");
      // The wrapper gives the parser the single root element it needs, whatever number of elements
      // a tool inserts.
      EXPECT_TRUE(tellmar::xml::Document::Parse("<wml>" + markup + "</wml>").ok()) << markup;
    }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Link", "Go Key", "Back Key", "Menu Key", "Timer", "Input", "Select List",
                                              "Image", "Card", "8 Ball"}));
}

TEST_F(StarterTools, TheCardToolNamesANewCardAndPlacesItAfterTheCurrentOne) {
  const auto tools = ReadGroupTools("Content");
  // Guards the index below: Content holds Image and then Card.
  ASSERT_EQ(tools.size(), 2u);
  ComPtr<IMunderTool> card;
  ASSERT_TRUE(factory_.CreateToolObject(tools[1].m_strKeyName, card.ReleaseAndGetAddressOf()));
  auto doc = tellmar::com::Make<tellmar::test::FakeMunderDoc>();
  // One id is in double and one in single quotes. Both must be counted for the new card to become
  // card3.
  doc->markup = "<wml><card id=\"card1\"><p/></card><card id='card2'><p/></card></wml>";
  VARIANT_BOOL detach = VARIANT_FALSE;
  ASSERT_EQ(card->ActivateTool(doc.Get(), &detach), S_OK);
  ASSERT_EQ(detach, VARIANT_TRUE);
  // The page's own platform has no mark-up: the caller asks for the common form.
  BSTR platform = Bstr("wap:1.1|openwave:3.1").Detach();
  Bstr markup;
  EXPECT_EQ(card->GetFinalMarkup(&platform, doc.Get(), markup.Out()), E_INVALIDARG);
  SysFreeString(platform);
  // MarkupOf passes no document, so the number 3 must have been kept by the tool from the earlier
  // calls.
  EXPECT_EQ(MarkupOf(card.Get(), "~alldevices:1.0"), "<card id=\"card3\" title=\"Card 3\"><p>New card</p></card>");
  Bstr expression;
  // Starts as the invalid value so that the check below proves the call has set it.
  MunderToolInsertHow how = insertInvalid;
  EXPECT_EQ(card->GetInsertionExpression(Bstr("~alldevices:1.0").Get(), 0, doc.Get(), expression.Out(), &how), S_OK);
  EXPECT_EQ(expression.Str(), "//card");
  EXPECT_EQ(how, insertAfterEnd);
}

TEST_F(StarterTools, AUserWhoHasToolsKeepsThem) {
  // Only the Groups key is deleted; the rest of the seeded tools stay. An empty group list alone
  // must not make the seed run again.
  ASSERT_TRUE(tellmar::ImportRegistryKey(HKEY_CURRENT_USER,
                                         "<hive><key name=\"Software\"><key name=\"Zorvek\"><key name=\"Tellmar\">"
                                         "<key name=\"Tools Explorer\"><key name=\"Groups\" deleted=\"1\"/>"
                                         "</key></key></key></key></hive>")
                  .ok());
  ASSERT_TRUE(ReadToolGroups().empty());
  EXPECT_TRUE(SeedToolRegistry(TELLMAR_STAGE_DIR).ok());
  EXPECT_TRUE(ReadToolGroups().empty());
}

}  // namespace
