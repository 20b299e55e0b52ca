// Pages written by hand, edited in the design view as a user edits them and saved: every byte outside the edit stays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DesignWorld.h"
#include "ViewedPage.h"
#include "designedit/DesignEditSession.h"
#include "explorers/PropertyDocument.h"
#include "explorers/ToolActions.h"
#include "explorers/ToolObjectFactory.h"
#include "explorers/ToolRegistry.h"
#include "explorers/ToolRegistrySeed.h"
#include "htmledit/HtmlEditor.h"
#include "base/Utf8.h"
#include "htmledit/TextBackend.h"
#include "model/support/XmlDocument.h"
#include "sheets/PageHead.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/Registry.h"
#include "registry/RegistryHives.h"

namespace tellmar::test {
namespace {

// Opened in binary so that CRLF pairs and Latin-1 bytes come back as they are on disk; the
// comparisons below are byte for byte. A file that cannot be opened reads as an empty string,
// which then fails the comparison it is used in.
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
  // A missing `what` turns into a note in parentheses rather than the unchanged text. A plain
  // erase that silently did nothing would let a test pass when the edit never reached the page.
  const std::size_t at = text.find(what);
  return at == std::string::npos ? "(no " + what + " in the page)" : text.erase(at, what.size());
}

// `page` without the card whose id is `id` and the white space that led to it.
std::string WithoutCard(const std::string& page, const std::string& id) {
  // `[^>]*` keeps the match inside the one open tag, so the id may stand after other attributes,
  // and both quote kinds are accepted because the decks mix them.
  const std::regex open("<card[^>]*\\bid=[\"']" + id + "[\"']");
  std::smatch found;
  if (!std::regex_search(page, found, open)) return "(no card " + id + ")";
  std::size_t begin = static_cast<std::size_t>(found.position(0));
  // The first close tag after the open one is taken as this card's own, which holds because WML
  // cards do not nest.
  const std::size_t close = page.find("</card>", begin);
  if (close == std::string::npos) return "(card " + id + " not closed)";
  while (begin > 0 && std::string(" \t\r\n").find(page[begin - 1]) != std::string::npos) --begin;
  // 7 is the length of `</card>`. The white space before the card goes with it and the white space
  // after it stays: `\n\t<card id="second">...</card>\n</wml>` leaves `\n</wml>`, with no blank
  // line where the card was.
  return page.substr(0, begin) + page.substr(close + 7);
}

// The starter tools and the tools module, as a new user's first start has them.
class EditedPage : public ::testing::Test {
 protected:
  // Runs once for each suite, so also for the suite derived from this one further down. The tools
  // module is registered by a separate process, and that process has to end before the registry is
  // used here.
  static void SetUpTestSuite() {
    DesignWorld& world = DesignWorld::Get();
    ChildProcess regsvr;
    ASSERT_TRUE(regsvr.Start({TELLMAR_REGSVR, "-s", TELLMAR_MUNDERTOOLS_SERVER}));
    // Comparing with an optional makes both a non-zero exit status and no status at all a failure.
    ASSERT_EQ(regsvr.Wait(std::chrono::seconds(30)), std::optional<int>(0));
    RegistryReset();
    // Only the starter tools, whatever tools other tests gave the user.
    (void)RegDeleteTree(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Tools Explorer");
    // Seeding comes after the tree is deleted; the other way round the starter tools would be
    // removed again and each `tool:` action would find nothing.
    ASSERT_TRUE(SeedToolRegistry(world.installFolder).ok());
  }

  // The services in force are copied and only the prompter and the tool factory are exchanged, so
  // the rest keep working as the test program set them up.
  void SetUp() override {
    ShellServices services = GetShellServices();
    services.prompter = &prompter;
    services.tools = &tools;
    installed = std::make_unique<ScopedShellServices>(services);
  }

  // The file `bytes` becomes after `actions` and a save; what went wrong otherwise.
  std::string Edit(const std::string& bytes, const std::vector<std::string>& actions,
                   const std::string& platform = "~alldevices:1.0", const std::string& name = "page.all") {
    // Each call writes the page afresh under the same default name, so an earlier call's edits
    // never show up in a later one.
    const std::string path = DesignWorld::Get().project->Write(name, bytes);
    CDesignEditSession session(prompter, std::make_unique<htmledit::FixedTextBackend>());
    // Anything that goes wrong returns a note that begins with a parenthesis. A page begins with
    // `<`, so callers can tell a note from a saved file by the first character. An early return
    // leaves before the save, and the file keeps the bytes it was written with.
    if (Status opened = session.Open(path, platform); !opened.ok()) return "(not opened: " + opened.message() + ")";
    for (const std::string& spelled : actions) {
      auto action = ParseDesignEditAction(spelled);
      if (!action.ok()) return "(" + action.status().message() + ")";
      // The spelled action and the session's message are joined as `(tool:Link: message)`. The
      // tests of refusals build or take apart exactly this form, so a change here has to be made
      // there as well.
      if (Status done = session.Run(*action); !done.ok()) return "(" + spelled + ": " + done.message() + ")";
    }
    // The actions share one session and are saved once at the end, so what is read back shows
    // their combined effect as it stands on disk, not what the session holds in memory.
    if (Status saved = session.Save(); !saved.ok()) return "(not saved: " + saved.message() + ")";
    return ReadFile(path);
  }

  // Kept for the whole test, so messages shown during one action stay in it until a test clears
  // them.
  CRecordingPrompter prompter;
  CToolObjectFactory tools;
  // Declared last so that it is destroyed first: the installed services point at `prompter` and
  // `tools`, which must outlive them.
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

// The title holds a `>` inside a server script, so a reader that ends the tag at the first `>`
// would cut it short. `\xE9` is a single Latin-1 byte; saved as UTF-8 it would become two bytes
// and fail the comparison. The three blanks in `see   you` would shrink if the shown text were
// written back instead of the source.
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

// Each expectation undoes the edit on the result and compares with the original page, so no
// expected file has to be written out for the samples or the long decks.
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
    // This relies on `Zq` not occurring in the pages themselves; otherwise the first hit might not
    // be the typed one.
    EXPECT_EQ(WithoutFirst(typed, "Zq"), page.page);
    // The comparison above would also hold for text put in the prologue, so this checks that it
    // landed after the first paragraph's open tag.
    EXPECT_LT(page.page.find("<p"), typed.find("Zq"));
    // No caret action comes first, so the tool acts where the caret stands when the page has just
    // been opened.
    const std::string linked = Edit(page.page, {"tool:Link"}, page.platform);
    EXPECT_EQ(WithoutFirst(linked, "<a href=\"#\">Link</a>"), page.page);
    // An empty name marks a page for which the deletion is not tried.
    if (!page.card.empty()) {
      EXPECT_EQ(Edit(page.page, {"delete-card:" + page.card}, page.platform), WithoutCard(page.page, page.card));
    }
  }
}

// Paragraphs 1 and 2 both belong to the first card, so deleting the second card between the two
// typings must not move or lose either. A capital X occurs nowhere else in this deck, which makes
// the first X the typed one.
TEST_F(EditedPage, ActionsInARowKeepWhatTheyDidNotTouch) {
  const std::string edited = Edit(kTabbed, {"type:2:Zq", "delete-card:second", "type:1:X"});
  EXPECT_EQ(WithoutFirst(WithoutFirst(edited, "Zq"), "X"), WithoutCard(kTabbed, "second"));
}

// Decks with what the design view shows in another form than the page
// writes it, and what the page may hold in common form only.
const std::string kPublic =
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\"";

// The sections hold a raw `<` and `&`, which outside CDATA would be mark-up. A save that wrote
// them as `&lt;` and `&amp;` would mean the same and still fail, since the author's form has to
// stay. The first paragraph is nothing but a section, so text typed at its end has to go after the
// `]]>`.
const std::string kCdata = "<?xml version=\"1.0\"?>\n" + kPublic +
                           ">\n<wml>\n"
                           "  <card id=\"a\" title=\"A\">\n"
                           "    <p><![CDATA[a<b]]></p>\n"
                           "    <p>Plain</p>\n"
                           "    <p>B <![CDATA[x & y]]> end</p>\n"
                           "  </card>\n"
                           "  <!-- between -->\n"
                           "  <card id=\"b\">\n"
                           "    <p><![CDATA[if (a < b) {]]></p>\n"
                           "  </card>\n"
                           "</wml>\n";

// Entities appear in text and in attributes with either quote kind, and `sign` itself contains a
// character reference. The saved page has to keep `&co;`, not the `Zorvek Co` it expands to.
const std::string kEntities = "<?xml version=\"1.0\"?>\n" + kPublic +
                              " [\n<!ENTITY co \"Zorvek Co\">\n<!ENTITY sign \"&#169; 2002\">\n]>\n<wml>\n"
                              "\t<card id=\"a\" title=\"&co;\">\n"
                              "\t\t<p>By &co; today</p>\n"
                              "\t\t<p>Plain</p>\n"
                              "\t\t<p>&sign; &amp; more</p>\n"
                              "\t</card>\n"
                              "\t<card id=\"b\" title='&co; two'>\n"
                              "\t\t<p>Second &co;</p>\n"
                              "\t</card>\n"
                              "</wml>\n";

// Card `x` exists as an element only once `&extra;` is expanded. In the page's bytes it is just
// that reference, so deleting the card has to take out the reference and leave the declaration in
// the subset alone.
const std::string kEntityCard = "<?xml version=\"1.0\"?>\n" + kPublic +
                                " [\n<!ENTITY extra \"<card id='x' title='Extra'><p>Extra card</p></card>\">\n]>\n"
                                "<wml>\n"
                                "  <card id=\"a\">\n"
                                "    <p>First</p>\n"
                                "  </card>\n"
                                "  &extra;\n"
                                "  <card id=\"b\">\n"
                                "    <p>Last</p>\n"
                                "  </card>\n"
                                "</wml>\n";

// LF and CRLF alternate without a pattern, so neither rewriting all line ends in one form nor
// copying the first one found would leave the untouched bytes as they were.
const std::string kMixedEnds = "<?xml version=\"1.0\"?>\n" + kPublic +
                               ">\r\n<wml>\r\n"
                               "<card id=\"a\">\n"
                               "<p>One</p>\r\n"
                               "</card>\r\n"
                               "<card id=\"b\">\r\n"
                               "<p>Two</p>\n"
                               "</card>\r\n"
                               "</wml>\n";

// Three paragraphs share an id, two of them in one card, so an edit that looked its paragraph up
// by id could not tell which one was meant.
const std::string kDuplicateIds = "<?xml version=\"1.0\"?>\n" + kPublic +
                                  ">\n<wml>\n"
                                  "  <card id=\"a\">\n"
                                  "    <p id=\"same\">One</p>\n"
                                  "    <p id=\"same\">Uno</p>\n"
                                  "  </card>\n"
                                  "  <card id=\"b\">\n"
                                  "    <p id=\"same\">Two</p>\n"
                                  "  </card>\n"
                                  "  <card id=\"c\">\n"
                                  "    <p>Three</p>\n"
                                  "  </card>\n"
                                  "</wml>\n";

// `text` read as `original` with one stretch put in: each way of reading it
// (a stretch put in beside bytes like its own ends can be read at several places).
std::vector<std::string> PutIn(const std::string& original, const std::string& text) {
  // A text shorter than the original cannot be the original with something added. The check also
  // keeps the prefix loop below inside `text`.
  if (text.size() < original.size()) return {};
  std::size_t prefix = 0;
  while (prefix < original.size() && original[prefix] == text[prefix]) ++prefix;
  const std::size_t size = text.size() - original.size();
  // After the stretch the rest of `text` must equal the rest of the original; a second change
  // anywhere fails here and gives no way of reading it. With equal texts the stretch is empty.
  if (text.compare(prefix + size, std::string::npos, original, prefix) != 0) return {};
  std::vector<std::string> ways{text.substr(prefix, size)};
  // The prefix is the longest possible, so other readings lie only to the left: the stretch can
  // start one byte earlier when the byte before it equals its own last byte. For `a\nb` turned
  // into `a\nX\nb` the prefix is 2 and the stretch `X\n`; one step left reads it as `\nX`, and
  // then `a` against `X` ends the search.
  for (std::size_t at = prefix; at > 0 && text[at - 1] == text[at - 1 + size]; --at) {
    ways.push_back(text.substr(at - 1, size));
  }
  return ways;
}

// Lets a test compare mark-up without fixing its indentation. Blanks inside tags go too, so what
// it is compared with must be written squeezed, as in `<metaname=`.
std::string Squeezed(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  return text;
}

// True when `text` is `original` with one stretch put in that begins on a
// line of its own and squeezed reads `squeezed`.
bool PutInOnItsLine(const std::string& original, const std::string& text, const std::string& squeezed) {
  const std::vector<std::string> ways = PutIn(original, text);
  // One reading that starts with a line end is enough, since the same insertion can also be read
  // as ending with it. Only the beginning of the squeezed stretch is compared; the attributes and
  // content after that are left open. An empty stretch has a null character at index 0 and so does
  // not match.
  return std::any_of(ways.begin(), ways.end(), [&](const std::string& stretch) {
    return stretch[0] == '\n' || stretch.starts_with("\r\n") ? Squeezed(stretch).starts_with(squeezed) : false;
  });
}

// The bytes of the card with WML id `id` (or of the reference that writes
// it) with the white space that leads to it.
std::string LeadAndCard(const std::string& page, const std::string& id) {
  std::smatch found;
  // Card `x` is the one written by the entity, so the reference is looked for in its place. The
  // reference binds to the temporary string the conditional makes and keeps it alive to the end of
  // the function.
  const std::string& pattern = id == "x" ? std::string("&extra;") : "<card[^>]*\\bid=[\"']" + id + "[\"']";
  if (!std::regex_search(page, found, std::regex(pattern))) return "(no card " + id + ")";
  std::size_t begin = static_cast<std::size_t>(found.position(0));
  // `&extra;` and `</card>` are both 7 characters long, so the same number ends either form.
  const std::size_t end = id == "x" ? begin + 7 : page.find("</card>", begin) + 7;
  while (begin > 0 && std::string(" \t\r\n").find(page[begin - 1]) != std::string::npos) --begin;
  return page.substr(begin, end - begin);
}

// Where the n-th paragraph of the deck starts.
std::size_t ParagraphAt(const std::string& page, int n) {
  // Starting at `<wml` skips the prologue, where an entity's declaration may contain a `<p>` that
  // is not a paragraph of the deck.
  std::size_t at = page.find("<wml");
  for (int k = 0; k < n && at != std::string::npos; ++k) {
    do {
      // `<p` also begins `<prev` and other names, so the search goes on until the next character
      // is `>` or a blank. With `n` of 1 the result is the first real paragraph; with fewer than
      // `n` paragraphs it is npos.
      at = page.find("<p", at + 1);
    } while (at != std::string::npos && page[at + 2] != '>' && page[at + 2] != ' ');
  }
  return at;
}

// The end of the n-th paragraph's text: before the white space that ends it.
std::size_t ParagraphEnd(const std::string& page, int n) {
  // In the tabbed deck the first paragraph ends `more\n\t\t</p>`, and the result is the place
  // right after `more`. CaretAtEnd stops at the same place in the shown text, and the expected
  // files depend on the two agreeing. The page must have an n-th paragraph.
  std::size_t at = page.find("</p>", ParagraphAt(page, n));
  while (at > 0 && std::string(" \t\r\n").find(page[at - 1]) != std::string::npos) --at;
  return at;
}

std::string Inserted(std::string page, std::size_t at, const std::string& text) { return page.insert(at, text); }

// When the piece comes from LeadAndCard and the card was not found, its note is not in the page
// either, so the result is a note and never a page that could compare equal.
std::string Without(std::string page, const std::string& what) {
  const std::size_t at = page.find(what);
  return at == std::string::npos ? "(no " + what + ")" : page.erase(at, what.size());
}

// What one action does to a page as a user does it, and the file it must
// leave, made from the page's bytes.
struct PageAction {
  const char* name;
  // Acts on a page that is open in the design view and reports its own failures through the test
  // macros.
  std::function<void(ViewedPage&)> act;
  // Gets the bytes the page had before and the bytes on disk after the save, and says whether the
  // second follow from the first.
  std::function<bool(const std::string& page, const std::string& saved)> expected;
};

// The caret at the end of the n-th paragraph's shown text, as a click there puts it.
void CaretAtEnd(ViewedPage& page, int n) {
  // Paragraphs are counted from 1, in the order the design document holds them.
  int count = 0;
  for (const htmledit::ElementPtr& p : page.doc().ElementsByTagName("p")) {
    if (++count != n) continue;
    // One past the open tag, so the walk back below cannot leave the paragraph even when it holds
    // only white space.
    const long begin = page.doc().BeginCp(*p) + 1;
    long cp = page.doc().EndTagCp(*p);
    // Starts before the close tag and steps back over white space, which is in the text but not
    // where a click at the end would put the caret.
    for (; cp > begin; --cp) {
      const htmledit::Token token = page.doc().TokenAt(cp - 1);
      // Anything but a text character ends the walk, so a caret that follows an inline element
      // stays outside it.
      if (token.kind != htmledit::TokenKind::Char || !token.node->IsText()) break;
      const std::string& data = token.node->Data();
      // The token's offset counts characters while the node's data is UTF-8, so the byte is found
      // by stepping over that many characters. With a two-byte character first, offset 1 is byte
      // 2, and using the offset directly would look into the middle of the character.
      std::size_t at = 0;  // the character's byte
      for (std::size_t k = 0; k < token.offset && at < data.size(); ++k) (void)utf8::Next(data, at);
      if (at >= data.size() || std::string(" \t\r\n").find(data[at]) == std::string::npos) break;
    }
    page.session->editor().GetSelection().SetCaret(cp);
    page.session->Pump();
    return;
  }
  // Does not stop the test by itself; the action then goes on with the caret where it was, and the
  // comparison of the saved file is likely to fail as well.
  ADD_FAILURE() << "no paragraph " << n;
}

// The Tools Explorer's click on the starter tool `name`, the caret at the end of paragraph `n`.
void ClickStarterTool(ViewedPage& page, const std::string& name, int n) {
  CaretAtEnd(page, n);
  // The first tool with this display name in any group is taken; once one is held, later ones of
  // the same name are left where they are.
  std::optional<CToolInfo> tool;
  for (const std::string& group : ReadToolGroups()) {
    for (CToolInfo& candidate : ReadGroupTools(group)) {
      if (!tool && candidate.m_strDisplayName == name) tool = std::move(candidate);
    }
  }
  // A fatal failure returns from this function only, so the caller still saves the page and
  // compares it.
  ASSERT_TRUE(tool) << name;
  // The hooks connect the explorer's click to this page's own view, so the insertion runs through
  // ClickTool as well as the view and not through a shortcut to InsertToolById alone.
  ToolInsertionHooks hooks;
  hooks.releasePendingTools = [&page] { page.view.GetToolInsertion().ReleasePendingTool(); };
  hooks.hasActiveDocument = [] { return true; };
  hooks.isDesignViewActive = [] { return true; };
  hooks.insertTool = [&page](const std::string& id) { (void)page.view.GetToolInsertion().InsertToolById(id); };
  EXPECT_TRUE(ClickTool(*tool, hooks)) << name;
}

// The design document shows a card as an element of another kind marked `data-wml="card"`, with
// the author's id in `data-wml-id`. An element lacking either attribute does not match. Callers
// have to check for null, which comes with a failure already recorded.
htmledit::ElementPtr DesignCard(ViewedPage& page, const std::string& id) {
  for (const htmledit::ElementPtr& element : page.doc().All()) {
    if (element->GetAttribute("data-wml").value_or("") == "card" && element->GetAttribute("data-wml-id") == id) {
      return element;
    }
  }
  ADD_FAILURE() << "no card " << id;
  return nullptr;
}

// A tool that puts its mark-up at the caret, at the end of paragraph `n`:
// the page with that mark-up there (one of the platforms' forms of it).
PageAction InlineTool(const char* name, int n, const std::vector<std::string>& markups) {
  // `name` is held as a plain pointer, so it has to be a string literal or otherwise outlive the
  // action; the mark-ups are copied into the second lambda.
  return {name, [name, n](ViewedPage& page) { ClickStarterTool(page, name, n); },
          [markups, n](const std::string& page, const std::string& saved) {
            return std::any_of(markups.begin(), markups.end(), [&](const std::string& markup) {
              return saved == Inserted(page, ParagraphEnd(page, n), markup);
            });
          }};
}

// A tool that puts an element of a card on a line of its own.
PageAction BlockTool(const char* name, int n, const std::string& element) {
  // Only the start of the new element is checked, as `<do` or `<card`, along with its standing on
  // its own line and nothing else in the page having changed.
  return {name, [name, n](ViewedPage& page) { ClickStarterTool(page, name, n); },
          [element](const std::string& page, const std::string& saved) {
            return PutInOnItsLine(page, saved, "<" + element);
          }};
}

// Every action a user takes on pages written by hand, each on the page as
// it was opened: the saved file is the page's bytes changed only where the
// action changes them.
TEST_F(EditedPage, EveryActionOnAHandWrittenPageKeepsEveryOtherByte) {
  const struct {
    const char* name;
    std::string page;
    Node node;
    std::string gone;   // a card to delete
    std::string moved;  // a card to drag to the end of the last paragraph
    int typed;          // the paragraph typed in and given the tools
  } pages[] = {
      {"CDATA sections", kCdata, Node::Wap, "b", "a", 1},
      {"entities of its internal subset", kEntities, Node::AllDevices, "a", "a", 1},
      {"a card an entity writes", kEntityCard, Node::AllDevices, "x", "a", 1},
      {"line ends of both kinds", kMixedEnds, Node::Wap, "a", "a", 1},
      {"an id held twice (common form)", kDuplicateIds, Node::AllDevices, "a", "a", 1},
      {"tabs, comments, references", kTabbed, Node::AllDevices, "first", "first", 1},
      {"CRLF, server scripts, Latin-1", kCrlfScripts, Node::Wap, "main", "main", 2},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    const int n = page.typed, t = page.typed;
    // The image tool writes a different file name depending on the platform, and either is
    // accepted on each page.
    const std::vector<std::string> images = {"<img src=\"image.wbmp\" alt=\"Image\"/>",
                                             "<img src=\"image.gif\" alt=\"Image\"/>"};
    // Built anew for each page, because several actions capture `page` by reference and are valid
    // only during this pass of the loop.
    const PageAction actions[] = {
        {"typing", [n](ViewedPage& v) { CaretAtEnd(v, n), v.Type("Zq"); },
         [n](const std::string& p, const std::string& s) { return s == Inserted(p, ParagraphEnd(p, n), "Zq"); }},
        {"Delete",
         [n](ViewedPage& v) {
           // After typing, the caret stands behind `Zq`; Left puts it between the two letters and
           // Delete takes the `q`. What must remain is `Z` in the place where the text was typed.
           CaretAtEnd(v, n);
           v.Type("Zq");
           v.Key(37);  // Left
           v.Key(46);  // Delete
         },
         [n](const std::string& p, const std::string& s) { return s == Inserted(p, ParagraphEnd(p, n), "Z"); }},
        {"Enter",
         [n](ViewedPage& v) {
           // The carriage return is the Enter key, and the letters after it show which paragraph
           // the caret went to.
           CaretAtEnd(v, n);
           v.Type("\rZq");
         },
         [](const std::string& p, const std::string& s) {
           // The new paragraph may read as a split, `</p><p>Zq`, or as a whole one, `<p>Zq</p>`,
           // depending on where the stretch is taken to begin. Between `<p` and `>Zq` anything may
           // stand, so a new paragraph may carry attributes such as the old one's alignment.
           const std::vector<std::string> ways = PutIn(p, s);
           return std::any_of(ways.begin(), ways.end(), [](const std::string& stretch) {
             const std::string squeezed = Squeezed(stretch);
             return (squeezed.starts_with("</p><p") && squeezed.ends_with(">Zq")) ||
                    (squeezed.starts_with("<p") && squeezed.ends_with(">Zq</p>"));
           });
         }},
        InlineTool("Link", t, {"<a href=\"#\">Link</a>"}),
        InlineTool("Image", t, images),
        InlineTool("Input", t, {"<input name=\"text\" title=\"Text\" value=\"\"/>"}),
        InlineTool("Select List", t,
                   {"<select name=\"choice\" title=\"Choose\"><option value=\"1\">One</option>"
                    "<option value=\"2\">Two</option></select>"}),
        BlockTool("Back Key", t, "do"),
        BlockTool("Go Key", t, "do"),
        BlockTool("Menu Key", t, "do"),
        BlockTool("Timer", t, "onevent"),
        BlockTool("Card", t, "card"),
        {"a card deleted",
         [&](ViewedPage& v) {
           const htmledit::ElementPtr card = DesignCard(v, page.gone);
           ASSERT_TRUE(card);
           // The selection runs from the card's beginning to its end, tags included, so that
           // Delete takes the element and not just its content.
           v.session->editor().GetSelection().SetRange(v.doc().BeginCp(*card), v.doc().EndCp(*card));
           v.Key(46);
         },
         [&](const std::string& p, const std::string& s) { return s == Without(p, LeadAndCard(p, page.gone)); }},
        {"a card moved to the end",
         [&](ViewedPage& v) {
           const htmledit::ElementPtr card = DesignCard(v, page.moved);
           // Found before the drag, since the drop position is given relative to it.
           const htmledit::ElementPtr last = v.doc().ElementsByTagName("p").back();
           ASSERT_TRUE(card && last);
           ASSERT_TRUE(v.session->Drag(card, v.doc().EndTagCp(*last), true));
         },
         [&](const std::string& p, const std::string& s) {
           const std::string card = LeadAndCard(p, page.moved);
           const std::string rest = Without(p, card);
           // The card takes its leading white space along and goes after the last `</card>`, not
           // inside the paragraph it was dropped on. The place is looked up in `rest` because
           // taking the card out shifts what followed it. In the tabbed deck the order `first`,
           // `second` becomes `second`, `first`.
           return s == Inserted(rest, rest.rfind("</card>") + 7, card);
         }},
        {"the page properties sheet",
         [](ViewedPage& v) {
           CPagePropertiesData record;
           // These decks have no head, so one keyword has to bring a whole `<head>` element with
           // it, on a line of its own.
           record.m_names.push_back({"keywords", "news", ""});
           WritePageMeta(*v.page->doc, record);
         },
         [](const std::string& p, const std::string& s) {
           return PutInOnItsLine(p, s, "<head><metaname=\"keywords\"content=\"news\"/></head>");
         }},
        {"a Properties Explorer value",
         [](ViewedPage& v) {
           CMunderDocProperties properties(*v.page->doc);
           // `//p` finds paragraphs in document order, and the expected file below edits paragraph
           // 1 whatever paragraph the page's other actions use.
           auto paragraph = properties.GetDomRoot().SelectSingleNode("//p");
           ASSERT_TRUE(paragraph.ok() && !paragraph->IsNull());
           ASSERT_TRUE(paragraph->SetAttribute("mode", "nowrap").ok());
           // The value is set on the properties' DOM first; this call carries it over to the
           // document that is saved.
           properties.CommitDomChanges();
         },
         [](const std::string& p, const std::string& s) {
           // The attribute goes right before the end of the open tag: `<p align='left'>` becomes
           // `<p align='left' mode="nowrap">`, and the author's single quotes stay.
           const std::size_t tagEnd = p.find('>', ParagraphAt(p, 1));
           return s == Inserted(p, tagEnd, " mode=\"nowrap\"");
         }},
    };
    for (const PageAction& action : actions) {
      SCOPED_TRACE(action.name);
      // Each action gets a newly opened page, so no expectation has to allow for what an earlier
      // action did.
      ViewedPage view(page.page, page.node);
      ASSERT_TRUE(view.page);
      ASSERT_TRUE(view.view.GetState().IsShowingDesign()) << view.view.GetState().GetUnshownReason();
      action.act(view);
      view.Idle();
      // The message is read only when the check fails, so `front()` is not reached on an empty
      // list.
      EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
      // Cleared so that one action's message is not counted against the next, as the prompter is
      // shared by the whole test.
      prompter.messages.clear();
      ASSERT_TRUE(view.page->doc->Save());
      const std::string saved = ReadFile(view.page->entry->GetFullPath());
      EXPECT_TRUE(action.expected(page.page, saved)) << saved;
    }
  }
}

TEST_F(EditedPage, KeysAtTheCaretBesideTheNewsPagesFinalLink) {
  // The sample's news page: its third paragraph is the link home, as nearly
  // every WAP page ends. Moves beside the link never take it; the keys that
  // delete take it whole.
  const std::string news = SampleFile("All Devices/news.all");
  const std::string home = "<p><a href=\"index.wml\">Home</a></p>";
  // The pieces replaced below are parts of `home`, so this check also ensures that they are found;
  // replacing at npos would throw.
  ASSERT_NE(news.find(home), std::string::npos);
  const auto replaced = [&news](const std::string& from, const std::string& to) {
    std::string text = news;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The link counts as one step for the caret: from the paragraph's end a single Left lands before
  // it, the same place Home reaches, and from the start a single Right lands behind it. Text typed
  // at either place stays outside the `<a>` element. Return at the end opens a paragraph on a new
  // line with the neighbours' indentation.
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

// A driver action that quietly did nothing would leave a script believing in an edit that was
// never made. So a paragraph out of range, an unknown or wrongly cased key, empty text and a
// BackSpace at the very start of the page each have to come back as an error.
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
    // Only a part of the message is looked for, as Edit puts the spelled action around it.
    const std::string result = Edit(news, c.actions);
    EXPECT_NE(result.find(c.said), std::string::npos) << result;
  }
}

// `text` with its first `from` replaced by `to`; a note when there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  return at == std::string::npos ? "(no " + from + " in the page)" : text.replace(at, from.size(), to);
}

const std::string kWmlHeader =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

const std::string kTwoCards = kWmlHeader +
                              "<wml>\n"
                              "  <card id=\"one\" title=\"One\">\n"
                              "    <p>First</p>\n"
                              "  </card>\n"
                              "  <card id=\"two\" title=\"Two\">\n"
                              "    <p>Second</p>\n"
                              "  </card>\n"
                              "</wml>\n";

// Text the design sheets write another way than the author did.
const std::string kCdataBesideText = kWmlHeader +
                                     "<wml>\n"
                                     "  <card id=\"one\" title=\"One\">\n"
                                     "    <p>Fish <![CDATA[a < b]]> done</p>\n"
                                     "  </card>\n"
                                     "</wml>\n";
// `&#32;` and `&#x0A;` are a blank and a line feed written as references. In the shown text they
// look like any other blank, so an edit beside them can easily write them back as plain white
// space.
const std::string kBlankReferences = kWmlHeader +
                                     "<wml>\n"
                                     "  <card id=\"one\" title=\"One\">\n"
                                     "    <p>Fish&#32;and&#x0A;chips</p>\n"
                                     "  </card>\n"
                                     "</wml>\n";

// `file` read with its DOCTYPE naming the DTD of the program's own folder: whether it validates, or why not.
std::string DtdVerdict(const std::string& file) {
  // The DOCTYPE is taken to end at its first `>`, so this works for decks without an internal
  // subset, whose declarations contain that character too.
  const std::size_t open = file.find("<!DOCTYPE");
  const std::size_t close = file.find('>', open);
  if (open == std::string::npos || close == std::string::npos) return "(no DOCTYPE)";
  // The public identifier and its address give way to a local file, so the check needs no network
  // and does not depend on what is served there.
  const std::string local = file.substr(0, open) + "<!DOCTYPE wml SYSTEM \"" + DesignWorld::Get().installFolder +
                            "/dtd/wml11.dtd\">" + file.substr(close + 1);
  CXmlDocument xml;
  // S_FALSE is a success code in COM, hence the comparison with S_OK. The page has to load and
  // also be valid, since a well-formed deck can still break its DTD.
  if (xml.LoadXml(local, TRUE) != S_OK || !xml.IsValid()) return "invalid: " + xml.GetParseErrorText();
  return "valid";
}

TEST_F(EditedPage, InlineToolsLandInsideAParagraphOnEveryPage) {
  const std::string link = "<a href=\"#\">Link</a>";
  const std::string menuKey = "    <do type=\"options\" label=\"Menu\">\n      <go href=\"#\"/>\n    </do>\n";
  // Deleting the first card leaves the caret before what followed it, so the link comes ahead of
  // `Second`; deleting the last leaves it behind what came before, so the link follows `First`. In
  // the last case End and Home settle the caret at the line's start and four Rights pass the
  // letters of `Fish`, stopping before the blank written as a reference.
  const struct {
    const char* name;
    std::string page;
    std::vector<std::string> actions;
    std::string expected;
  } cases[] = {
      {"after the first card's deletion",
       kTwoCards,
       {"delete-card:one", "tool:Link"},
       Replaced(WithoutCard(kTwoCards, "one"), "<p>Second", "<p>" + link + "Second")},
      {"after the last card's deletion",
       kTwoCards,
       {"delete-card:two", "tool:Link"},
       Replaced(WithoutCard(kTwoCards, "two"), "First</p>", "First" + link + "</p>")},
      // The soft key goes after the paragraph and the caret after it: the
      // link goes into a new paragraph there, as typed text would.
      {"after the Menu Key tool",
       kTwoCards,
       {"tool:Menu Key", "tool:Link"},
       Replaced(kTwoCards, "<p>First</p>\n", "<p>First</p>\n" + menuKey + "    <p>" + link + "</p>\n")},
      {"after a CDATA section",
       kCdataBesideText,
       {"tool:Link"},
       Replaced(kCdataBesideText, "done</p>", "done" + link + "</p>")},
      {"before a CDATA section",
       kCdataBesideText,
       {"caret:1", "press:Right", "tool:Link"},
       Replaced(kCdataBesideText, "<p>F", "<p>F" + link)},
      {"after blanks written as references",
       kBlankReferences,
       {"tool:Link"},
       Replaced(kBlankReferences, "chips</p>", "chips" + link + "</p>")},
      {"before a blank written as a reference",
       kBlankReferences,
       {"caret:1", "press:End", "press:Home", "press:Right", "press:Right", "press:Right", "press:Right", "tool:Link"},
       Replaced(kBlankReferences, "Fish&#32;", "Fish" + link + "&#32;")},
  };
  for (const std::string platform : {"~alldevices:1.0", "wap:1.1"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(platform + ": " + c.name);
      // The same bytes are expected for both platforms, so the outcome may not depend on whether
      // the page is kept in common form or for a device.
      const std::string edited = Edit(c.page, c.actions, platform);
      EXPECT_EQ(edited, c.expected);
      EXPECT_EQ(DtdVerdict(edited), "valid");
    }
  }
}

TEST_F(EditedPage, ATimerOpensTheCardAfterTheEventsItHas) {
  // A card's events come before its timer.
  const std::string timer =
      "    <onevent type=\"ontimer\">\n      <go href=\"#\"/>\n    </onevent>\n"
      "    <timer value=\"50\"/>\n";
  const std::string entered = "    <onevent type=\"onenterforward\"><refresh/></onevent>\n";
  // The event is put where the timer goes in the plain deck, so the two competing for the first
  // place in the card show which one yields.
  const std::string withEvent = Replaced(kTwoCards, "    <p>First", entered + "    <p>First");
  for (const std::string platform : {"~alldevices:1.0", "wap:1.1"}) {
    SCOPED_TRACE(platform);
    // With no event in the card, the timer's own event and the `<timer>` element come before the
    // first paragraph.
    const std::string plain = Edit(kTwoCards, {"tool:Timer"}, platform);
    EXPECT_EQ(plain, Replaced(kTwoCards, "    <p>First", timer + "    <p>First"));
    EXPECT_EQ(DtdVerdict(plain), "valid");
    const std::string afterEvent = Edit(withEvent, {"tool:Timer"}, platform);
    // The existing event stays first. WML requires events ahead of the timer and the timer ahead
    // of the paragraphs, so another order would also fail the verdict below.
    EXPECT_EQ(afterEvent, Replaced(withEvent, entered, entered + timer));
    EXPECT_EQ(DtdVerdict(afterEvent), "valid");
  }
}

TEST_F(EditedPage, AToolWithNowhereToGoIsRefusedSayingWhy) {
  // The second card holds a soft key only: no paragraph near the caret there.
  const std::string keys = kWmlHeader +
                           "<wml>\n"
                           "  <card id=\"one\" title=\"One\">\n"
                           "    <p>First</p>\n"
                           "  </card>\n"
                           "  <card id=\"two\" title=\"Two\">\n"
                           "    <do type=\"accept\" label=\"Go\"><go href=\"#one\"/></do>\n"
                           "  </card>\n"
                           "</wml>\n";
  const std::string invalid =
      "The tool cannot be inserted using your current selection or insertion point because it will make the "
      "document invalid.\n\nFor example, some tools may not work if you have a selection that spans multiple lines "
      "or text formats.";
  // Three different refusals: the caret in a card with no paragraph while the page has one
  // elsewhere, a page whose only paragraph went with its card, and a second timer in a card that
  // already has one.
  const struct {
    std::string page;
    std::vector<std::string> actions;
    std::string said;
  } cases[] = {
      {keys,
       {"caret:1", "press:Down", "tool:Link"},
       "This tool can only be inserted inside a paragraph.  Put the caret in one and try again."},
      {keys, {"delete-card:one", "tool:Input"}, "This tool cannot be inserted: the page has no paragraph."},
      // A card takes one timer: the all-devices page is refused as the device page is.
      {kTwoCards, {"tool:Timer", "caret:1", "tool:Timer"}, invalid},
  };
  for (const std::string platform : {"~alldevices:1.0", "wap:1.1"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(platform + ": " + ::testing::PrintToString(c.actions));
      // Naming the last action in the expected text also proves that the ones before it worked:
      // had one of them failed, the note would begin with that action instead.
      EXPECT_EQ(Edit(c.page, c.actions, platform), "(" + c.actions.back() + ": " + c.said + ")");
    }
  }
}

// Every starter tool at every place a user can put the caret in a few pages: what is saved validates.
class EveryCaretPlace : public EditedPage {};

// The result of each insertion is not spelled out here, only that it is either valid for the DTD
// or refused with a known message.
TEST_F(EveryCaretPlace, EachStarterToolLeavesADeckItsDtdAccepts) {
  // Text written every way the design sheets write otherwise, a template,
  // an event before the paragraphs, a link and a bold run.
  const std::string mixed = kWmlHeader +
                            "<wml>\n"
                            "  <template>\n"
                            "    <do type=\"prev\" label=\"Back\"><prev/></do>\n"
                            "  </template>\n"
                            "  <card id=\"first\" title=\"First\">\n"
                            "    <onevent type=\"onenterforward\"><refresh/></onevent>\n"
                            "    <p>Fish <![CDATA[a < b]]> &amp; chips&#32;<b>hot</b></p>\n"
                            "    <p>Next: <a href=\"#second\">second</a></p>\n"
                            "  </card>\n"
                            "  <card id=\"second\" title=\"Second\">\n"
                            "    <p align=\"center\">Two&nbsp;words</p>\n"
                            "  </card>\n"
                            "</wml>\n";
  const struct {
    const char* name;
    std::string page;
    std::string platform;
    // Has to be the page's actual number of paragraphs. A larger one would make a `caret:` action
    // fail, which the loop below does not accept as a refusal.
    int paragraphs;
    std::string card;  // one that can go
  } pages[] = {
      {"written every way, all devices", mixed, "~alldevices:1.0", 3, "first"},
      {"written every way, a device", mixed, "wap:1.1", 3, "first"},
      {"the sample's contact page", SampleFile("All Devices/contact.all"), "~alldevices:1.0", 4, "contact"},
  };
  // The tools the Tools Explorer gives a new user, the demonstration tool aside.
  std::vector<std::string> tools;
  for (const std::string& group : ReadToolGroups()) {
    for (const CToolInfo& tool : ReadGroupTools(group)) {
      if (!tool.m_strXMLFile.empty()) tools.push_back(tool.m_strDisplayName);
    }
  }
  // Without this an empty or shortened tool list would let the loops below pass after testing
  // little or nothing.
  ASSERT_GE(tools.size(), 9u);
  // The message for a page without any paragraph is left out on purpose of the match, so getting
  // it here is a failure.
  const std::vector<std::string> refusals = {
      "This tool can only be inserted inside a paragraph.  Put the caret in one and try again.",
      "The tool cannot be inserted using your current selection or insertion point because it will make the "
      "document invalid.\n\nFor example, some tools may not work if you have a selection that spans multiple lines "
      "or text formats."};
  for (const auto& page : pages) {
    // At both ends of each paragraph, one step into it and one step back
    // from its end; where a card was deleted; after a soft key a tool put
    // after a paragraph; one line down from the first paragraph.
    std::vector<std::vector<std::string>> places = {
        {"delete-card:" + page.card}, {"tool:Menu Key"}, {"caret:1", "press:Down"}};
    // Four places for each paragraph besides the three above: a page of three paragraphs gives 15
    // places, each tried with each tool.
    for (int n = 1; n <= page.paragraphs; ++n) {
      const std::string caret = "caret:" + std::to_string(n);
      places.push_back({caret});
      places.push_back({caret, "press:Right"});
      places.push_back({caret, "press:End"});
      places.push_back({caret, "press:End", "press:Left"});
    }
    int inserted = 0;
    for (const auto& place : places) {
      for (const std::string& tool : tools) {
        std::vector<std::string> actions = place;
        actions.push_back("tool:" + tool);
        SCOPED_TRACE(std::string(page.name) + ": " + ::testing::PrintToString(actions));
        const std::string edited = Edit(page.page, actions, page.platform);
        // A note instead of a page. It is accepted only if the tool itself was refused; a failure
        // while getting to the place stops the test.
        if (edited.starts_with("(")) {
          const std::string prefix = "(tool:" + tool + ": ";
          ASSERT_TRUE(edited.starts_with(prefix)) << edited;
          // Takes off the prefix and the closing parenthesis, leaving the bare message to compare
          // with the known ones.
          const std::string said = edited.substr(prefix.size(), edited.size() - prefix.size() - 1);
          EXPECT_NE(std::find(refusals.begin(), refusals.end(), said), refusals.end()) << said;
          continue;
        }
        ++inserted;
        EXPECT_EQ(DtdVerdict(edited), "valid") << edited;
      }
    }
    // Refusals pass the checks above, so a tool box that refused everything would too. More than
    // half must go in: with 15 places and 9 tools, 135 tries halve to 67 and at least 68 have to
    // succeed.
    EXPECT_GT(inserted, static_cast<int>(places.size() * tools.size() / 2)) << page.name;
  }
}

// The driver staged beside the program, run on `path`: its exit status and what it wrote to standard error.
std::pair<std::optional<int>, std::string> Drive(const std::string& path, const std::vector<std::string>& actions) {
  const std::string errors = DesignWorld::Get().project->Str() + "/driver-errors.txt";
  // The shell is there only to send standard error to a file. In its script `$0` is `sh` and `$1`
  // the error file; after the shift, `"$@"` is the driver with its arguments, each kept whole even
  // with a blank in it, as in `tool:Menu Key`. `exec` puts the driver in the shell's place, so the
  // status waited for is the driver's own. The file is emptied at each run.
  std::vector<std::string> argv{"/bin/sh",
                                "-c",
                                "f=$1; shift; exec \"$@\" 2>\"$f\"",
                                "sh",
                                errors,
                                DesignWorld::Get().installFolder + "/tellmar-design-edit",
                                "--platform",
                                "~alldevices:1.0",
                                path};
  // The actions follow the path, in the order they are to be done.
  argv.insert(argv.end(), actions.begin(), actions.end());
  ChildProcess run;
  if (!run.Start(argv)) return {std::nullopt, "(not started)"};
  const std::optional<int> status = run.Wait(std::chrono::seconds(60));
  return {status, ReadFile(errors)};
}

TEST_F(EditedPage, TheDriverSavesOnlyAfterEveryActionWorked) {
  const std::string path = DesignWorld::Get().project->Write("driven.all", kTabbed);
  // The first action works and the second cannot, so a driver that saved after each action would
  // leave `Zq` in the file.
  const auto [failed, said] = Drive(path, {"type:1:Zq", "delete-card:nowhere"});
  EXPECT_EQ(failed, std::optional<int>(1));
  EXPECT_NE(said.find("no card \"nowhere\""), std::string::npos) << said;
  EXPECT_EQ(ReadFile(path), kTabbed);

  // The same file is used again, still as it was written, which shows that the failed run does not
  // stand in the way of a later one.
  const auto [done, quiet] = Drive(path, {"delete-card:first"});
  EXPECT_EQ(done, std::optional<int>(0)) << quiet;
  EXPECT_EQ(ReadFile(path), WithoutCard(kTabbed, "first"));
}

}  // namespace
}  // namespace tellmar::test
