// Tool scripts: what they return, how they fail, the limits they run in and what they can reach.
#include "mundertools/ScriptHost.h"

#include <gtest/gtest.h>

#include "com/Variant.h"
#include "mundertools/EightBall.h"
#include "mundertools/MunderToolsLibrary.h"
#include "mundertools/ScriptText.h"

namespace {

using tellmar::com::Variant;
using tellmar::mundertools::RunScriptFunction;
using tellmar::mundertools::ScriptItem;
using tellmar::mundertools::ScriptLimits;
using tellmar::mundertools::ScriptTextFromBytes;

// Room enough for a script that ends however loaded the machine is; a short time for the
// ones that are meant to be stopped.
const ScriptLimits kRoomy{std::chrono::seconds(20), std::size_t{8} << 20};
const ScriptLimits kShort{std::chrono::milliseconds(200), std::size_t{64} << 20};

struct ScriptRun {
  HRESULT hr;
  Variant value;
  std::string error;
};

ScriptRun RunActivate(std::string_view source, std::span<const ScriptItem> items = {},
                      const ScriptLimits& limits = kRoomy) {
  ScriptRun run;
  run.hr = RunScriptFunction(source, items, "ActivateTool", run.value.Ptr(), &run.error, limits);
  return run;
}

TEST(ScriptHost, ReturnsTheFunctionsValueAsAVariant) {
  struct Case {
    const char* body;
    VARTYPE vt;
    const char* text;  // the value as text, for the types that have one
  };
  const Case cases[] = {
      {"return 'card';", VT_BSTR, "card"},
      {"return '\\u00e9\\uD83D\\uDE00';", VT_BSTR, "\xC3\xA9\xF0\x9F\x98\x80"},  // a pair becomes one character
      {"return '\xC3\xA9';", VT_BSTR, "\xC3\xA9"},
      {"return 42;", VT_I4, "42"},
      {"return 2.5;", VT_R8, "2.5"},
      {"return true;", VT_BOOL, nullptr},
      {"return null;", VT_NULL, nullptr},
      {"return {a: 1};", VT_NULL, nullptr},
      {"", VT_EMPTY, nullptr},
  };
  for (const Case& c : cases) {
    ScriptRun run = RunActivate(std::string("function ActivateTool() {") + c.body + "}");
    ASSERT_EQ(run.hr, S_OK) << c.body << ": " << run.error;
    EXPECT_EQ(run.value.Type(), c.vt) << c.body;
    if (c.text) {
      EXPECT_EQ(run.value.ToString(), std::optional<std::string>(c.text)) << c.body;
    }
  }
}

TEST(ScriptHost, FailuresSayWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"function ActivateTool( {", "SyntaxError"},
      {"function ActivateTool() { throw new Error('no card'); }", "no card"},
      {"throw 'at load';", "at load"},
      {"var ActivateTool = 3;", "TypeError"},
  };
  for (const auto& [source, why] : cases) {
    ScriptRun run = RunActivate(source);
    EXPECT_EQ(run.hr, E_FAIL) << source;
    EXPECT_NE(run.error.find(why), std::string::npos) << source << ": " << run.error;
  }
  EXPECT_EQ(RunActivate("function Other() { return 1; }").hr, DISP_E_MEMBERNOTFOUND);
}

bool SaysStopped(const ScriptRun& run) {
  return run.hr == E_FAIL && run.error.find("was stopped") != std::string::npos &&
         run.error.find("time limit") != std::string::npos;
}

TEST(ScriptHost, RunawayScriptsAreStopped) {
  const char* runaways[] = {
      "function ActivateTool() { while (true) {} }",
      // A catch cannot hold the stop off.
      "function ActivateTool() { for (;;) { try { while (true) {} } catch (e) {} } }",
      "function ActivateTool() { for (;;) { try { while (true) {} } finally { throw 'other'; } } }",
      "while (true) {}",  // already while loading
  };
  for (const char* source : runaways) {
    ScriptRun run = RunActivate(source, {}, kShort);
    EXPECT_TRUE(SaysStopped(run)) << source << ": " << run.error;
  }
}

// Scripts whose time goes into long built-ins and regular expressions rather than into many
// instructions: each once ran for minutes past its limit with the window frozen.
TEST(ScriptHost, ScriptsStopInsideLongBuiltIns) {
  const char* scripts[] = {
      // A regular expression that backtracks for ever, once.
      "function ActivateTool() { return /^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!'); }",
      // The same in a loop that catches what the matcher throws.
      "function ActivateTool() { for (;;) { try { /^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!'); }"
      " catch (e) {} } }",
      "function ActivateTool() { var a = []; for (var i = 0; i < 100000; ++i) a.push('x'); for (;;) a.join(','); }",
      "function ActivateTool() { var s = new Array(100001).join('ab,'); for (;;) s = s.split(',').join(','); }",
      // One call over an array two billion long, and a search that compares all it can.
      "function ActivateTool() { return Array.prototype.lastIndexOf.call({length: 2147483647}, 1); }",
      "function ActivateTool() { var s = new Array(1 << 20).join('a'); return (s + s).indexOf(s + 'b'); }",
      "function ActivateTool() { var a = []; for (var i = 0; i < 300000; ++i) a.push(i); for (;;) a.sort(); }",
      "function ActivateTool() { var s = new Array(1 << 22).join('a'); for (;;) { try { s.toUpperCase(); } catch (e) "
      "{} } }",
  };
  for (const char* source : scripts) {
    ScriptRun run = RunActivate(source, {}, kShort);
    EXPECT_TRUE(SaysStopped(run)) << source << ": " << run.error;
  }
}

// Scripts that once aborted the program or hung it for good: code of theirs that ran outside
// the time limit's reach (the entry point's getter, the conversion of what they threw to
// text, a finalizer). Each ends, past its time or with its error, and the program goes on.
TEST(ScriptHost, HostileScriptsEndWithAMessage) {
  struct Case {
    const char* source;
    const char* says;  // a part of the message; nullptr: stopped at the time limit
  };
  const Case cases[] = {
      {"Object.defineProperty(this, 'ActivateTool', {get: function () { throw new Error('from the getter'); }});",
       "from the getter"},
      {"Object.defineProperty(this, 'ActivateTool', {get: function () { for (;;) {} }});", nullptr},
      {"function ActivateTool() { throw {toString: function () { for (;;) {} }}; }", nullptr},
      {"function ActivateTool() { throw new Proxy({}, {get: function () { for (;;) {} }}); }", nullptr},
      {"function ActivateTool() { var e = new Error('x'); Object.defineProperty(e, 'message', {get: function () {"
       " for (;;) {} }}); throw e; }",
       nullptr},
      // Whatever the conversion throws in turn, the run still says it failed.
      {"function ActivateTool() { throw {toString: function () { throw this; }}; }", "no text"},
      // A finalizer run by the collector while the function runs, and one run as the heap goes.
      {"function ActivateTool() { Duktape.fin({}, function () { for (;;) {} }); return 'value'; }", nullptr},
      {"var kept = {}; Duktape.fin(kept, function () { for (;;) {} }); function ActivateTool() { return 'value'; }",
       nullptr},
  };
  for (const Case& c : cases) {
    // One that ends with its error has the room to end by itself (the time limit is not what
    // is tested there: under a sanitizer on a busy machine 200 ms was not always enough).
    ScriptRun run = RunActivate(c.source, {}, c.says ? kRoomy : kShort);
    if (c.says) {
      EXPECT_EQ(run.hr, E_FAIL) << c.source;
      EXPECT_NE(run.error.find(c.says), std::string::npos) << c.source << ": " << run.error;
    } else {
      EXPECT_TRUE(SaysStopped(run)) << c.source << ": " << run.error;
    }
    EXPECT_EQ(run.value.Type(), VT_EMPTY) << c.source;
  }
}

// Stands for the program's windows: counts what a run asks of them.
struct CountingWait final : tellmar::mundertools::ScriptWait {
  int pumps = 0;
  int done = 0;
  void Pump() override { ++pumps; }
  void Done() override { ++done; }
};

TEST(ScriptHost, ALongRunLetsTheProgramRepaintAndEndsItsWait) {
  CountingWait wait;
  tellmar::mundertools::SetScriptWait(&wait);
  // A run that pumped ends its wait once when it ends, however it ends; one that was over
  // before its first pump has none to end.
  int pumped = 0;
  auto run = [&](std::string_view source, const ScriptLimits& limits) {
    const int pumpsBefore = wait.pumps;
    ScriptRun result = RunActivate(source, {}, limits);
    if (wait.pumps > pumpsBefore) ++pumped;
    EXPECT_EQ(wait.done, pumped) << source;
    return result;
  };
  EXPECT_EQ(run("function ActivateTool() { return 'quick'; }", kRoomy).hr, S_OK);
  const int pumpedBefore = pumped;
  ScriptRun busy =
      run("function ActivateTool() { var end = Date.now() + 400; while (Date.now() < end) {} return 'done'; }", kRoomy);
  EXPECT_EQ(busy.value.ToString(), std::optional<std::string>("done")) << busy.error;
  EXPECT_EQ(pumped, pumpedBefore + 1);
  EXPECT_TRUE(SaysStopped(run("function ActivateTool() { for (;;) {} }", kShort)));
  tellmar::mundertools::SetScriptWait(nullptr);
}

TEST(ScriptHost, MemoryHungryScriptsAreStopped) {
  // Growing without end: stopped at the memory limit, long before the time limit.
  const ScriptLimits limits{std::chrono::seconds(60), std::size_t{4} << 20};
  ScriptRun run = RunActivate(
      "function ActivateTool() { var s = 'x'; var keep = []; while (true) { s += s; keep.push(s); } }", {}, limits);
  EXPECT_EQ(run.hr, E_FAIL);
  EXPECT_NE(run.error.find("alloc"), std::string::npos) << run.error;
}

TEST(ScriptHost, ScriptsReachNoFileNetworkOrProcess) {
  ScriptRun run = RunActivate(
      "function ActivateTool() {\n"
      "  var names = ['require', 'print', 'alert', 'ActiveXObject', 'WScript', 'XMLHttpRequest', 'fetch',\n"
      "               'process', 'module', 'exports', 'load', 'readFile', 'system', 'MunderDoc'];\n"
      "  var reachable = [];\n"
      "  for (var i = 0; i < names.length; ++i) {\n"
      "    if (typeof this[names[i]] !== 'undefined') reachable.push(names[i]);\n"
      "  }\n"
      "  if (typeof Duktape !== 'undefined' && typeof Duktape.modSearch !== 'undefined') reachable.push('modSearch');\n"
      "  return reachable.join(',');\n"
      "}\n");
  ASSERT_EQ(run.hr, S_OK) << run.error;
  EXPECT_EQ(run.value.ToString(), std::optional<std::string>(""));
}

TEST(ScriptHost, ItemsAreCalledByName) {
  // An automation object with properties: the demonstration tool's stock properties.
  auto ball = tellmar::com::Make<tellmar::mundertools::CEightBall>();
  const ScriptItem items[] = {
      {"Ball", static_cast<IEightBall*>(ball.Get()), tellmar::mundertools::Library().FindInterface(IID_IEightBall), {}},
  };
  ScriptRun run = RunActivate(
      "function ActivateTool() { Ball.Caption = 'x' + 1; Ball.BackColor = 255; return Ball.Caption + Ball.BackColor; }",
      items);
  ASSERT_EQ(run.hr, S_OK) << run.error;
  EXPECT_EQ(run.value.ToString(), std::optional<std::string>("x1255"));
  tellmar::com::Bstr caption;
  ASSERT_EQ(ball->get_Caption(caption.Out()), S_OK);
  EXPECT_EQ(caption.Str(), "x1");

  // A failing call is a script error, which the script may catch.
  ScriptRun caught = RunActivate(
      "function ActivateTool() { try { Ball.Caption = {}; Ball.Font = 3; } catch (e) { return 'caught'; } }", items);
  EXPECT_EQ(caught.value.ToString(), std::optional<std::string>("caught")) << caught.error;
}

TEST(ScriptText, DecodesByMarkThenUtf8ThenWindows1252) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string("\xFF\xFE"
                   "a\0\xE9\0=\xD8\0\xDE",
                   10),
       "a\xC3\xA9\xF0\x9F\x98\x80"},  // UTF-16 with a pair
      {std::string("\xFF\xFE"
                   "a\0\x00\xD8"
                   "b\0",
                   8),
       "a\xEF\xBF\xBD"
       "b"},  // a lone surrogate
      {std::string("\xFF\xFE"
                   "a\0b",
                   5),
       "a"},  // an odd last byte
      {"\xEF\xBB\xBF"
       "x\xC3\xA9",
       "x\xC3\xA9"},                                                             // UTF-8 with its mark
      {"x\xC3\xA9", "x\xC3\xA9"},                                                // UTF-8
      {"\x93quoted\x94 caf\xE9", "\xE2\x80\x9Cquoted\xE2\x80\x9D caf\xC3\xA9"},  // Windows-1252
      {std::string("ab\0cd", 5), "ab"},                                          // ends at a NUL
      {std::string("\xFF\xFE"
                   "a\0\0\0b\0",
                   8),
       "a"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ScriptTextFromBytes(bytes), text);
}

}  // namespace
