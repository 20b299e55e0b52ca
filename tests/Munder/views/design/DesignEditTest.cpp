// Pages written by hand, edited in the design view as a user edits them and saved: every byte outside the edit stays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DesignWorld.h"
#include "ViewedPage.h"
#include "designedit/DesignEditSession.h"
#include "explorers/ToolObjectFactory.h"
#include "explorers/ToolRegistrySeed.h"
#include "htmledit/TextBackend.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/Registry.h"
#include "registry/RegistryHives.h"

namespace tellmar::test {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string SampleFile(const std::string& relative) {
  return ReadFile(std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/" + relative);
}

// `text` without the first `what`; a note when there is none.
std::string WithoutFirst(std::string text, const std::string& what) {
  const std::size_t at = text.find(what);
  return at == std::string::npos ? "(no " + what + " in the page)" : text.erase(at, what.size());
}

// `page` without the card whose id is `id` and the white space that led to it.
std::string WithoutCard(const std::string& page, const std::string& id) {
  const std::regex open("<card[^>]*\\bid=[\"']" + id + "[\"']");
  std::smatch found;
  if (!std::regex_search(page, found, open)) return "(no card " + id + ")";
  std::size_t begin = static_cast<std::size_t>(found.position(0));
  const std::size_t close = page.find("</card>", begin);
  if (close == std::string::npos) return "(card " + id + " not closed)";
  while (begin > 0 && std::string(" \t\r\n").find(page[begin - 1]) != std::string::npos) --begin;
  return page.substr(0, begin) + page.substr(close + 7);
}

// The starter tools and the tools module, as a new user's first start has them.
class EditedPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    DesignWorld& world = DesignWorld::Get();
    ChildProcess regsvr;
    ASSERT_TRUE(regsvr.Start({TELLMAR_REGSVR, "-s", TELLMAR_MUNDERTOOLS_SERVER}));
    ASSERT_EQ(regsvr.Wait(std::chrono::seconds(30)), std::optional<int>(0));
    RegistryReset();
    // Only the starter tools, whatever tools other tests gave the user.
    (void)RegDeleteTree(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Tools Explorer");
    ASSERT_TRUE(SeedToolRegistry(world.installFolder).ok());
  }

  void SetUp() override {
    ShellServices services = GetShellServices();
    services.prompter = &prompter;
    services.tools = &tools;
    installed = std::make_unique<ScopedShellServices>(services);
  }

  // The file `bytes` becomes after `actions` and a save; what went wrong otherwise.
  std::string Edit(const std::string& bytes, const std::vector<std::string>& actions,
                   const std::string& platform = "~alldevices:1.0", const std::string& name = "page.all") {
    const std::string path = DesignWorld::Get().project->Write(name, bytes);
    CDesignEditSession session(prompter, std::make_unique<htmledit::FixedTextBackend>());
    if (Status opened = session.Open(path, platform); !opened.ok()) return "(not opened: " + opened.message() + ")";
    for (const std::string& spelled : actions) {
      auto action = ParseDesignEditAction(spelled);
      if (!action.ok()) return "(" + action.status().message() + ")";
      if (Status done = session.Run(*action); !done.ok()) return "(" + spelled + ": " + done.message() + ")";
    }
    if (Status saved = session.Save(); !saved.ok()) return "(not saved: " + saved.message() + ")";
    return ReadFile(path);
  }

  CRecordingPrompter prompter;
  CToolObjectFactory tools;
  std::unique_ptr<ScopedShellServices> installed;
};

// Decks the way authors write them: tabs and CRLF, comments, server scripts,
// references, single quotes, attributes in an unusual order, blank lines.
const std::string kTabbed =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml>\n"
    "\t<!-- two cards -->\n"
    "\t<card title='Start' id='first' newcontext=\"false\">\n"
    "\t\t<p align='left'>\n"
    "\t\t\tCopyright &#169; 2002,\n"
    "\t\t\tthe &amp; sign &#x26; more\n"
    "\t\t</p>\n"
    "\n"
    "\t\t<p>Next: <a title='go' href=\"#second\">second</a></p>\n"
    "\t</card>\n"
    "\t<card id=\"second\" title=\"Second\"><p>Two&nbsp;words</p></card>\n"
    "</wml>\n";

const std::string kCrlfScripts =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\r\n"
    "<wml>\r\n"
    "  <card id=\"main\" title=\"<%= title %>\">\r\n"
    "    <p>Hello <% Response.Write(name) %>, see   you.</p>\r\n"
    "    <!-- a note -->\r\n"
    "    <p>Caf\xE9 &lt;open&gt;</p>\r\n"
    "  </card>\r\n"
    "  <card id=\"more\">\r\n"
    "    <p>More</p>\r\n"
    "  </card>\r\n"
    "</wml>\r\n";

TEST_F(EditedPage, EachActionChangesOnlyWhatItEdits) {
  const struct {
    const char* name;
    std::string page;
    std::string platform;
    std::string card;  // one that can go
  } pages[] = {
      {"tabs, comments, references", kTabbed, "~alldevices:1.0", "second"},
      {"CRLF, server scripts, Latin-1", kCrlfScripts, "wap:1.1", "more"},
      {"a long deck with CRLF, its first card", LongDeck("\r\n"), "wap:1.1", "c0"},
      {"a long deck, the card after a comment", LongDeck("\n"), "~alldevices:1.0", "c10"},
      {"the sample's contact page", SampleFile("All Devices/contact.all"), "~alldevices:1.0", "thanks"},
      {"the sample's home page", SampleFile("All Devices/index.all"), "~alldevices:1.0", "about"},
      {"the sample's news page for a device", SampleFile("Nokia/news.wml"), "wap:1.1|nokia:1.0", ""},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    const std::string typed = Edit(page.page, {"type:1:Zq"}, page.platform);
    EXPECT_EQ(WithoutFirst(typed, "Zq"), page.page);
    EXPECT_LT(page.page.find("<p"), typed.find("Zq"));
    const std::string linked = Edit(page.page, {"tool:Link"}, page.platform);
    EXPECT_EQ(WithoutFirst(linked, "<a href=\"#\">Link</a>"), page.page);
    if (!page.card.empty()) {
      EXPECT_EQ(Edit(page.page, {"delete-card:" + page.card}, page.platform), WithoutCard(page.page, page.card));
    }
  }
}

TEST_F(EditedPage, ActionsInARowKeepWhatTheyDidNotTouch) {
  const std::string edited = Edit(kTabbed, {"type:2:Zq", "delete-card:second", "type:1:X"});
  EXPECT_EQ(WithoutFirst(WithoutFirst(edited, "Zq"), "X"), WithoutCard(kTabbed, "second"));
}

TEST_F(EditedPage, KeysAtTheCaretBesideTheNewsPagesFinalLink) {
  // The sample's news page: its third paragraph is the link home, as nearly
  // every WAP page ends. Moves beside the link never take it; the keys that
  // delete take it whole.
  const std::string news = SampleFile("All Devices/news.all");
  const std::string home = "<p><a href=\"index.wml\">Home</a></p>";
  ASSERT_NE(news.find(home), std::string::npos);
  const auto replaced = [&news](const std::string& from, const std::string& to) {
    std::string text = news;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::vector<std::string> actions;
    std::string expected;
  } cases[] = {
      {{"caret:3", "press:End", "text:Zq"}, replaced("Home</a>", "Home</a>Zq")},
      {{"caret:2", "press:End", "press:Down", "press:End", "text:Zq"}, replaced("Home</a>", "Home</a>Zq")},
      {{"caret:3", "press:End", "press:Home", "text:Zq"}, replaced("<p><a href", "<p>Zq<a href")},
      {{"caret:3", "press:End", "press:Left", "text:Zq"}, replaced("<p><a href", "<p>Zq<a href")},
      {{"caret:3", "press:Right", "text:Zq"}, replaced("Home</a>", "Home</a>Zq")},
      {{"caret:3", "press:End", "press:BackSpace"}, replaced(home, "<p></p>")},
      {{"caret:3", "press:Delete"}, replaced(home, "<p></p>")},
      {{"caret:3", "press:End", "press:Return", "text:Zq"}, replaced(home, home + "\n    <p>Zq</p>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.actions));
    EXPECT_EQ(Edit(news, c.actions), c.expected);
  }
}

TEST_F(EditedPage, ADriverActionThatDoesNotDoWhatItSaysIsAFailure) {
  const std::string news = SampleFile("All Devices/news.all");
  const struct {
    std::vector<std::string> actions;
    const char* said;
  } cases[] = {
      {{"caret:4"}, "no paragraph 4 (it has 3)"},
      {{"caret:0"}, "names no paragraph"},
      {{"press:end"}, "names no key"},
      {{"press:Escape"}, "names no key"},
      {{"text:"}, "has nothing to type"},
      {{"caret:1", "press:Left", "press:BackSpace"}, "changed nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.actions));
    const std::string result = Edit(news, c.actions);
    EXPECT_NE(result.find(c.said), std::string::npos) << result;
  }
}

// The driver staged beside the program, run on `path`: its exit status and what it wrote to standard error.
std::pair<std::optional<int>, std::string> Drive(const std::string& path, const std::vector<std::string>& actions) {
  const std::string errors = DesignWorld::Get().project->Str() + "/driver-errors.txt";
  std::vector<std::string> argv{"/bin/sh",
                                "-c",
                                "f=$1; shift; exec \"$@\" 2>\"$f\"",
                                "sh",
                                errors,
                                DesignWorld::Get().installFolder + "/tellmar-design-edit",
                                "--platform",
                                "~alldevices:1.0",
                                path};
  argv.insert(argv.end(), actions.begin(), actions.end());
  ChildProcess run;
  if (!run.Start(argv)) return {std::nullopt, "(not started)"};
  const std::optional<int> status = run.Wait(std::chrono::seconds(60));
  return {status, ReadFile(errors)};
}

TEST_F(EditedPage, TheDriverSavesOnlyAfterEveryActionWorked) {
  const std::string path = DesignWorld::Get().project->Write("driven.all", kTabbed);
  const auto [failed, said] = Drive(path, {"type:1:Zq", "delete-card:nowhere"});
  EXPECT_EQ(failed, std::optional<int>(1));
  EXPECT_NE(said.find("no card \"nowhere\""), std::string::npos) << said;
  EXPECT_EQ(ReadFile(path), kTabbed);

  const auto [done, quiet] = Drive(path, {"delete-card:first"});
  EXPECT_EQ(done, std::optional<int>(0)) << quiet;
  EXPECT_EQ(ReadFile(path), WithoutCard(kTabbed, "first"));
}

}  // namespace
}  // namespace tellmar::test
