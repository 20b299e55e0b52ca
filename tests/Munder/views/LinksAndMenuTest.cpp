// Following links and anchors from the design view, and the context menu's entries for the construct at the caret.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PageDocFixture.h"
#include "ViewTestSupport.h"
#include "model/page/Markers.h"
#include "model/project/PropertiesExplorer.h"
#include "sheets/ElementSheets.h"
#include "views/ContextMenu.h"
#include "views/LinkTarget.h"
#include "views/MunderView.h"

namespace tellmar::test {
namespace {

using tellmar::xml::Node;

// The first "#" splits the href and percent signs are decoded after that, so "%23" yields a "#"
// inside the fragment instead of a split. An empty path means the page itself. Relative paths are
// joined to the page's folder with backslashes turned into slashes, but ".." is left as it stands.
// For a file URL trailing slashes are cut, and one with nothing behind the scheme is invalid.
TEST(LinkTargetTest, HrefsReadAsPageAndCard) {
  const std::string page = "/proj/wap/deck.wml";
  const struct {
    const char* href;
    LinkTarget::Kind kind;
    const char* path;
    const char* fragment;
  } cases[] = {
      {"#card2", LinkTarget::Kind::Local, "", "card2"},
      {"other.wml#c1", LinkTarget::Kind::Local, "/proj/wap/other.wml", "c1"},
      {"other.wml", LinkTarget::Kind::Local, "/proj/wap/other.wml", ""},
      {"sub/page.wml", LinkTarget::Kind::Local, "/proj/wap/sub/page.wml", ""},
      {"sub\\page.wml", LinkTarget::Kind::Local, "/proj/wap/sub/page.wml", ""},
      {"../up.wml", LinkTarget::Kind::Local, "/proj/wap/../up.wml", ""},
      {"file:///srv/site/a.wml#x", LinkTarget::Kind::Local, "/srv/site/a.wml", "x"},
      {"FILE:///srv/site/dir//", LinkTarget::Kind::Local, "/srv/site/dir", ""},
      {"my%20page.wml#c%231", LinkTarget::Kind::Local, "/proj/wap/my page.wml", "c#1"},
      {"a.wml#x#y", LinkTarget::Kind::Local, "/proj/wap/a.wml", "x#y"},
      {"http://example.com/a.wml", LinkTarget::Kind::Http, "", ""},
      {"go.wml?u=HTTP:x", LinkTarget::Kind::Http, "", ""},
      {"file://", LinkTarget::Kind::Invalid, "", ""},
  };
  // An Http result leaves path and fragment empty. The "http:" counts in either case and even
  // inside a query, which is why "go.wml?u=HTTP:x" is not taken for a local page.
  for (const auto& c : cases) {
    const LinkTarget target = ResolveLinkTarget(c.href, page);
    EXPECT_EQ(target.kind, c.kind) << c.href;
    EXPECT_EQ(target.path, c.path) << c.href;
    EXPECT_EQ(target.fragment, c.fragment) << c.href;
  }
  // The limit is inclusive: a link of exactly kMaxLinkLength characters still resolves, and one
  // more makes it invalid.
  EXPECT_EQ(ResolveLinkTarget(std::string(kMaxLinkLength, 'a'), page).kind, LinkTarget::Kind::Local);
  EXPECT_EQ(ResolveLinkTarget(std::string(kMaxLinkLength + 1, 'a'), page).kind, LinkTarget::Kind::Invalid);
}

// The ids of the entries, 0 for a separator.
std::vector<unsigned> Ids(const std::vector<ContextMenuEntry>& entries) {
  std::vector<unsigned> ids;
  for (const ContextMenuEntry& entry : entries) ids.push_back(entry.id);
  return ids;
}

// The entries depend on the elements around the node, not on the node alone: "go" inside an anchor
// gives the anchor's entries, "option" those of its select and "prev" those of its "do". Each
// group ends with a separator, and the follow command forms a group of its own ahead of the
// properties. An image in a link puts both properties into one group.
TEST(ContextMenuTest, EntriesFollowTheConstructsAboveTheCaret) {
  using namespace context_cmd;
  // The two comments differ only in their text: the one beginning with ZORVEKSCRIPT is offered as
  // a script, the other as a comment.
  const std::string deck =
      "<wml><card id=\"c1\"><timer value=\"10\"/><p>plain <a href=\"#c2\">link <img src=\"i.png\" alt=\"\"/></a>"
      "<anchor id=\"an\">go<go href=\"#c2\"/></anchor><select id=\"s\"><option>o</option></select>"
      "<!--note--><!--ZORVEKSCRIPT x--></p><do type=\"accept\" id=\"d\"><prev/></do></card></wml>";
  CXmlDocument dom;
  ASSERT_EQ(dom.LoadXml(deck, FALSE), S_OK);
  // Uses EXPECT because ASSERT needs a function returning void. A path that selects nothing
  // reports itself and yields an empty node, for which the caller's comparison still runs.
  const auto at = [&](const char* xpath) {
    Result<Node> node = dom.GetDomDocument().AsNode().SelectSingleNode(xpath);
    EXPECT_TRUE(node.ok() && *node) << xpath;
    return node.ok() ? *node : Node();
  };
  const struct {
    const char* xpath;
    std::vector<unsigned> ids;
  } cases[] = {
      {"/wml/card/p/text()[1]", {}},
      {"/wml/card/timer", {kTimerProperties, 0}},
      {"/wml/card/p/anchor", {kFollowAnchor, 0, kAnchorProperties, 0}},
      {"/wml/card/p/anchor/go", {kFollowAnchor, 0, kAnchorProperties, 0}},
      {"/wml/card/p/a/text()", {kFollowLink, 0, kLinkProperties, 0}},
      {"/wml/card/p/a/img", {kFollowLink, 0, kLinkProperties, kImageProperties, 0}},
      {"/wml/card/p/select/option", {kSelectListProperties, 0}},
      {"/wml/card/p/comment()[1]", {kEditComment, 0}},
      {"/wml/card/p/comment()[2]", {kEditScript, 0}},
      {"/wml/card/do/prev", {kAssignKeyProperties, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ids(ContextMenuElementEntries(at(c.xpath))), c.ids) << c.xpath;

  // The entries go in before "Page Properties...", the standard menu around them unchanged.
  const std::vector<unsigned> plain = Ids(BuildContextMenuEntries(Node()));
  // Thirteen entries, separators included. An empty node adds none, so this is also the smallest
  // menu.
  const std::vector<unsigned> standard = {
      kCut, kCopy, kPaste, 0, kSelectAll, 0, kFont, kParagraph, kBulletsNumbering, 0, kPageProperties, 0, kViewSource};
  EXPECT_EQ(plain, standard);
  std::vector<unsigned> withAnchor = standard;
  // Index 10 is kPageProperties, counting the separators at 3, 5 and 9. The position has to be
  // adjusted when the standard menu changes.
  withAnchor.insert(withAnchor.begin() + 10, {kFollowAnchor, 0, kAnchorProperties, 0});
  EXPECT_EQ(Ids(BuildContextMenuEntries(at("/wml/card/p/anchor"))), withAnchor);
}

// A sheet runner that records the sheets asked for and cancels them.
class RecordingRunner : public ISheetRunner {
 public:
  // Keeps a reference, so the log must outlive the runner. The fixture owns the log, and the
  // entries remain after the runner is gone.
  explicit RecordingRunner(std::vector<std::string>& log) : log_(log) {}
  bool RunAnchorSheet(CAnchorData&) override { return Log("anchor"); }
  bool RunAssignKeySheet(CAssignKeyData&) override { return Log("do"); }
  bool RunAssignEventSheet(CAssignEventData&) override { return Log("onevent"); }
  bool RunTimerSheet(CTimerData&) override { return Log("timer"); }
  bool RunSelectSheet(CSelectData&) override { return Log("select"); }
  // Logs the same name as RunSelectSheet, so the log does not tell the two select sheets apart.
  bool RunSelectWMLSheet(CSelectWMLData&) override { return Log("select"); }
  bool RunPagePropertiesSheet(CPagePropertiesData&, DWORD) override { return Log("page"); }
  void ShowSourceView(CMunderDoc&) override {}

 private:
  // The false result stands for a cancelled sheet, so a test can check which sheet was asked for
  // without any data being filled in.
  bool Log(const char* sheet) {
    log_.push_back(sheet);
    return false;
  }
  std::vector<std::string>& log_;
};

// The project tree hands out the open test pages by path.
class PageTree : public FakeProjectTree {
 public:
  // The path is recorded before the lookup, so a request for an unknown page shows up in asked
  // too. Such a page gives null, as a file that cannot be opened would.
  CMunderDoc* OpenFile(const std::string& path) override {
    asked.push_back(path);
    const auto it = pages.find(path);
    return it == pages.end() ? nullptr : it->second;
  }
  // The documents are not owned; they belong to the fixture.
  std::map<std::string, CMunderDoc*> pages;
  std::vector<std::string> asked;
};

// The links are picked by position in the tests: a[1] leads to a card of this page, a[2] to a card
// that does not exist, a[3] to the other page and a[4] to the web. The anchor holds a "prev" and
// thus no href, and the last card's id has an apostrophe. Changing the order breaks the XPaths
// below.
const std::string kDeck =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml><card id=\"c1\"><p><a href=\"#c2\">to two</a> <a href=\"#nope\">bad</a> "
    "<a href=\"other.wml#o2\">other</a> <a href=\"http://x/\">web</a>"
    "<anchor>back<prev/></anchor></p></card>"
    "<card id=\"c2\"><p>two</p></card><card id=\"it's\"><p>three</p></card></wml>\n";
const std::string kOther =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml><card id=\"o1\"><p>one</p></card><card id=\"o2\"><p>two</p></card></wml>\n";

class FollowLinkTest : public PageDocTest {
 protected:
  // Only other.wml is registered in the tree; the deck is not, so a link within the deck has to
  // work without asking for a file. The factory makes a new runner for each use, and all of them
  // write to the fixture's one list.
  void SetUp() override {
    PageDocTest::SetUp();
    shell().mainFrame.projectTree = &tree;
    shell().mainFrame.propertiesExplorer = &shell().propertiesExplorer;
    Open(deck, deckView, deckFrame, Page("deck.wml", kDeck));
    Open(other, otherView, otherFrame, Page("other.wml", kOther));
    tree.pages[PathOf("other.wml")] = &other;
    deckView.GetContextCommands().SetSheetRunnerFactory([this] { return std::make_unique<RecordingRunner>(sheets); });
  }
  // Both documents are closed before the base fixture is torn down.
  void TearDown() override {
    deck.OnCloseDocument();
    other.OnCloseDocument();
    PageDocTest::TearDown();
  }
  // The frame and the document are tied together before the entry opens, and the view is updated
  // last, when there is a document to show.
  void Open(CMunderDoc& doc, CMunderView& view, TestPageFrame& frame, FakePageEntry& entry) {
    entry.commonForm = true;
    entry.platformId = "~alldevices:1.0";
    doc.SetFrame(&frame);
    frame.document = &doc;
    ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
    static_cast<CZorvekEditView&>(view).OnInitialUpdate(&doc);
  }
  // Makes the deck's node at `xpath` its current node, as a caret there does.
  void CaretAt(const char* xpath) {
    // A failed ASSERT leaves only this helper. The test goes on, with the current node unchanged.
    Result<Node> node = deck.GetXmlDocument().GetDomDocument().AsNode().SelectSingleNode(xpath);
    ASSERT_TRUE(node.ok() && *node) << xpath;
    ASSERT_TRUE(deck.GetXmlDocument().SetCurrentNode(*node));
  }
  // The id of the card the caret marker stands in, "" when none.
  static std::string CaretCard(CMunderDoc& doc) {
    // Reads the caret from the markup: ExtractMarkers takes the markers out and gives the caret's
    // offset in the remaining text, and the search then runs backwards to the nearest card tag.
    std::string text;
    doc.GetMarkup(text);
    int caret = -1;
    ExtractMarkers(text, &caret, nullptr, nullptr);
    if (caret < 0) return "";
    const std::size_t open = text.rfind("<card id=\"", static_cast<std::size_t>(caret));
    if (open == std::string::npos) return "";
    // The text searched for is 10 characters long, so a tag found at 200 has its id starting at
    // 210, and it runs to the next quote. This works only while id is the first attribute of the
    // card.
    const std::size_t from = open + 10;
    return text.substr(from, text.find('"', from) - from);
  }

  PageTree tree;
  CMunderDoc deck, other;
  CMunderView deckView, otherView;
  TestPageFrame deckFrame, otherFrame;
  std::vector<std::string> sheets;
};

TEST_F(FollowLinkTest, LinksOpenPagesAndPutTheCaretInTheCard) {
  EXPECT_TRUE(deckView.GetContextCommands().FollowLink("#c2"));
  EXPECT_EQ(CaretCard(deck), "c2");
  // The view's state must record the placed caret as well, not only the document's markup.
  EXPECT_TRUE(deckView.GetState().IsCaretPlaced());

  EXPECT_TRUE(deckView.GetContextCommands().FollowLink("other.wml#o2"));
  // One path was asked for, although two links were followed: "#c2" stays in the deck and never
  // reaches the tree.
  EXPECT_EQ(tree.asked, std::vector<std::string>{PathOf("other.wml")});
  EXPECT_EQ(CaretCard(other), "o2");

  // A page alone opens with its caret where its own load puts it.
  EXPECT_TRUE(deckView.GetContextCommands().FollowLink("other.wml"));
  // The tree has no such page, so the result is false. FollowLink itself shows no message; the
  // reports in the next tests come from running the command.
  EXPECT_FALSE(deckView.GetContextCommands().FollowLink("missing.wml"));
  EXPECT_TRUE(Messages().empty());
}

// Put between quotes in an XPath, "it's" would end the string early and the crafted id further
// down would match card c2. Comparing the id as plain text finds the first and rejects the second.
TEST_F(FollowLinkTest, CardIdsAreComparedNotPutIntoAQuery) {
  EXPECT_FALSE(deckView.GetContextCommands().FollowLink("#nope"));
  EXPECT_TRUE(deckView.GetContextCommands().FollowLink("#it's"));
  EXPECT_EQ(CaretCard(deck), "it's");
  // An id crafted as a query selects nothing.
  EXPECT_FALSE(deckView.GetContextCommands().FollowLink("#c1' or @id='c2"));
  // A failed follow leaves the caret in the card it was in before.
  EXPECT_EQ(CaretCard(deck), "it's");
}

// The failure depends on what the caret stands in. A link that leads nowhere shows the properties
// explorer, and an anchor without an href opens its own sheet. In a paragraph without a link the
// message has an empty href and nothing opens. The http link is reported twice, first as
// unsupported and then as not followed.
TEST_F(FollowLinkTest, FailedFollowsBeepSayWhyAndOpenTheProperties) {
  const struct {
    const char* caretAt;
    unsigned command;
    std::vector<std::string> messages;
    int propertiesShown;
    std::vector<std::string> sheets;
  } cases[] = {
      {"/wml/card[1]/p/a[2]/text()",
       context_cmd::kFollowLink,
       {"Unable to follow link (#nope)\nThe link is either invalid or not contained within the current project."},
       1,
       {}},
      {"/wml/card[1]/p/a[4]",
       context_cmd::kFollowLink,
       {"Following an http link is not yet supported",
        "Unable to follow link (http://x/)\nThe link is either invalid or not contained within the current project."},
       1,
       {}},
      {"/wml/card[1]/p/anchor/prev",
       context_cmd::kFollowAnchor,
       {"Bad href! ()\nPlease verify document exists in the project."},
       0,
       {"anchor"}},
      {"/wml/card[2]/p",
       context_cmd::kFollowLink,
       {"Unable to follow link ()\nThe link is either invalid or not contained within the current project."},
       0,
       {}},
  };
  for (const auto& c : cases) {
    // The shell and the sheet list last for the whole test, so each row must start from cleared
    // records or it would count those of the row before.
    shell().prompter.messages.clear();
    shell().prompter.beeps.clear();
    shell().propertiesExplorer.shows = 0;
    sheets.clear();
    CaretAt(c.caretAt);
    // True means that the command was handled, not that the link was followed: each of these
    // follows fails.
    EXPECT_TRUE(deckView.GetContextCommands().Run(c.command));
    EXPECT_EQ(Messages(), c.messages) << c.caretAt;
    // Exactly one beep is expected, even for the http link with its two messages.
    EXPECT_EQ(shell().prompter.beeps, std::vector<UINT>{MB_ICONASTERISK}) << c.caretAt;
    EXPECT_EQ(shell().propertiesExplorer.shows, c.propertiesShown) << c.caretAt;
    EXPECT_EQ(sheets, c.sheets) << c.caretAt;
  }
}

TEST_F(FollowLinkTest, ElementCommandsReachTheirSheetsAndExplorer) {
  CaretAt("/wml/card[1]/p/anchor/prev");
  EXPECT_TRUE(deckView.GetContextCommands().Run(context_cmd::kAnchorProperties));
  // The command is accepted although the caret is in an anchor and not in a timer. It opens no
  // sheet, so the list below holds just "anchor".
  EXPECT_TRUE(deckView.GetContextCommands().Run(context_cmd::kTimerProperties));  // no timer: nothing
  EXPECT_EQ(sheets, std::vector<std::string>{"anchor"});
  EXPECT_TRUE(deckView.GetContextCommands().Run(context_cmd::kEditComment));
  // Editing a comment goes to the properties explorer and not to a sheet.
  EXPECT_EQ(shell().propertiesExplorer.editContentsCalls, 1);
  // The false result shows that Run does not handle kCut, although it is an entry of the same
  // menu.
  EXPECT_FALSE(deckView.GetContextCommands().Run(context_cmd::kCut));

  // The component's contextmenu event shows the view's menu at the event's
  // screen point and never the component's own.
  std::vector<ContextMenuEntry> shown;
  int shownX = 0, shownY = 0;
  // The lambda holds references to these locals, so no context menu may be shown once the test
  // body has ended.
  deckView.GetContextCommands().SetContextMenuPresenter(
      [&](const std::vector<ContextMenuEntry>& entries, int x, int y) {
        shown = entries;
        shownX = x;
        shownY = y;
      });
  tellmar::htmledit::EventObject event;
  event.screenX = 40;
  event.screenY = 50;
  EXPECT_EQ(deckView.OnDocumentEvent(tellmar::htmledit::dispid::kContextMenu, &event), S_OK);
  EXPECT_TRUE(event.IsCancelled());
  EXPECT_EQ(shownX, 40);
  EXPECT_EQ(shownY, 50);
  // The event also passes one node to the properties explorer, once for the one click.
  EXPECT_EQ(shell().propertiesExplorer.shownNodes.size(), 1u);
  // The caret is still in the anchor's "prev" from the start of the test, so the menu must equal
  // the one built for that node.
  EXPECT_EQ(Ids(shown), Ids(BuildContextMenuEntries(deckView.GetContextCommands().FindEnclosingNode("prev"))));
  // Thirteen standard entries plus the anchor's four: follow, separator, properties, separator.
  EXPECT_EQ(Ids(shown).size(), 13u + 4u);
}

}  // namespace
}  // namespace tellmar::test
