// The generic tool through IMunderTool: set-up, mark-up per platform, the selection, insertion
// points and activation by dialog and by script.
#include "mundertools/SimpleToolProxy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "FakeMunderDoc.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Dispatch.h"

namespace {

using tellmar::com::Bstr;
using tellmar::com::ComPtr;
using tellmar::com::Variant;
using tellmar::mundertools::CSimpleToolProxy;
using tellmar::mundertools::kNoMoreInsertionPoints;
using tellmar::test::FakeMunderDoc;

const std::string kTools = TELLMAR_FIXTURES_DIR "/tools.xml";
constexpr GUID kLinkTool = tellmar::com::GuidLiteral("{11111111-AAAA-4BBB-8CCC-000000000001}");
constexpr GUID kDialogTool = tellmar::com::GuidLiteral("{11111111-AAAA-4BBB-8CCC-000000000003}");
constexpr GUID kPlainTool = tellmar::com::GuidLiteral("{11111111-AAAA-4BBB-8CCC-000000000005}");

class SimpleToolProxy : public ::testing::Test {
 protected:
  void SetUp() override { doc_ = tellmar::com::Make<FakeMunderDoc>(); }

  ComPtr<CSimpleToolProxy> Tool(const GUID& guid, const std::string& file = kTools) {
    auto tool = tellmar::com::Make<CSimpleToolProxy>();
    EXPECT_EQ(tool->SetToolInfo(guid, Bstr(file).Get()), S_OK);
    tool->SetScriptLimits({std::chrono::seconds(20), std::size_t{16} << 20});
    return tool;
  }

  // GetFinalMarkup for `platform`: the result, the mark-up and the platform as the tool left it.
  struct Answer {
    HRESULT hr;
    std::string markup;
    std::string platform;
  };
  Answer Markup(IMunderTool* tool, const std::string& platform, IMunderDoc* doc) {
    BSTR id = Bstr(platform).Detach();  // the caller's string, which the tool may replace
    Bstr markup;
    HRESULT hr = tool->GetFinalMarkup(&id, doc, markup.Out());
    Bstr after;
    after.Attach(id);
    return {hr, markup.IsNull() ? "<null>" : markup.Str(), after.Str()};
  }

  std::pair<HRESULT, VARIANT_BOOL> Activate(IMunderTool* tool) {
    VARIANT_BOOL detach = VARIANT_FALSE;
    HRESULT hr = tool->ActivateTool(doc_.Get(), &detach);
    return {hr, detach};
  }

  ComPtr<FakeMunderDoc> doc_;
};

TEST_F(SimpleToolProxy, WithoutAToolItHasNothingToOffer) {
  auto tool = tellmar::com::Make<CSimpleToolProxy>();
  EXPECT_EQ(tool->SetToolInfo(kLinkTool, Bstr(TELLMAR_FIXTURES_DIR "/missing.xml").Get()), E_FAIL);
  EXPECT_EQ(tool->SetToolInfo(tellmar::com::GuidLiteral("{11111111-AAAA-4BBB-8CCC-00000000FFFF}"), Bstr(kTools).Get()),
            E_FAIL);
  EXPECT_EQ(Markup(tool.Get(), "wap:1.1|*", doc_.Get()).hr, E_INVALIDARG);
  EXPECT_EQ(tool->IsPlatformSupported(Bstr("wap:1.1|*").Get()), S_FALSE);
  Bstr expression;
  MunderToolInsertHow how = insertInvalid;
  EXPECT_EQ(tool->GetInsertionExpression(Bstr("wap:1.1|*").Get(), 0, nullptr, expression.Out(), &how),
            kNoMoreInsertionPoints);
}

TEST_F(SimpleToolProxy, FamilyMarkupServesThePageAndNamesTheFamily) {
  auto tool = Tool(kLinkTool);
  EXPECT_EQ(tool->IsPlatformSupported(Bstr("wap:1.1|openwave:3.1").Get()), S_OK);
  EXPECT_EQ(tool->IsPlatformSupported(Bstr("~alldevices:1.0").Get()), S_OK);
  EXPECT_EQ(tool->IsPlatformSupported(Bstr("html:4.0|x").Get()), S_FALSE);

  Answer page = Markup(tool.Get(), "wap:1.1|openwave:3.1", doc_.Get());
  EXPECT_EQ(page.hr, S_OK);
  EXPECT_EQ(page.markup, "<a href=\"#\">Link</a>");
  EXPECT_EQ(page.platform, "wap:1.1|*");
  EXPECT_EQ(Markup(tool.Get(), "html:4.0|x", doc_.Get()).hr, E_INVALIDARG);

  // The caller passes the id it got back; the page's own id finds no insertion point.
  Bstr expression;
  MunderToolInsertHow how = insertInvalid;
  EXPECT_EQ(tool->GetInsertionExpression(Bstr("wap:1.1|*").Get(), 0, nullptr, expression.Out(), &how), S_OK);
  EXPECT_EQ(expression.Str(), "//p");
  EXPECT_EQ(how, insertAfterEnd);
  EXPECT_EQ(tool->GetInsertionExpression(Bstr("wap:1.1|openwave:3.1").Get(), 0, nullptr, expression.Out(), &how),
            kNoMoreInsertionPoints);
  EXPECT_EQ(tool->GetInsertionExpression(Bstr("wap:1.1|*").Get(), 0, nullptr, nullptr, &how), E_INVALIDARG);
  EXPECT_EQ(tool->GetInsertionExpression(Bstr("wap:1.1|*").Get(), 0, nullptr, expression.Out(), nullptr), E_INVALIDARG);
}

TEST_F(SimpleToolProxy, ValidSelectionFillsThePlaceholderAndStays) {
  auto tool = Tool(kLinkTool);
  doc_->selection = "Home";
  EXPECT_EQ(Markup(tool.Get(), "wap:1.1|openwave:3.1", doc_.Get()).markup, "<a href=\"#\">Home</a>");
  // The loaded definition keeps the substitution: no selection later, the same text.
  doc_->selection.reset();
  EXPECT_EQ(Markup(tool.Get(), "wap:1.1|openwave:3.1", doc_.Get()).markup, "<a href=\"#\">Home</a>");

  // A selection that breaks the rule or is not well-formed leaves the placeholder alone.
  auto fresh = Tool(kLinkTool);
  for (const char* selection : {"<a href=\"x\">in</a>", "a < b", ""}) {
    doc_->selection = selection;
    EXPECT_EQ(Markup(fresh.Get(), "wap:1.1|openwave:3.1", doc_.Get()).markup, "<a href=\"#\">Link</a>") << selection;
  }
}

TEST_F(SimpleToolProxy, ActivationWithoutDialogOrScriptGoesOnWithTheFileMarkup) {
  auto tool = Tool(kPlainTool);
  EXPECT_EQ(Activate(tool.Get()), std::make_pair(S_OK, VARIANT_TRUE));
  EXPECT_EQ(Markup(tool.Get(), "~alldevices:1.0", doc_.Get()).markup, "<p>plain</p>");
}

TEST_F(SimpleToolProxy, DialogResultReplacesTheFamilyMarkup) {
  auto tool = Tool(kDialogTool);
  std::string platformSeen;
  doc_->dialog = [&](const std::string&, VARIANT* argument, VARIANT* returned) {
    // The page reaches the document by name through its argument.
    ASSERT_EQ(argument->vt, VT_DISPATCH);
    Variant platform;
    ASSERT_EQ(tellmar::com::GetProperty(argument->pdispVal, "PlatformID", platform.Ptr()), S_OK);
    platformSeen = platform.ToString().value_or("");
    *returned = Variant("<b>picked</b>").Detach();
  };
  EXPECT_EQ(Activate(tool.Get()), std::make_pair(S_OK, VARIANT_TRUE));
  EXPECT_EQ(doc_->lastDialogUrl, "dialogs/pick.html");  // passed on as written
  EXPECT_EQ(platformSeen, "wap:1.1|openwave:3.1");
  EXPECT_EQ(Markup(tool.Get(), "wap:1.1|openwave:3.1", doc_.Get()).markup, "<b>picked</b>");
  EXPECT_EQ(Markup(tool.Get(), "~alldevices:1.0", doc_.Get()).markup, "common");
}

TEST_F(SimpleToolProxy, DialogWithoutATextResultEndsTheInsertion) {
  const std::function<void(VARIANT*)> answers[] = {
      [](VARIANT*) {},                                      // closed without a value
      [](VARIANT* r) { *r = Variant("").Detach(); },        // an empty text
      [](VARIANT* r) { *r = Variant(LONG{42}).Detach(); },  // not a text
  };
  for (const auto& answer : answers) {
    auto tool = Tool(kDialogTool);
    doc_->dialog = [&](const std::string&, VARIANT*, VARIANT* returned) { answer(returned); };
    EXPECT_EQ(Activate(tool.Get()), std::make_pair(S_FALSE, VARIANT_TRUE));
    EXPECT_EQ(Markup(tool.Get(), "wap:1.1|openwave:3.1", doc_.Get()).markup, "family");
  }
}

class SimpleToolProxyScript : public SimpleToolProxy {
 protected:
  // A script tool over `script` (the file's bytes), with the family and common MARKUPs.
  ComPtr<CSimpleToolProxy> ScriptTool(std::string_view script) {
    const std::string definition =
        dir_.Write("tools/script.xml",
                   "<TOOLDEF><TOOL GUID=\"{11111111-AAAA-4BBB-8CCC-000000000001}\" SCRIPT=\"scripts\\tool.js\">"
                   "<MARKUP PLATFORM=\"wap:1.1|*\">family</MARKUP><MARKUP PLATFORM=\"~alldevices:1.0\">common"
                   "<INSERT id=\"0\" InsertWhere=\"//card\"/></MARKUP></TOOL></TOOLDEF>");
    dir_.Write("tools/scripts/tool.js", script);
    return Tool(kLinkTool, definition);
  }
  tellmar::testing::TempDir dir_{"script-tool"};
};

TEST_F(SimpleToolProxyScript, ScriptResultGoesIntoTheCommonFormOnly) {
  // The script reads the page through MunderDoc, by name.
  doc_->selection = "sel";
  auto tool = ScriptTool(
      "function ActivateTool() {\n"
      "  return '<p>' + MunderDoc.SelectedText + '|' + MunderDoc.PlatformID + '|' +\n"
      "         MunderDoc.GetMarkup('x').length + '</p>';\n"
      "}\n");
  EXPECT_EQ(Activate(tool.Get()), std::make_pair(S_OK, VARIANT_TRUE));
  const std::string expected = "<p>sel|wap:1.1|openwave:3.1|" + std::to_string(doc_->markup.size()) + "</p>";
  EXPECT_EQ(Markup(tool.Get(), "~alldevices:1.0", doc_.Get()).markup, expected);
  // No family step for scripts: the page's platform still gets the file's family text.
  EXPECT_EQ(Markup(tool.Get(), "wap:1.1|openwave:3.1", doc_.Get()).markup, "family");
  // The result replaced the MARKUP's content, its insertion point too.
  Bstr expression;
  MunderToolInsertHow how = insertInvalid;
  EXPECT_EQ(tool->GetInsertionExpression(Bstr("~alldevices:1.0").Get(), 0, nullptr, expression.Out(), &how),
            kNoMoreInsertionPoints);
}

TEST_F(SimpleToolProxyScript, ScriptsThatGiveNoTextEndTheInsertion) {
  const char* scripts[] = {
      "function ActivateTool() { }",                  // no result
      "function ActivateTool() { return ''; }",       // an empty text
      "function ActivateTool() { return 7; }",        // not a text
      "function ActivateTool() { return x.y; }",      // a run-time error
      "function ActivateTool() { return 'a' ",        // a syntax error
      "function Other() { return 'a'; }",             // no ActivateTool
      "var ActivateTool = 'not a function';",         // nothing to call
      "function ActivateTool() { while (true) {} }",  // runs away: stopped at its limit
      "function ActivateTool() { new ActiveXObject('Scripting.FileSystemObject'); return 'a'; }",
  };
  for (const char* script : scripts) {
    auto tool = ScriptTool(script);
    tool->SetScriptLimits({std::chrono::milliseconds(300), std::size_t{16} << 20});  // for the runaway
    EXPECT_EQ(Activate(tool.Get()), std::make_pair(S_FALSE, VARIANT_TRUE)) << script;
    EXPECT_EQ(Markup(tool.Get(), "~alldevices:1.0", doc_.Get()).markup, "common") << script;
  }
}

TEST_F(SimpleToolProxyScript, TimeInCallsToThePageCountsButTimeInItsDialogDoesNot) {
  // A page that takes a while to answer once kept a looping script going for minutes.
  doc_->platformTime = std::chrono::milliseconds(1);
  auto looping = ScriptTool("function ActivateTool() { for (;;) MunderDoc.PlatformID; }");
  looping->SetScriptLimits({std::chrono::milliseconds(200), std::size_t{16} << 20});
  EXPECT_EQ(Activate(looping.Get()), std::make_pair(S_FALSE, VARIANT_TRUE));

  // The user may take longer over the page's dialog than the script may run.
  doc_->dialog = [](const std::string&, VARIANT*, VARIANT*) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  };
  auto asking = ScriptTool("function ActivateTool() { MunderDoc.ShowHtmlDialog('pick.html', 1); return 'asked'; }");
  asking->SetScriptLimits({std::chrono::milliseconds(200), std::size_t{16} << 20});
  EXPECT_EQ(Activate(asking.Get()), std::make_pair(S_OK, VARIANT_TRUE));
  EXPECT_EQ(doc_->dialogs, 1);
  EXPECT_EQ(Markup(asking.Get(), "~alldevices:1.0", doc_.Get()).markup, "asked");
}

// A script once kept the user answering the error box of a missing page for minutes. The
// time of a dialog whose page did not load counts, and closing a dialog's window stops its
// script; either way the run ends with a message, and the page's dialog gives the script no
// value of its own.
TEST_F(SimpleToolProxyScript, NoScriptKeepsTheUserInItsDialogs) {
  tellmar::testing::ScopedEnvironment environment;
  environment.Set("TELLMAR_TRACE", "1");
  struct Case {
    const char* script;
    HRESULT dialogEnds;
    bool once;          // the first dialog ends it
    const char* trace;  // a part of the run's message, or the mark-up it gave
  };
  const Case cases[] = {
      {"function ActivateTool() { for (;;) MunderDoc.ShowHtmlDialog('missing.html'); }", kDialogPageNotLoaded, false,
       "ran past its time limit"},
      {"function ActivateTool() { for (;;) { try { MunderDoc.ShowHtmlDialog('pick.html'); } catch (e) {} } }",
       kDialogClosedByUser, true, "its dialog was closed"},
      {"function ActivateTool() { var v = MunderDoc.ShowHtmlDialog('missing.html'); return typeof v; }",
       kDialogPageNotLoaded, true, nullptr},
  };
  for (const Case& c : cases) {
    doc_ = tellmar::com::Make<FakeMunderDoc>();
    doc_->dialogEnds = c.dialogEnds;
    doc_->dialog = [](const std::string&, VARIANT*, VARIANT*) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));  // the user answers it
    };
    auto tool = ScriptTool(c.script);
    tool->SetScriptLimits({std::chrono::milliseconds(300), std::size_t{16} << 20});
    ::testing::internal::CaptureStderr();
    const auto activated = Activate(tool.Get());
    const std::string trace = ::testing::internal::GetCapturedStderr();
    if (c.trace) {
      EXPECT_EQ(activated, std::make_pair(S_FALSE, VARIANT_TRUE)) << c.script;
      EXPECT_NE(trace.find(c.trace), std::string::npos) << c.script << ": " << trace;
    } else {
      EXPECT_EQ(activated, std::make_pair(S_OK, VARIANT_TRUE)) << c.script << ": " << trace;
      EXPECT_EQ(Markup(tool.Get(), "~alldevices:1.0", doc_.Get()).markup, "undefined") << c.script;
    }
    if (c.once) {
      EXPECT_EQ(doc_->dialogs, 1) << c.script;
    } else {
      EXPECT_GT(doc_->dialogs, 1) << c.script;
    }
  }
}

TEST_F(SimpleToolProxyScript, MissingScriptFileEndsTheInsertion) {
  auto tool = ScriptTool("function ActivateTool() { return 'a'; }");
  std::filesystem::remove(dir_ / "tools/scripts/tool.js");
  EXPECT_EQ(Activate(tool.Get()), std::make_pair(S_FALSE, VARIANT_TRUE));
  Variant result;
  EXPECT_EQ(tool->RunScript(dir_ / "tools/scripts/tool.js", result.Ptr()), E_INVALIDARG);
}

TEST_F(SimpleToolProxy, NamesAndUnsupportedMembers) {
  auto tool = Tool(kLinkTool);
  Bstr name;
  EXPECT_EQ(tool->get_DisplayName(name.Out()), S_OK);
  EXPECT_EQ(name.Str(), "SimpleToolProxy");
  EXPECT_EQ(tool->get_DisplayName(nullptr), E_POINTER);
  EXPECT_EQ(tool->get_ToolTip(name.Out()), E_NOTIMPL);
  EXPECT_EQ(tool->get_BitmapFile(name.Out()), E_NOTIMPL);
  EXPECT_EQ(tool->ShowPropertyDialog(doc_.Get()), E_NOTIMPL);
  VARIANT_BOOL detach = VARIANT_FALSE;
  EXPECT_EQ(tool->ActivateTool(doc_.Get(), nullptr), E_POINTER);
  EXPECT_EQ(tool->ActivateTool(doc_.Get(), &detach), S_OK);
}

}  // namespace
