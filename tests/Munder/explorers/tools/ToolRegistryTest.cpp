// The tool registry as the Tools Explorer reads it: group order, tool records, transfer texts.
#include "explorers/ToolRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"
#include "explorers/ToolIcon.h"
#include "explorers/ToolTransferText.h"
#include "registry/RegistryExchange.h"
#include "registry/RegistryHives.h"

namespace {

// Reads tool records from a registry that starts empty in a directory of the test's own. No module
// is registered, as these tests create no tool objects.
class ToolRegistry : public ::testing::Test {
 protected:
  // The directory is set before the reset so that the registry is next read from there.
  void SetUp() override {
    ::setenv("TELLMAR_CONFIG_DIR", config_.Str().c_str(), 1);
    tellmar::RegistryReset();
  }
  void TearDown() override { tellmar::RegistryReset(); }

  // Writes hive text below the Tools Explorer's key.
  static void Import(const std::string& body) {
    // The body is inserted as it stands, so it must be well-formed hive text; it usually brings
    // the Groups and Tools keys.
    const std::string text =
        "<hive><key name=\"Software\"><key name=\"Zorvek\"><key name=\"Tellmar\">"
        "<key name=\"Tools Explorer\">" +
        body + "</key></key></key></key></hive>";
    ASSERT_TRUE(tellmar::ImportRegistryKey(HKEY_CURRENT_USER, text).ok());
  }
  // A null position leaves the Position value out altogether, which differs from position 0.
  // Members are ready-made hive text for the keys inside the group.
  static std::string Group(const std::string& name, const char* position, const std::string& members = "") {
    std::string text = "<key name=\"" + name + "\">";
    if (position) text += std::string("<value name=\"Position\" type=\"REG_DWORD\">") + position + "</value>";
    return text + members + "</key>";
  }

  tellmar::testing::TempDir config_{"toolregistry"};
};

constexpr const char* kTool1 = "{10000000-0000-4000-8000-000000000001}";
constexpr const char* kTool2 = "{10000000-0000-4000-8000-000000000002}";
constexpr const char* kTool3 = "{10000000-0000-4000-8000-000000000003}";

TEST_F(ToolRegistry, GroupsTakeTheirPositionWhenItIsNoLaterThanTheirTurn) {
  // A asks for 1 when no group is placed yet, so it just goes first. B asks for 0 and goes before
  // A. C asks for nothing and goes last: B, A, C.
  Import("<key name=\"Groups\">" + Group("A", "1") + Group("B", "0") + Group("C", nullptr) + "</key>");
  EXPECT_EQ(ReadToolGroups(), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(ToolRegistry, APositionBeyondTheGroupsKeepsRegistryOrder) {
  // Registry order ignores case here, so C has the last turn. The two 99s lie beyond the list and
  // leave a, b; C then goes in at 1, giving a, C, b.
  Import("<key name=\"Groups\">" + Group("a", "99") + Group("b", "99") + Group("C", "1") + "</key>");
  EXPECT_EQ(ReadToolGroups(), (std::vector<std::string>{"a", "C", "b"}));
}

TEST_F(ToolRegistry, NoGroupsKeyNoGroups) {
  EXPECT_TRUE(ReadToolGroups().empty());
  EXPECT_TRUE(ReadGroupTools("A").empty());
}

TEST_F(ToolRegistry, ToolRecordsTakeOnlyValuesThatFit) {
  // The limit is 260 bytes with the terminating zero: 259 characters just fit, 260 are one too
  // many.
  const std::string long259(259, 'x');
  const std::string long260(260, 'y');
  // The first tool has valid values apart from the overlong tip, the second a class id with a
  // trailing blank and flags of the wrong type, the third a short text that is no class id.
  Import(std::string("<key name=\"Tools\"><key name=\"") + kTool1 +
         "\">"
         "<value name=\"\" type=\"REG_SZ\">Link</value>"
         "<value name=\"IconFile\" type=\"REG_SZ\">" +
         long259 +
         "</value>"
         "<value name=\"InfoTip\" type=\"REG_SZ\">" +
         long260 +
         "</value>"
         "<value name=\"XMLFile\" type=\"REG_SZ\"></value>"
         "<value name=\"HelpFile\" type=\"REG_EXPAND_SZ\">help.htm</value>"
         "<value name=\"Object\" type=\"REG_SZ\">{66DFE463-701E-43A0-962A-65CE8B5BFF29}</value>"
         "<value name=\"Flags\" type=\"REG_DWORD\">7</value>"
         "</key><key name=\"" +
         kTool2 +
         "\">"
         "<value name=\"Object\" type=\"REG_SZ\">{66DFE463-701E-43A0-962A-65CE8B5BFF29} </value>"
         "<value name=\"Flags\" type=\"REG_SZ\">7</value>"
         "</key><key name=\"" +
         kTool3 +
         "\">"
         "<value name=\"Object\" type=\"REG_SZ\">not a class</value></key></key>");

  const CToolInfo full = CToolInfo::FromKeyName(kTool1);
  EXPECT_EQ(full.m_strKeyName, kTool1);
  EXPECT_EQ(full.m_strDisplayName, "Link");
  EXPECT_EQ(full.m_strIconFile, long259);
  EXPECT_EQ(full.m_strInfoTip, "");  // does not fit 260 bytes with its terminator
  EXPECT_EQ(full.m_strXMLFile, "");
  // REG_EXPAND_SZ is accepted as text just like REG_SZ.
  EXPECT_EQ(full.m_strHelpFile, "help.htm");
  EXPECT_EQ(full.m_clsidObject, tellmar::com::GuidLiteral("{66DFE463-701E-43A0-962A-65CE8B5BFF29}"));
  EXPECT_EQ(full.m_guidTool, tellmar::com::GuidLiteral(kTool1));
  EXPECT_EQ(full.m_dwFlags, 7u);
  // A tool counts as generic unless its Object value can be read as a class id.
  EXPECT_FALSE(full.IsGeneric());

  const CToolInfo longObject = CToolInfo::FromKeyName(kTool2);
  EXPECT_EQ(longObject.m_strObject, "");  // 39 characters do not fit the class id's buffer
  EXPECT_TRUE(longObject.IsGeneric());
  // The flags were stored as REG_SZ, and text is not converted to a number.
  EXPECT_EQ(longObject.m_dwFlags, 0u);
  const CToolInfo badObject = CToolInfo::FromKeyName(kTool3);
  // The text fits its buffer and is kept, but it is no GUID, so the tool is still generic.
  EXPECT_EQ(badObject.m_strObject, "not a class");
  EXPECT_TRUE(badObject.IsGeneric());

  // No key: the name stays empty, the GUID is read from it all the same.
  const CToolInfo missing = CToolInfo::FromKeyName("{10000000-0000-4000-8000-000000000009}");
  EXPECT_EQ(missing.m_strKeyName, "");
  EXPECT_EQ(missing.m_guidTool, tellmar::com::GuidLiteral("{10000000-0000-4000-8000-000000000009}"));
}

TEST_F(ToolRegistry, GroupListsOnlyToolsThatHaveAKeyAndAGuidName) {
  // The group names the second tool before the first, yet the list comes back in registry order.
  // The GUID ending in 9 drops out for want of a key under Tools; "plain name" has such a key but
  // is no GUID.
  Import(std::string("<key name=\"Groups\"><key name=\"G\">") + "<key name=\"" + kTool2 + "\"/><key name=\"" + kTool1 +
         "\"/><key name=\"{10000000-0000-4000-8000-000000000009}\"/><key name=\"plain name\"/></key>"
         "<key name=\"Empty\"/></key><key name=\"Tools\"><key name=\"" +
         kTool1 + "\"/><key name=\"" + kTool2 +
         "\"><value name=\"\" type=\"REG_SZ\">Second</value></key><key name=\"plain name\"/></key>");
  const std::vector<CToolInfo> tools = ReadGroupTools("G");
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[0].m_strKeyName, kTool1);
  EXPECT_EQ(tools[0].m_strDisplayName, "");  // shown with an empty label
  EXPECT_EQ(tools[1].m_strDisplayName, "Second");
  EXPECT_TRUE(ReadGroupTools("Empty").empty());
  EXPECT_TRUE(ReadGroupTools("Missing").empty());
}

TEST_F(ToolRegistry, IconsComeFromModulePicturesOrFilesNeverFromCode) {
  tellmar::testing::TempDir files("toolicons");
  // The module is plain text, so an attempt to load it as a library would fail. Its pictures lie
  // beside it in a directory named like the module with .res for .so, and the picture's number is
  // the file name.
  const std::string module = files.Write("lib/tools.so", "not even a library: it is never loaded");
  const std::string three = files.Write("lib/tools.res/3.png", "picture");
  const std::string toolbox = files.Write("lib/tools.res/102.bmp", "picture");
  const std::string plain = files.Write("plain.png", "picture");
  // The class names its toolbox picture as module and number, here with a blank after the comma,
  // which leads to 102.bmp.
  ASSERT_TRUE(
      tellmar::ImportRegistryKey(HKEY_CLASSES_ROOT,
                                 "<hive><key name=\"CLSID\"><key name=\"{66DFE463-701E-43A0-962A-65CE8B5BFF29}\">"
                                 "<key name=\"ToolboxBitmap32\"><value name=\"\" type=\"REG_SZ\">" +
                                     module + ", 102</value></key></key></key></hive>")
          .ok());
  // Only the icon file and the class are set, the two values the lookup is tested on; the key name
  // stays empty.
  auto tool = [](std::string icon, std::string object) {
    CToolInfo info;
    info.m_strIconFile = std::move(icon);
    info.m_strObject = std::move(object);
    return info;
  };
  const std::string ball = "{66DFE463-701E-43A0-962A-65CE8B5BFF29}";
  // The expected text is the full path of the picture, or empty when the caller has to use its
  // default.
  const std::pair<CToolInfo, std::string> cases[] = {
      {tool(module + ",3", ""), three},    // picture 3 of the module
      {tool(module + ",  3", ""), three},  // blanks before the number
      {tool(module + ",4", ""), ""},       // the module lacks it: the default
      {tool(plain, ""), plain},            // a picture file
      {tool(plain, ball), toolbox},        // the class's toolbox picture comes first
      {tool("", ball), toolbox},
      {tool("", ""), ""},  // nothing: the default
      {tool(files / "missing.png", ""), ""},
  };
  for (const auto& [info, expected] : cases) {
    EXPECT_EQ(ToolIconFile(info), expected) << info.m_strIconFile << " / " << info.m_strObject;
  }
}

TEST(ToolTransferText, IsFiftyBytesOfPrefixKeyAndZero) {
  // The sum is 11 bytes of prefix, 38 of braced GUID and 1 of zero: the key fills bytes 11 to 48
  // and the zero is byte 49.
  auto block = MakeToolTransferText(kTool1);
  ASSERT_TRUE(block);
  EXPECT_EQ(std::string(block->data(), 11), "MUNDERTOOL:");
  EXPECT_EQ(std::string(block->data() + 11, 38), kTool1);
  EXPECT_EQ((*block)[49], '\0');
  // All 50 bytes are passed, the zero included, and the key must come back without it.
  EXPECT_EQ(ToolKeyFromTransferText(std::string_view(block->data(), block->size())),
            std::optional<std::string>(kTool1));

  // Only a braced GUID fits; a longer key name would overrun the block.
  for (const char* name : {"plain name", "{10000000-0000-4000-8000-0000000000011}", "", kTool1 + 1}) {
    EXPECT_FALSE(MakeToolTransferText(name)) << name;
  }
  // The prefix is matched with regard to case.
  EXPECT_FALSE(ToolKeyFromTransferText("munderTool:{x}"));
  // Reading is laxer than writing: whatever follows the prefix is returned, GUID or not, so a
  // caller cannot take the result for a valid key.
  EXPECT_EQ(ToolKeyFromTransferText("MUNDERTOOL:abc"), std::optional<std::string>("abc"));
}

}  // namespace
