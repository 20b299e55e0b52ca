// The page's IMunderDoc object over a fake page document: its operations, calls by name, its dialogs and a closed page.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/Variant.h"
#include "model/catalogue/TransformerMap.h"
#include "model/page/XMunderDoc.h"
#include "model/support/XmlDocument.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/RegistryHives.h"
#include "registry/ScopedKey.h"

namespace {

using tellmar::RegistryReset;
using tellmar::com::Bstr;
using tellmar::com::ComPtr;
using tellmar::com::Variant;

constexpr char kCaret[] = "<?ZORVEKTELLMAR_CARET ?>";
constexpr char kStart[] = "<?ZORVEKTELLMAR_START ?>";
constexpr char kEnd[] = "<?ZORVEKTELLMAR_END ?>";

// A page document as the tools' object reads it.
class FakeDocHost : public IMunderDocHost {
 public:
  const std::string& GetToolMarkup() override { return markup; }
  CXmlDocument& GetToolDom() override { return dom; }
  std::string GetToolTitle() override { return title; }
  std::string GetToolFileName() override { return fileName; }
  std::string GetToolDeviceNodeName() override { return deviceNodeName; }
  std::string GetToolPlatformId() override { return platformId; }
  std::string GetToolPageFolder() override { return pageFolder; }
  CXslTransform* FindToolPublisher(const std::string& id) override {
    CTransformerInfo* info = publishers != nullptr ? publishers->Find(id) : nullptr;
    return info != nullptr ? &info->GetTransform() : nullptr;
  }

  std::string markup;
  CXmlDocument dom;
  std::string title = "Deck/index.wml";
  std::string fileName = "/projects/Deck/Nokia/index.wml";
  std::string deviceNodeName = "Nokia.wap";
  std::string platformId = "wap:1.1|nokia:1.0";
  std::string pageFolder = "/projects/Deck/Nokia/";
  CTransformerMap* publishers = nullptr;
};

// The fixture's install folder with its publishers, fake shell services, and
// a page document with its object, detached at the end of the test.
class ToolDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.Set("TELLMAR_INSTALL_DIR", kInstall);
    environment_.Set("TELLMAR_CONFIG_DIR", config_.Str());
    shell_.app.installPath = kInstall;
    RegistryReset();
    ScopedKey key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Transformers\\Publishers", 0, KEY_READ, key.out()),
              ERROR_SUCCESS);
    ASSERT_TRUE(publishers_.Load(key.get(), CTransformSetup{}));
    ASSERT_EQ(publishers_.Count(), 2);
    host_.publishers = &publishers_;
    ASSERT_EQ(host_.dom.LoadXml("<?xml version=\"1.0\"?><wml><card id=\"c1\"><p>Hi</p></card></wml>", FALSE), S_OK);
    face_.reset(XMunderDoc::Create(host_));
    ASSERT_NE(face_, nullptr);
  }

  void TearDown() override {
    face_.reset();
    RegistryReset();
  }

  IMunderDoc* doc() { return face_.get(); }

  // Calls a property get and returns its result with the text (none for NULL).
  static std::pair<HRESULT, std::optional<std::string>> Read(HRESULT (IMunderDoc::*get)(BSTR*), IMunderDoc* doc) {
    Bstr value;
    const HRESULT hr = (doc->*get)(value.Out());
    return {hr, value.IsNull() ? std::nullopt : std::optional<std::string>(value.Str())};
  }

  ComPtr<IDispatch> Script() {
    ComPtr<IDispatch> script;
    EXPECT_EQ(doc()->QueryInterface(IID_PPV_ARGS(script.ReleaseAndGetAddressOf())), S_OK);
    return script;
  }

  static inline const std::string kInstall = std::string(TELLMAR_FIXTURES_DIR) + "/tools/install";
  tellmar::testing::TempDir config_{"tooldoc"};
  tellmar::testing::ScopedEnvironment environment_;
  FakeShell shell_;
  CTransformerMap publishers_;
  FakeDocHost host_;
  XMunderDocPtr face_;
};

std::optional<std::string> Markup(IMunderDoc* doc, const char* platform, HRESULT* result = nullptr) {
  Bstr id = platform ? Bstr(platform) : Bstr();
  Bstr markup;
  const HRESULT hr = doc->GetMarkup(id.Get(), markup.Out());
  if (result) *result = hr;
  return markup.IsNull() ? std::nullopt : std::optional<std::string>(markup.Str());
}

TEST_F(ToolDocTest, GetMarkupRunsThePublisherOfThePlatformOrItsFamily) {
  const std::string published =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<published page=\"/projects/Deck/Nokia/\"><wml><card "
      "id=\"c1\"><p>Hi</p></card></wml>"
      "</published>\n";
  HRESULT hr = E_FAIL;
  EXPECT_EQ(Markup(doc(), "wap:1.1", &hr), published);
  EXPECT_EQ(hr, S_OK);
  // Only the family has a publisher.
  EXPECT_EQ(Markup(doc(), "wap:1.1|nokia:1.0", &hr), published);
  EXPECT_EQ(hr, S_OK);

  // No publisher, even after dropping the '|' parts, and a failing transform:
  // S_OK with no mark-up.
  for (const char* platform :
       {"nokia:1.0", "other:2.0|wap:1.1", "", static_cast<const char*>(nullptr), "broken:1.0", "broken:1.0|x:1"}) {
    hr = E_FAIL;
    EXPECT_EQ(Markup(doc(), platform, &hr), std::nullopt) << (platform ? platform : "NULL");
    EXPECT_EQ(hr, S_OK) << (platform ? platform : "NULL");
  }
  EXPECT_EQ(doc()->GetMarkup(Bstr("wap:1.1").Get(), nullptr), E_POINTER);
}

TEST_F(ToolDocTest, GetMarkupOfAPageThatDoesNotParseGivesNone) {
  EXPECT_EQ(host_.dom.LoadXml("<wml><card>", FALSE), S_FALSE);
  HRESULT hr = E_FAIL;
  EXPECT_EQ(Markup(doc(), "wap:1.1", &hr), std::nullopt);
  EXPECT_EQ(hr, S_OK);
}

TEST_F(ToolDocTest, SelectedTextFollowsTheMarkers) {
  struct Case {
    std::string markup;
    HRESULT result;
    std::optional<std::string> text;
  };
  const std::string scriptMarker = "<!--ZORVEKSCRIPTSTART<% x %>ZORVEKSCRIPTEND-->";
  const std::vector<Case> cases = {
      {"<p>a" + std::string(kCaret) + "b</p>", S_OK, std::nullopt},
      // A caret wins over a selection in the same text.
      {std::string(kStart) + "<p>a" + kCaret + "</p>" + kEnd, S_OK, std::nullopt},
      {"<p>" + std::string(kStart) + "a<b>x</b>" + scriptMarker + kEnd + "</p>", S_OK, "a<b>x</b>" + scriptMarker},
      {"<p>" + std::string(kStart) + kEnd + "</p>", S_OK, ""},
      {"<p>" + std::string(kStart) + "a</p>", S_FALSE, std::nullopt},
      {"<p>a" + std::string(kEnd) + "</p>", S_FALSE, std::nullopt},
      {"<p>a</p>", S_FALSE, std::nullopt},
      {"", S_FALSE, std::nullopt},
      // An end ahead of the start is no selection.
      {"<p>" + std::string(kEnd) + "a" + kStart + "</p>", S_FALSE, std::nullopt},
      // The first start and the first end count.
      {std::string(kStart) + "a" + kEnd + "b" + kStart + "c" + kEnd, S_OK, "a"},
  };
  for (const Case& c : cases) {
    host_.markup = c.markup;
    const auto [hr, text] = Read(&IMunderDoc::get_SelectedText, doc());
    EXPECT_EQ(hr, c.result) << c.markup;
    EXPECT_EQ(text, c.text) << c.markup;
  }
  EXPECT_EQ(doc()->get_SelectedText(nullptr), E_POINTER);
}

TEST_F(ToolDocTest, PropertiesAnswerForThePage) {
  host_.title = "Deck/index.wml *";
  shell_.app.projectName = "Deck";
  shell_.app.installPath = "/opt/tellmar";
  using Get = HRESULT (IMunderDoc::*)(BSTR*);
  const std::vector<std::pair<Get, std::string>> expected = {
      {&IMunderDoc::get_DocumentTitle, "Deck/index.wml *"},
      {&IMunderDoc::get_FileName, "/projects/Deck/Nokia/index.wml"},
      {&IMunderDoc::get_DeviceNodeName, "Nokia.wap"},
      {&IMunderDoc::get_ProjectName, "Deck"},
      {&IMunderDoc::get_PlatformID, "wap:1.1|nokia:1.0"},
      {&IMunderDoc::get_ProductInstallPath, "/opt/tellmar"},
  };
  for (const auto& [get, text] : expected) {
    EXPECT_EQ(Read(get, doc()), std::make_pair(S_OK, std::optional<std::string>(text))) << text;
    EXPECT_EQ((doc()->*get)(nullptr), E_POINTER) << text;
  }

  // No project open, and a page without a project entry: empty texts.
  shell_.app.projectName.clear();
  host_.fileName.clear();
  host_.deviceNodeName.clear();
  host_.platformId.clear();
  for (Get get : {&IMunderDoc::get_ProjectName, &IMunderDoc::get_FileName, &IMunderDoc::get_DeviceNodeName,
                  &IMunderDoc::get_PlatformID}) {
    EXPECT_EQ(Read(get, doc()), std::make_pair(S_OK, std::optional<std::string>("")));
  }
}

TEST_F(ToolDocTest, OneIdentityAndACountThatNeverFreesAnOpenPage) {
  ComPtr<IUnknown> unknown;
  ComPtr<IMunderDoc> munderDoc;
  ASSERT_EQ(doc()->QueryInterface(IID_PPV_ARGS(unknown.ReleaseAndGetAddressOf())), S_OK);
  ASSERT_EQ(doc()->QueryInterface(IID_PPV_ARGS(munderDoc.ReleaseAndGetAddressOf())), S_OK);
  EXPECT_EQ(static_cast<void*>(unknown.Get()), static_cast<void*>(munderDoc.Get()));
  EXPECT_EQ(static_cast<void*>(munderDoc.Get()), static_cast<void*>(doc()));

  // The dispatch face leads back to the same object.
  ComPtr<IDispatch> script = Script();
  ComPtr<IUnknown> fromScript;
  ASSERT_EQ(script->QueryInterface(IID_PPV_ARGS(fromScript.ReleaseAndGetAddressOf())), S_OK);
  EXPECT_EQ(fromScript.Get(), unknown.Get());

  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(doc()->QueryInterface(IID_IMunderTool, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(doc()->QueryInterface(IID_IMunderDoc, nullptr), E_POINTER);

  unknown.Reset();
  munderDoc.Reset();
  fromScript.Reset();
  script.Reset();
  // Tools are handed the object without a reference: releasing it anyway
  // takes the count to 0 and leaves it usable while the page is open.
  EXPECT_EQ(doc()->Release(), 0u);
  EXPECT_EQ(doc()->Release(), 0u);
  EXPECT_EQ(Read(&IMunderDoc::get_DocumentTitle, doc()),
            std::make_pair(S_OK, std::optional<std::string>("Deck/index.wml")));
  EXPECT_EQ(doc()->AddRef(), 0u);
  EXPECT_EQ(doc()->AddRef(), 1u);
}

TEST_F(ToolDocTest, ScriptsCallEveryOperationByNameWithoutRegardToCase) {
  host_.markup = "<p>" + std::string(kStart) + "Hi" + kEnd + "</p>";
  shell_.app.projectName = "Deck";
  shell_.app.installPath = "/opt/tellmar";
  ComPtr<IDispatch> script = Script();
  Variant value;

  const std::vector<std::pair<const char*, std::string>> properties = {
      {"DOCUMENTTITLE", "Deck/index.wml"},    {"selectedtext", "Hi"},  {"FileName", "/projects/Deck/Nokia/index.wml"},
      {"deviceNodeName", "Nokia.wap"},        {"projectname", "Deck"}, {"platformId", "wap:1.1|nokia:1.0"},
      {"productinstallpath", "/opt/tellmar"},
  };
  for (const auto& [name, text] : properties) {
    ASSERT_EQ(tellmar::com::GetProperty(script.Get(), name, value.Out()), S_OK) << name;
    EXPECT_EQ(value.ToString(), text) << name;
  }

  Variant platform[] = {Variant("wap:1.1|nokia:1.0")};
  ASSERT_EQ(tellmar::com::CallMethod(script.Get(), "getmarkup", platform, value.Out()), S_OK);
  EXPECT_NE(value.ToString().value_or("").find("<published page=\"/projects/Deck/Nokia/\">"), std::string::npos);
  Variant noPublisher[] = {Variant("nokia:1.0")};
  ASSERT_EQ(tellmar::com::CallMethod(script.Get(), "GetMarkup", noPublisher, value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), "");

  // Nothing selected is S_FALSE, which a call by name reports as success.
  host_.markup = "<p>Hi</p>";
  ASSERT_EQ(tellmar::com::GetProperty(script.Get(), "SelectedText", value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), "");

  shell_.htmlDialogs.pageReturns = "\"chosen\"";
  Variant dialogArgs[] = {Variant("file:///opt/tellmar/Tools/pick.htm"), Variant(LONG{3})};
  ASSERT_EQ(tellmar::com::CallMethod(script.Get(), "showhtmldialog", dialogArgs, value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), "chosen");
  ASSERT_EQ(shell_.htmlDialogs.calls.size(), 1u);
  EXPECT_EQ(shell_.htmlDialogs.calls[0].url, "file:///opt/tellmar/Tools/pick.htm");
  EXPECT_EQ(shell_.htmlDialogs.calls[0].argument, "3");

  EXPECT_EQ(tellmar::com::GetProperty(script.Get(), "Selection", value.Out()), DISP_E_UNKNOWNNAME);
}

TEST_F(ToolDocTest, HtmlDialogsTakeAndGiveValuesAsJson) {
  FakeHtmlDialogRunner& dialogs = shell_.htmlDialogs;
  Bstr url("file:///opt/tellmar/Tools/pick.htm");

  Variant argument("say \"hi\"\n");
  Variant returned(LONG{7});
  dialogs.pageReturns = "{\"size\": [1, 2]}";
  ASSERT_EQ(doc()->ShowHtmlDialog(url.Get(), argument.Ptr(), returned.Ptr()), S_OK);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].url, "file:///opt/tellmar/Tools/pick.htm");
  EXPECT_EQ(dialogs.calls[0].argument, "\"say \\\"hi\\\"\\n\"");
  // A structure comes back as its text, for the tool's script to read.
  EXPECT_EQ(returned.Type(), VT_BSTR);
  EXPECT_EQ(returned.ToString(), "{\"size\": [1, 2]}");

  // No argument, or an empty one: dialogArguments stays unset. A page that
  // puts nothing leaves the return value as it was; a cancelled dialog is
  // still S_OK.
  dialogs.pageReturns.reset();
  dialogs.result.button = IDCANCEL;
  Variant empty;
  for (VARIANT* arg : {static_cast<VARIANT*>(nullptr), empty.Ptr()}) {
    returned = Variant(LONG{7});
    ASSERT_EQ(doc()->ShowHtmlDialog(url.Get(), arg, returned.Ptr()), S_OK);
    EXPECT_EQ(dialogs.calls.back().argument, std::nullopt);
    EXPECT_EQ(returned.ToInt(), 7);
  }

  // Without a return value the page's value is dropped.
  dialogs.pageReturns = "true";
  dialogs.result.button = IDOK;
  ASSERT_EQ(doc()->ShowHtmlDialog(url.Get(), argument.Ptr(), nullptr), S_OK);
  EXPECT_EQ(dialogs.calls.size(), 4u);

  // Text that is no JSON leaves the return value alone.
  dialogs.pageReturns = "{broken";
  returned = Variant(LONG{7});
  ASSERT_EQ(doc()->ShowHtmlDialog(url.Get(), nullptr, returned.Ptr()), S_OK);
  EXPECT_EQ(returned.ToInt(), 7);
}

// A tool's script is told whose time the dialog took: a page that did not load leaves the
// user nothing of the tool's to answer, and closing the window asks to stop the script. The
// value the page put is handed back all the same.
TEST_F(ToolDocTest, HowTheDialogWentIsItsResult) {
  FakeHtmlDialogRunner& dialogs = shell_.htmlDialogs;
  dialogs.pageReturns = "\"picked\"";
  const struct {
    HtmlDialogEnd end;
    HRESULT hr;
  } cases[] = {
      {{IDOK, true, false}, S_OK},
      {{IDCANCEL, true, false}, S_OK},
      {{IDCANCEL, false, false}, kDialogPageNotLoaded},
      {{IDCANCEL, true, true}, kDialogClosedByUser},
      {{IDCANCEL, false, true}, kDialogClosedByUser},
  };
  for (const auto& c : cases) {
    dialogs.result = c.end;
    Variant returned;
    EXPECT_EQ(doc()->ShowHtmlDialog(Bstr("pick.htm").Get(), nullptr, returned.Ptr()), c.hr);
    EXPECT_EQ(returned.ToString(), "picked");
  }
}

TEST_F(ToolDocTest, NoHtmlDialogServiceIsAFailure) {
  ShellServices none = GetShellServices();
  none.htmlDialogs = nullptr;
  ScopedShellServices installed(none);
  Variant returned;
  EXPECT_EQ(doc()->ShowHtmlDialog(Bstr("x.htm").Get(), nullptr, returned.Ptr()), E_FAIL);
}

// Every operation of a detached object fails with E_FAIL and NULL output.
void ExpectClosed(IMunderDoc* doc) {
  for (auto get : {&IMunderDoc::get_DocumentTitle, &IMunderDoc::get_SelectedText, &IMunderDoc::get_FileName,
                   &IMunderDoc::get_DeviceNodeName, &IMunderDoc::get_ProjectName, &IMunderDoc::get_PlatformID,
                   &IMunderDoc::get_ProductInstallPath}) {
    Bstr stale("stale");  // an out slot is overwritten, never freed
    BSTR text = stale.Get();
    EXPECT_EQ((doc->*get)(&text), E_FAIL);
    EXPECT_EQ(text, nullptr);
  }
  HRESULT hr = S_OK;
  EXPECT_EQ(Markup(doc, "wap:1.1", &hr), std::nullopt);
  EXPECT_EQ(hr, E_FAIL);
  Variant returned;
  EXPECT_EQ(doc->ShowHtmlDialog(Bstr("x.htm").Get(), nullptr, returned.Ptr()), E_FAIL);
}

TEST_F(ToolDocTest, AToolThatKeepsTheObjectAfterThePageClosedGetsFailures) {
  ComPtr<IMunderDoc> kept(doc());
  ComPtr<IDispatch> script = Script();
  face_.reset();  // the page closes
  EXPECT_FALSE(static_cast<XMunderDoc*>(kept.Get())->IsAttached());
  ExpectClosed(kept.Get());
  EXPECT_TRUE(shell_.htmlDialogs.calls.empty());

  // Scripts see the failure too.
  Variant value;
  EXPECT_EQ(tellmar::com::GetProperty(script.Get(), "DocumentTitle", value.Out()), E_FAIL);
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(kept->QueryInterface(IID_PPV_ARGS(unknown.ReleaseAndGetAddressOf())), S_OK);
  // The last release frees the object (the sanitizer build checks the rest).
}

// A dialog runner that closes the page while its dialog is up.
class ClosingDialogRunner : public IHtmlDialogRunner {
 public:
  HtmlDialogEnd RunHtmlDialog(const std::string&, const std::string*, std::string* returnValue) override {
    closePage();
    if (returnValue) *returnValue = "\"late\"";
    return {IDOK, true, false};
  }
  std::function<void()> closePage;
};

TEST_F(ToolDocTest, APageClosedWhileItsDialogRunsLeavesTheCallWhole) {
  ClosingDialogRunner runner;
  runner.closePage = [this] { face_.reset(); };
  ShellServices services = GetShellServices();
  services.htmlDialogs = &runner;
  ScopedShellServices installed(services);

  // The tool holds no reference of its own, as tools are handed the object.
  IMunderDoc* handed = doc();
  Variant returned;
  EXPECT_EQ(handed->ShowHtmlDialog(Bstr("x.htm").Get(), nullptr, returned.Ptr()), S_OK);
  EXPECT_EQ(returned.ToString(), "late");
  EXPECT_EQ(face_, nullptr);
}

}  // namespace
