// The tools module as the program meets it: registered with the registration tool, its
// classes and type library in the registry, its objects made by ProgID.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "ChildProcess.h"
#include "FakeMunderDoc.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "interfaces/MunderLib.h"
#include "mundertools/MunderTools.h"
#include "registry/Registry.h"
#include "registry/RegistryHives.h"
#include "registry/ScopedKey.h"

namespace {

using tellmar::com::Bstr;
using tellmar::com::ComPtr;

// Runs the built module by the route a client takes: the registration tool writes to a
// configuration folder from a child process, then this process reads the registry or makes objects
// by ProgID. The registry is the state the two processes share, so RegistryReset follows each run
// of the tool before anything is read here. The tests check the keys written, both classes at
// work, and the removal of the keys.
const std::string kTools = TELLMAR_FIXTURES_DIR "/tools.xml";

class ToolsModule : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test runs against a module
  // that was not registered.
  void SetUp() override {
    ::setenv("TELLMAR_CONFIG_DIR", config_.Str().c_str(), 1);
    // The reset comes after the variable is set, so that registry state left by an earlier test
    // does not stand in for this test's folder.
    tellmar::RegistryReset();
    // The registry text is compared with this path character by character, so links and relative
    // parts are resolved once here. canonical throws when the module has not been built.
    module_ = std::filesystem::canonical(TELLMAR_MUNDERTOOLS_SERVER).string();
    ASSERT_EQ(Regsvr({"-s", module_}), 0);
    tellmar::RegistryReset();  // see what the tool wrote
  }
  void TearDown() override { tellmar::RegistryReset(); }

  // Gives the tool's exit code, -1 when it could not be started, or -2 when Wait returned no exit
  // code. Both substitutes differ from 0, so callers need only compare with 0.
  static int Regsvr(std::vector<std::string> args) {
    args.insert(args.begin(), TELLMAR_REGSVR);
    tellmar::test::ChildProcess child;
    if (!child.Start(args)) return -1;
    return child.Wait(std::chrono::seconds(30)).value_or(-2);
  }

  // The default value (or `value`) of HKEY_CLASSES_ROOT\`key`; "<none>" when it is missing.
  static std::string Read(const std::string& key, const char* value = nullptr) {
    ScopedKey handle;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, handle.out()) != ERROR_SUCCESS) return "<none>";
    char text[1024];
    DWORD size = sizeof text;
    DWORD type = 0;
    // A key that exists without the value reads differently from a missing key, which lets the
    // table below require a bare key such as Control. Data longer than the 1024 bytes also ends
    // here, because the query then fails.
    if (RegQueryValueEx(handle.get(), value, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) != ERROR_SUCCESS) {
      return "<no value>";
    }
    // The size counts the terminating null: "0" is stored as 2 bytes and gives 1 character. An
    // empty value of size 0 is handled apart, since 0 - 1 would wrap round in an unsigned DWORD.
    return std::string(text, size ? size - 1 : 0);
  }

  // Uses EXPECT because the ASSERT macros need a void function. A failure can therefore return an
  // empty pointer, and callers must test it before use.
  template <class T>
  ComPtr<T> CreateByProgId(const char* progId) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK) << progId;
    ComPtr<T> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, T::kIid,
                               reinterpret_cast<void**>(object.ReleaseAndGetAddressOf())),
              S_OK)
        << progId << ": " << tellmar::com::LastServerLoadError();
    return object;
  }

  tellmar::testing::TempDir config_{"mundertools-config"};
  std::string module_;
};

TEST_F(ToolsModule, RegistersBothClassesAndItsTypeLibrary) {
  const std::string proxy = "CLSID\\{2416D304-41B0-4D49-AF2C-29AFF906C6BF}";
  const std::string ball = "CLSID\\{66DFE463-701E-43A0-962A-65CE8B5BFF29}";
  const std::string library = "TypeLib\\{6CC76A44-AC77-4995-B51E-3DD174731394}\\1.0";
  const std::pair<std::string, std::string> keys[] = {
      {proxy, "SimpleToolProxy Class"},
      {proxy + "\\ProgID", "MunderTools.SimpleToolProxy.1"},
      {proxy + "\\VersionIndependentProgID", "MunderTools.SimpleToolProxy"},
      {proxy + "\\InprocServer32", module_},
      {proxy + "\\TypeLib", "{6CC76A44-AC77-4995-B51E-3DD174731394}"},
      {"MunderTools.SimpleToolProxy.1", "SimpleToolProxy Class"},
      {"MunderTools.SimpleToolProxy\\CurVer", "MunderTools.SimpleToolProxy.1"},
      {ball, "EightBall Class"},
      {ball + "\\ProgID", "MunderTools.EightBall.1"},
      {ball + "\\InprocServer32", module_},
      {ball + "\\Control", "<no value>"},
      {ball + "\\ToolboxBitmap32", module_ + ", 102"},
      {ball + "\\MiscStatus", "0"},
      {ball + "\\MiscStatus\\1", "131473"},
      {ball + "\\TypeLib", "{6CC76A44-AC77-4995-B51E-3DD174731394}"},
      {ball + "\\Version", "1.0"},
      {"MunderTools.EightBall\\CurVer", "MunderTools.EightBall.1"},
      {library, "MunderTools 1.0 Type Library"},
      {library + "\\409\\linux64", module_},
      {library + "\\FLAGS", "0"},
      {library + "\\HELPDIR", std::filesystem::path(module_).parent_path().string()},
      {"Interface\\{24CA3DFF-973A-4BD6-AA52-7DA5CC28704A}", "IEightBall"},
      {"Interface\\{24CA3DFF-973A-4BD6-AA52-7DA5CC28704A}\\TypeLib", "{6CC76A44-AC77-4995-B51E-3DD174731394}"},
      // A custom interface is not marshalled through the library.
      {"Interface\\{A2FECBAD-80E9-42E9-BFFD-F53A351B5C2F}", "<none>"},
  };
  // One wrong entry does not stop the loop, so a single run reports every key that differs.
  for (const auto& [key, value] : keys) EXPECT_EQ(Read(key), value) << key;
  // ThreadingModel is a named value, while the table reads default values only.
  EXPECT_EQ(Read(proxy + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Read(ball + "\\InprocServer32", "ThreadingModel"), "Apartment");
}

TEST_F(ToolsModule, MakesTheGenericToolByProgIdAndItWorks) {
  // Each name gets a new object, so a selection substituted in the first pass cannot help the
  // second.
  for (const char* progId : {"MunderTools.SimpleToolProxy.1", "MunderTools.SimpleToolProxy"}) {
    auto proxy = CreateByProgId<ISimpleToolProxy>(progId);
    ASSERT_TRUE(proxy);
    ASSERT_EQ(
        proxy->SetToolInfo(tellmar::com::GuidLiteral("{11111111-AAAA-4BBB-8CCC-000000000001}"), Bstr(kTools).Get()),
        S_OK);
    ComPtr<IMunderTool> tool;
    ASSERT_EQ(proxy->QueryInterface(IID_IMunderTool, reinterpret_cast<void**>(tool.ReleaseAndGetAddressOf())), S_OK);
    auto doc = tellmar::com::Make<tellmar::test::FakeMunderDoc>();
    doc->selection = "Home";
    // The tool may free this string and put another in its place, so it is held as a raw BSTR that
    // no wrapper will free too. Here "wap:1.1|openwave:3.1" goes in and "wap:1.1|*" comes out.
    BSTR platform = Bstr("wap:1.1|openwave:3.1").Detach();
    Bstr markup;
    EXPECT_EQ(tool->GetMarkup(&platform, doc.Get(), markup.Out()), S_OK);
    EXPECT_EQ(markup.Str(), "<a href=\"#\">Home</a>");
    EXPECT_EQ(std::string(tellmar::com::BstrView(platform)), "wap:1.1|*");
    SysFreeString(platform);  // one allocator for the program and the module
  }
}

TEST_F(ToolsModule, MakesTheDemonstrationToolByProgId) {
  auto tool = CreateByProgId<IMunderTool>("MunderTools.EightBall.1");
  ASSERT_TRUE(tool);
  Bstr name;
  EXPECT_EQ(tool->get_DisplayName(name.Out()), S_OK);
  EXPECT_EQ(name.Str(), "8 Ball");
  Bstr before;
  // This tool answers without a platform or a document, so both may be null.
  EXPECT_EQ(tool->GetMarkup(nullptr, nullptr, before.Out()), S_OK);
  // No window system in this process: the dialog cannot be shown and nothing changes.
  VARIANT_BOOL detach = VARIANT_FALSE;
  EXPECT_EQ(tool->ActivateTool(nullptr, &detach), E_FAIL);
  Bstr after;
  EXPECT_EQ(tool->GetMarkup(nullptr, nullptr, after.Out()), S_OK);
  // Compared with the earlier text, not a fixed one, so the test does not depend on which answer
  // the tool holds.
  EXPECT_EQ(after.Str(), before.Str());
  ComPtr<IEightBall> ball;
  EXPECT_EQ(tool->QueryInterface(IID_IEightBall, reinterpret_cast<void**>(ball.ReleaseAndGetAddressOf())), S_OK);
}

TEST_F(ToolsModule, UnregistrationRemovesItsKeys) {
  // SetUp has registered the module, so the keys checked below existed before this call.
  ASSERT_EQ(Regsvr({"-u", "-s", module_}), 0);
  tellmar::RegistryReset();
  for (const char* key :
       {"CLSID\\{2416D304-41B0-4D49-AF2C-29AFF906C6BF}", "CLSID\\{66DFE463-701E-43A0-962A-65CE8B5BFF29}",
        "MunderTools.SimpleToolProxy.1", "MunderTools.EightBall", "TypeLib\\{6CC76A44-AC77-4995-B51E-3DD174731394}",
        "Interface\\{24CA3DFF-973A-4BD6-AA52-7DA5CC28704A}"}) {
    EXPECT_EQ(Read(key), "<none>") << key;
  }
  CLSID clsid{};
  // The versioned ProgID is checked through the lookup itself, which must fail as it does for a
  // name that was never registered.
  EXPECT_EQ(CLSIDFromProgID("MunderTools.EightBall.1", &clsid), CO_E_CLASSSTRING);
}

}  // namespace
