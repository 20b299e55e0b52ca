// Find in Project: matching rules, the cut context, one hit per line, and the walk over a project's pages.
#include "explorers/ProjectFind.h"

#include <gtest/gtest.h>

#include <map>

#include "TreeFixture.h"
#include "model/support/XmlDocument.h"
#include "model/text/ScriptLibrary.h"

namespace tellmar {
namespace {

// Tests the project search from the inside out: FindInText on a string, FindInProjectTree over a
// tree of items, then the functions that supply a page's text. The walk gets each text through a
// callback, so one fixture serves it from a map while the later tests read real files. Starts
// reduces the hits to their offsets, which makes them comparable with a plain list.
std::vector<long> Starts(const std::vector<TextHit>& hits) {
  std::vector<long> starts;
  for (const TextHit& hit : hits) starts.push_back(hit.start);
  return starts;
}

TEST(FindInText, CaseAndWholeWordRules) {
  // A whole word needs a delimiter after it, and that character must exist. In "cards card." the
  // hit at 0 fails on the "s", while the one at 6 is followed by a full stop and counts.
  struct Case {
    const char* text;
    const char* what;
    DWORD flags;
    std::vector<long> starts;
  } cases[] = {
      {"<card id=\"a\">", "card", 0, {1}},
      {"<CARD id=\"a\">", "card", 0, {1}},
      {"<CARD id=\"a\">", "card", SEARCH_MATCH_CASE, {}},
      {"a Card here", "card", SEARCH_WHOLE_WORD | SEARCH_MATCH_CASE, {}},
      {"two cards.", "card", SEARCH_WHOLE_WORD, {}},
      // The text's end is no delimiter; its start needs none.
      {"last card", "card", SEARCH_WHOLE_WORD, {}},
      {"card one", "card", SEARCH_WHOLE_WORD, {0}},
      // A rejected occurrence lets a later one on the same line count.
      {"cards card.", "card", SEARCH_WHOLE_WORD, {6}},
      {"x/card>y", "card", SEARCH_WHOLE_WORD, {2}},
      {"a,card,b", "card", SEARCH_WHOLE_WORD, {2}},
      {"nothing", "card", 0, {}},
      {"", "card", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Starts(FindInText(c.text, c.what, c.flags)), c.starts) << c.text << " / " << c.what;
  }
}

TEST(FindInText, OneHitPerLineWithItsLine) {
  const auto hits = FindInText("go go\r\nstop\ngo", "go", 0);
  // The first line takes 7 characters with its CR LF and "stop" takes 5 with its line feed, so the
  // last line starts at 12. The second "go" of the first line is not reported, and the context
  // leaves out the CR.
  ASSERT_EQ(Starts(hits), (std::vector<long>{0, 12}));
  EXPECT_EQ(hits[0].end, 2);
  EXPECT_EQ(hits[0].context, "go go");
  EXPECT_EQ(hits[1].context, "go");
}

TEST(FindInText, ContextIsCutAroundDistantHits) {
  // A hit within the first 100 characters shows the line's first 100.
  const std::string near = std::string(99, 'a') + "word" + std::string(50, 'b');
  auto hits = FindInText(near, "word", 0);
  ASSERT_EQ(hits.size(), 1u);
  // The hit starts at 99, the last place under the limit, so the context ends with the "w" and
  // cuts the rest of the word off.
  EXPECT_EQ(hits[0].context, near.substr(0, 100));

  // From 100 on: "...", 47 characters before the hit, 94 in all, "...".
  const std::string far = std::string(150, 'a') + "word" + std::string(200, 'b');
  hits = FindInText("first line\n" + far + "\nnext", "word", 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].start, 11 + 150);
  // The cut starts at 150 - 47 = 103 and holds 47 a's, the word and 43 b's, 94 in all. Offsets
  // count from the start of the text, hence the 11 for the first line, but the context counts
  // within its own line.
  EXPECT_EQ(hits[0].context, "..." + far.substr(103, 94) + "...");

  // The cut stops at the line's end.
  const std::string shortTail = std::string(120, 'a') + "word" + "cc";
  hits = FindInText(shortTail + "\nmore", "word", 0);
  ASSERT_EQ(hits.size(), 1u);
  // The cut starts at 120 - 47 = 73 and has just 53 characters left to take. The closing dots are
  // expected even though nothing of the line was left off.
  EXPECT_EQ(hits[0].context, "..." + shortTail.substr(73) + "...");
}

TEST(FindInText, ContextCountsCharactersNotBytes) {
  // 120 two-byte characters before the hit: the cut must not split one.
  std::string line;
  // The word begins at character 120 but at byte 240. Going back 47 bytes would land on byte 193,
  // the second half of a character.
  for (int i = 0; i < 120; ++i) line += "\xC3\xA9";
  line += "word";
  const auto hits = FindInText(line, "word", 0);
  ASSERT_EQ(hits.size(), 1u);
  std::string expected;
  for (int i = 0; i < 47; ++i) expected += "\xC3\xA9";
  EXPECT_EQ(hits[0].context, "..." + expected + "word...");
}

class FindInProjectTest : public ::testing::Test {
 protected:
  TreeItem AddPage(TreeItem parent, const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    texts[path] = text;
    return tree.Add(parent, kTypePageEntry, path);
  }
  BOOL Find(const std::string& what, DWORD flags, std::vector<std::unique_ptr<CFindResult>>& results) {
    CSearchRequest request;
    request.flags = flags;
    request.findText = what;
    return FindInProjectTree(
        tree.tree, 0, request,
        [this](CProjectItem& page, DWORD, std::string& text) {
          // A page whose path is not in the map has no text to give; returning false must make the
          // walk pass over it and go on.
          auto it = texts.find(page.GetFullPath());
          if (it == texts.end()) return false;
          text = it->second;
          return true;
        },
        results);
  }

  testing::TempDir dir;
  testing::SmallTree tree;
  std::map<std::string, std::string> texts;
};

TEST_F(FindInProjectTest, SearchesEveryPageAndSkipsOtherItems) {
  AddPage(0, "a.wml", "<card>\n<p>card</p>");
  const TreeItem folder = tree.Add(0, kTypeFolderEntry, dir / "f");
  AddPage(folder, "b.wml", "no hit\n<card>");
  tree.Add(folder, kTypeFile, dir / "card.txt");       // not a page
  tree.Add(folder, kTypePageEntry, dir / "gone.wml");  // its text cannot be had

  std::vector<std::unique_ptr<CFindResult>> results;
  results.push_back(std::make_unique<CFindResult>());  // earlier results stay
  EXPECT_TRUE(Find("card", SEARCH_PROJECT, results));
  // The earlier result, two hits in a.wml and one in b.wml. The second hit in a.wml is at 10: 7
  // characters for the first line and 3 for "<p>".
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[1]->fullPath, dir / "a.wml");
  EXPECT_EQ(results[1]->start, 1);
  EXPECT_EQ(results[2]->start, 10);
  EXPECT_EQ(results[2]->context, "<p>card</p>");
  EXPECT_EQ(results[3]->fullPath, dir / "b.wml");
  EXPECT_EQ(results[3]->flags, SEARCH_PROJECT);
  ASSERT_NE(results[3]->item, nullptr);

  results.clear();
  // The same text in the same tree finds nothing under SEARCH_RESOURCES, and a search without hits
  // returns FALSE.
  EXPECT_FALSE(Find("card", SEARCH_RESOURCES, results));
  EXPECT_FALSE(Find("absent", 0, results));
  EXPECT_TRUE(results.empty());
}

// Only the first level is shown: the walk fills each folder it reaches.
class FindInUnopenedFolders : public testing::TreeProject {};

TEST_F(FindInUnopenedFolders, SearchesPagesOfFoldersNeverOpened) {
  const int node = Add(0, kTypeDeviceNodeEntry, "Phone");
  const int f = Add(node, kTypeFolderEntry, "Phone/f");
  Add(f, kTypePageEntry, "Phone/f/a.wml");
  Add(node, kTypePageEntry, "Phone/b.wml");
  items.Reset("Site", P(""));
  CSearchRequest request;
  request.flags = SEARCH_PROJECT | SEARCH_MARKUP;
  request.findText = "Phone";  // each file holds its own path
  std::vector<std::unique_ptr<CFindResult>> results;
  EXPECT_TRUE(FindInProjectTree(
      tree, 0, request,
      [](CProjectItem& page, DWORD flags, std::string& text) { return ReadPageTextForSearch(page, flags, text); },
      results));
  ASSERT_EQ(results.size(), 2u);
  // The walk goes down into folder f before it reaches b.wml beside it, so the nested page comes
  // first.
  EXPECT_EQ(results[0]->fullPath, P("Phone/f/a.wml"));
  EXPECT_EQ(results[1]->fullPath, P("Phone/b.wml"));
  // Filling the folder for the search must leave it collapsed in the tree.
  EXPECT_FALSE(tree.IsExpanded(FindItem(tree, P("Phone/f"), 0, true)));
}

TEST(ReadPageTextForSearch, DecodesTheFileAsThePageDocumentDoes) {
  testing::TempDir dir;
  testing::SmallTree tree;
  // UTF-16 with a byte order mark and CR LF line ends.
  const std::string utf16("\xFF\xFE<\0c\0a\0r\0d\0>\0\r\0\n\0x\0", 20);
  const TreeItem page = tree.Add(0, kTypePageEntry, dir.Write("u.wml", utf16));
  const TreeItem latin =
      tree.Add(0, kTypePageEntry, dir.Write("l.wml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p>caf\xE9</p>"));
  std::string text;
  ASSERT_TRUE(ReadPageTextForSearch(*tree.tree.GetItemData(page), SEARCH_MARKUP, text));
  // The mark is gone and CR LF has become a single line feed.
  EXPECT_EQ(text, "<card>\nx");
  ASSERT_TRUE(ReadPageTextForSearch(*tree.tree.GetItemData(latin), SEARCH_MARKUP, text));
  EXPECT_NE(text.find("caf\xC3\xA9"), std::string::npos);
  // This only forms a path, where dir.Write would also create the file, so the read has nothing to
  // open.
  const TreeItem missing = tree.Add(0, kTypePageEntry, dir / "missing.wml");
  EXPECT_FALSE(ReadPageTextForSearch(*tree.tree.GetItemData(missing), 0, text));
}

TEST(ReadPageTextForSearch, TheDesignWindowModeSearchesTheTextAUserSees) {
  testing::TempDir dir;
  testing::SmallTree tree;
  const std::string page =
      "<?xml version=\"1.0\"?>\n<wml>\n  <card id=\"home\" title=\"Start\">\n"
      "    <p>Welcome   <b>home</b>,\n      friend.<!-- home --></p>\n"
      "    <p><?ZORVEKTELLMAR_CARET ?>Go <a href=\"#home\">Home</a><br/>then on.</p>\n"
      "  </card>\n  <card id=\"next\"><p>Next</p></card>\n</wml>\n";
  const TreeItem item = tree.Add(0, kTypePageEntry, dir.Write("a.wml", page));
  std::string text;
  // Without SEARCH_MARKUP in the flags the design text is returned. The br element ends a line
  // there just as a paragraph does.
  ASSERT_TRUE(ReadPageTextForSearch(*tree.tree.GetItemData(item), 0, text));
  // Blocks are lines, white space one blank; attributes, comments and
  // instructions leave nothing.
  EXPECT_EQ(text, "Welcome home, friend.\nGo Home\nthen on.\nNext\n");
  const auto hits = FindInText(text, "home", 0);
  // The word also stands in an id, an href and a comment. Just the two visible lines may count,
  // and "Home" matches because case is ignored.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].context, "Welcome home, friend.");
  EXPECT_EQ(hits[1].context, "Go Home");
  EXPECT_TRUE(FindInText(text, "ZORVEKTELLMAR", 0).empty());
  // The quote follows "next" in the id only, so a hit here would mean that attributes had leaked
  // into the text.
  EXPECT_TRUE(FindInText(text, "next\"", 0).empty());

  // The mark-up mode keeps the whole file; a page that does not parse has no design text.
  ASSERT_TRUE(ReadPageTextForSearch(*tree.tree.GetItemData(item), SEARCH_MARKUP, text));
  EXPECT_EQ(text, page);
  const TreeItem broken = tree.Add(0, kTypePageEntry, dir.Write("b.wml", "<wml><card>home</wml>"));
  EXPECT_FALSE(ReadPageTextForSearch(*tree.tree.GetItemData(broken), 0, text));

  // A server script is read as the page document reads it: wrapped, and not text a user sees.
  const TreeItem scripted = tree.Add(
      0, kTypePageEntry, dir.Write("s.wml", "<wml><card><p>Now <% Response.Write(x) %> home</p></card></wml>"));
  EXPECT_FALSE(ReadPageTextForSearch(*tree.tree.GetItemData(scripted), 0, text));
  const CScriptLibrary scripts(std::string(TELLMAR_SOURCE_DIR) +
                               "/tests/Munder/model/page/fixtures/install/scripts.xml");
  // Stops here if the fixture was not loaded, rather than failing less clearly at the read below.
  ASSERT_FALSE(scripts.IsEmpty());
  ASSERT_TRUE(ReadPageTextForSearch(*tree.tree.GetItemData(scripted), 0, text, &scripts));
  // The script leaves no text, and the blanks on both sides of it join into one.
  EXPECT_EQ(text, "Now home\n");
}

TEST(GetDesignText, DeepAndEmptyTrees) {
  CXmlDocument xml;
  std::string deep;
  // The 200 nested paragraphs must yield a single line: blocks without text of their own add no
  // empty lines.
  for (int i = 0; i < 200; ++i) deep += "<p>";
  deep += "x";
  for (int i = 0; i < 200; ++i) deep += "</p>";
  ASSERT_EQ(xml.LoadXml(deep, FALSE), S_OK);
  std::string text;
  GetDesignText(xml.GetDomDocument().AsNode(), text);
  EXPECT_EQ(text, "x\n");
  ASSERT_EQ(xml.LoadXml("<wml/>", FALSE), S_OK);
  // The string still holds "x" and a line feed from the first call, so the empty result shows that
  // the output is replaced, not appended to.
  GetDesignText(xml.GetDomDocument().AsNode(), text);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace tellmar
