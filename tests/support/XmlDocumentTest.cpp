/*
 * Pins down how CXmlDocument loads, reports, edits and saves XML, from texts, files and streams.
 * The fixture gives each test a fresh document that may read from the fixtures folder, and most
 * tests load a text, act on the nodes and compare the serialised result or the four state flags.
 * Results are compared with exact codes, because S_FALSE, the answer to a text that does not
 * parse, counts as success for SUCCEEDED. The last test turns on parse reuse and feeds one
 * document a chain of edits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDir.h"
#include "model/support/XmlDocument.h"
#include "model/support/XmlSettingsDocument.h"
#include "xml/Stream.h"

using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;
using tellmar::xml::MemoryStream;
using tellmar::xml::Node;

namespace {

const std::string kFixtures = TELLMAR_FIXTURES_DIR;

std::string Page(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE wml SYSTEM \"" + kFixtures + "/page.dtd\">\n" + body;
}

class XmlDoc : public ::testing::Test {
 protected:
  void SetUp() override { doc.SetAllowedRoots({kFixtures}); }

  // Uses EXPECT rather than ASSERT, so one wrong flag does not hide the others. The order of the
  // arguments is created, root, parsed, valid.
  void ExpectFlags(bool created, bool root, bool parsed, bool valid) {
    EXPECT_EQ(doc.IsCreated(), created);
    EXPECT_EQ(doc.IsRootLoaded(), root);
    EXPECT_EQ(doc.IsParsed(), parsed);
    EXPECT_EQ(doc.IsValid(), valid);
  }

  // A failed query becomes a null Node, which a test can check instead of dereferencing an error
  // result.
  Node Select(const std::string& xpath) {
    auto n = doc.GetDomDocument().AsNode().SelectSingleNode(xpath);
    return n.ok() ? *n : Node();
  }

  CXmlDocument doc;
};

// An ill-formed text leaves a created document without a root. An invalid one keeps its tree and
// loses only the valid flag, and only if validation was asked for: without it the same text counts
// as valid.
TEST_F(XmlDoc, FlagsAfterGoodIllFormedAndInvalidTexts) {
  struct Case {
    const char* name;
    std::string text;
    BOOL validate;
    HRESULT result;
    bool created, root, parsed, valid;
  } cases[] = {
      {"good", Page("<wml><card>x</card></wml>"), FALSE, S_OK, true, true, true, true},
      {"good validated", Page("<wml><card>x</card></wml>"), TRUE, S_OK, true, true, true, true},
      {"ill-formed", Page("<wml><card>x</wml>"), TRUE, S_FALSE, true, false, false, false},
      {"invalid unvalidated", Page("<wml><b/></wml>"), FALSE, S_OK, true, true, true, true},
      {"invalid", Page("<wml><b/></wml>"), TRUE, S_FALSE, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc.LoadXml(Page("<wml><card/></wml>"), FALSE);  // a loaded document first: every load starts afresh
    EXPECT_EQ(doc.LoadXml(c.text, c.validate), c.result);
    ExpectFlags(c.created, c.root, c.parsed, c.valid);
    EXPECT_EQ(doc.GetRootElement().IsNull(), !c.root);
  }
}

TEST_F(XmlDoc, ErrorTexts) {
  // A document that has not loaded anything has a message of its own, distinct from the empty text
  // after a good load.
  EXPECT_EQ(doc.GetParseErrorText(), "Document not loaded.");

  ASSERT_EQ(doc.LoadXml("<wml>\n<card>\n</wml>", FALSE), S_FALSE);
  const std::string text = doc.GetParseErrorText();
  EXPECT_NE(text.find("  Line: 3."), std::string::npos) << text;
  // The suffix is ten characters long, with its two leading blanks and the full stop, so nothing
  // may follow the line number.
  EXPECT_EQ(text.substr(text.size() - 10), "  Line: 3.");
  int filePos = -1, line = -1, linePos = -1;
  doc.GetErrorPosition(&filePos, &line, &linePos);
  EXPECT_EQ(line, 3);
  EXPECT_GT(linePos, 0);
  // The two lines before the fault hold 6 and 7 characters with their line breaks, 13 together, so
  // an offset into the whole text must lie beyond that.
  EXPECT_GT(filePos, 13);
  // Each out pointer is optional; the call only has to survive nulls.
  doc.GetErrorPosition(nullptr, nullptr, nullptr);

  ASSERT_EQ(doc.LoadXml(Page("<wml>\n<card>\n<b/></card></wml>"), TRUE), S_FALSE);
  const std::string invalid = doc.GetParseErrorText();
  EXPECT_NE(invalid.find("  Line: 4."), std::string::npos) << invalid;

  ASSERT_EQ(doc.LoadXml(Page("<wml><card/></wml>"), TRUE), S_OK);
  EXPECT_EQ(doc.GetParseErrorText(), "");
}

// A Node keeps the tree it came from readable after the document has moved on. It no longer
// belongs to the document, though, so it cannot become the current node again.
TEST_F(XmlDoc, HandlesOutliveAReparse) {
  ASSERT_EQ(doc.LoadXml(Page("<wml><card id='a'>one</card></wml>"), FALSE), S_OK);
  Node card = Select("//card");
  ASSERT_TRUE(doc.SetCurrentNode(card));
  Node root = doc.GetRootElement();

  ASSERT_EQ(doc.LoadXml(Page("<wml><card id='b'>two</card></wml>"), FALSE), S_OK);
  Node current;
  doc.GetCurrentNode(current);
  EXPECT_TRUE(current.IsNull());  // a new load drops the current node
  EXPECT_EQ(card.Text(), "one");  // ...but the old node is still there to read
  EXPECT_EQ(root.Name(), "wml");
  EXPECT_FALSE(doc.IsNodeOfDocument(card));
  EXPECT_FALSE(doc.SetCurrentNode(card));

  doc.Reset();
  EXPECT_EQ(card.GetAttribute("id"), "a");
}

// The first argument of InsertNode chooses the place relative to the reference node: 0 before it,
// 1 as its first child, 2 as its last child, 3 after it. The expected text below shows all four
// around card a.
TEST_F(XmlDoc, CurrentNodeInsertionAndRemoval) {
  ASSERT_EQ(doc.LoadXml("<wml><card id='a'><p/></card><card id='b'/></wml>", FALSE), S_OK);
  CXmlDocument other;
  ASSERT_EQ(other.LoadXml("<wml><card/></wml>", FALSE), S_OK);
  Node a = Select("//card[@id='a']");
  Node b = Select("//card[@id='b']");
  ASSERT_TRUE(doc.SetCurrentNode(a));
  EXPECT_FALSE(doc.SetCurrentNode(other.GetRootElement()));
  Node current;
  doc.GetCurrentNode(current);
  EXPECT_EQ(current, a);

  // Creates an element that belongs to doc but has no place in the tree yet; a node of another
  // document is refused further down.
  auto make = [&](const char* name) { return *doc.GetDomDocument().CreateElement(name); };
  EXPECT_TRUE(doc.InsertNode(0, a, make("w0")));
  EXPECT_TRUE(doc.InsertNode(1, a, make("w1")));
  EXPECT_TRUE(doc.InsertNode(2, a, make("w2")));
  EXPECT_TRUE(doc.InsertNode(3, a, make("w3")));
  EXPECT_TRUE(doc.InsertNode(1, b, make("only")));  // no children: appended
  EXPECT_FALSE(doc.InsertNode(4, a, make("bad")));
  // A sibling of the root would give the document a second top-level element.
  EXPECT_FALSE(doc.InsertNode(0, doc.GetRootElement(), make("beside-root")));
  EXPECT_FALSE(doc.InsertNode(2, a, other.GetRootElement()));
  std::string xml;
  ASSERT_EQ(doc.GetXml(xml), S_OK);
  // Attributes come back in double quotes whatever the source used, no declaration is invented,
  // and a line break ends the text.
  EXPECT_EQ(xml, "<wml><w0/><card id=\"a\"><w1/><p/><w2/></card><w3/><card id=\"b\"><only/></card></wml>\n");

  EXPECT_FALSE(doc.RemoveNode(other.GetRootElement().FirstChild()));
  // Card a is still the current node here, so removing it must clear that too; otherwise the
  // document would point at a node outside its tree.
  EXPECT_TRUE(doc.RemoveNode(a));
  doc.GetCurrentNode(current);
  EXPECT_TRUE(current.IsNull());
  EXPECT_FALSE(doc.RemoveNode(a));  // already out of the tree
}

// The declaration is written back only if the source had one, and the second load must not inherit
// it from the first. GetText returns the bare text, without the line break that GetXml adds.
TEST_F(XmlDoc, DeclarationKeptAndOmitted) {
  std::string xml;
  ASSERT_EQ(doc.LoadXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<wml/>", FALSE), S_OK);
  ASSERT_EQ(doc.GetXml(xml), S_OK);
  EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<wml/>\n");
  ASSERT_EQ(doc.LoadXml("<wml>\u00e9</wml>", FALSE), S_OK);
  ASSERT_EQ(doc.GetXml(xml), S_OK);
  EXPECT_EQ(xml, "<wml>\u00e9</wml>\n");
  ASSERT_EQ(doc.GetText(xml), S_OK);
  EXPECT_EQ(xml, "\u00e9");
}

TEST_F(XmlDoc, WithoutADomTheReadersRefuse) {
  // The seed value shows that a refused read leaves the caller's string alone.
  std::string out = "kept";
  EXPECT_EQ(doc.GetXml(out), E_POINTER);
  EXPECT_EQ(doc.GetText(out), E_POINTER);
  EXPECT_EQ(out, "kept");
}

// The file holds é as the single ISO-8859-1 byte E9, while nodes hand out UTF-8. Saving converts
// back to the declared encoding, so the new è has to land as the byte E8.
TEST_F(XmlDoc, FilesLoadAndSaveAtomically) {
  TempDir dir("xmldoc-files");
  const std::string path =
      dir.Write("site.zpj", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Project>\xe9</Project>");
  ASSERT_EQ(doc.LoadFile(path, FALSE), S_OK);
  ExpectFlags(true, true, false, true);  // a file load does not mark the document parsed
  EXPECT_EQ(doc.GetRootName(), "Project");
  EXPECT_EQ(doc.GetRootElement().Text(), "\u00e9");
  ASSERT_TRUE(doc.GetRootElement().SetText("\u00e8").ok());
  ASSERT_EQ(doc.Save(), S_OK);
  EXPECT_EQ(ReadAll(path), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Project>\xe8</Project>\n");

  // SaveAs creates the missing folders copy and of.
  ASSERT_EQ(doc.SaveAs(dir / "copy/of/site.zpj"), S_OK);
  EXPECT_EQ(ReadAll(dir / "copy/of/site.zpj"), ReadAll(path));
  // A plain file named blocked stands where a folder is needed, so this save has to fail; failing
  // HRESULTs are negative.
  dir.Write("blocked", "x");
  EXPECT_LT(doc.SaveAs(dir / "blocked/site.zpj"), 0);
}

// A broken file and a missing one look the same to the caller: S_FALSE, a created document without
// a root, and an error text that carries a line.
TEST_F(XmlDoc, AFileThatDoesNotParseIsNeverLoaded) {
  TempDir dir("xmldoc-bad");
  for (const std::string& path : {dir.Write("broken.xml", "<a><b></a>"), dir / "missing.xml"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(doc.LoadFile(path, FALSE), S_FALSE);
    ExpectFlags(true, false, false, false);
    EXPECT_TRUE(doc.GetRootElement().IsNull());
    EXPECT_NE(doc.GetParseErrorText().find("  Line: "), std::string::npos);
    EXPECT_EQ(doc.Save(), S_OK);  // nothing to save: the file is left alone
  }
  // Save was called after the failed load, so this would catch a save that emptied the file.
  EXPECT_EQ(ReadAll(dir / "broken.xml"), "<a><b></a>");
}

// The same invalid page gives S_FALSE from LoadXml, but a file load returns S_OK and keeps the
// root. Here a caller learns of the invalid content from IsValid or the error text, not from the
// result.
TEST_F(XmlDoc, FileValidationKeepsTheRoot) {
  TempDir dir("xmldoc-valid");
  const std::string path = dir.Write("p.wml", Page("<wml><b/></wml>"));
  EXPECT_EQ(doc.LoadFile(path, TRUE), S_OK);
  ExpectFlags(true, true, false, false);
  EXPECT_NE(doc.GetParseErrorText().find("  Line: 3."), std::string::npos);
}

// The stream is moved to offset 5 first, so a load that began at the current position would miss
// the start. The new root text is shorter than the old, <a/> against <a><b/></a>, so a save that
// did not cut the stream would leave a tail.
TEST_F(XmlDoc, StreamsLoadFromTheStartAndSaveOverEverything) {
  auto stream = std::make_shared<MemoryStream>("<?xml version=\"1.0\"?>\n<a><b/></a>");
  ASSERT_TRUE(stream->Seek(5).ok());
  ASSERT_EQ(doc.LoadStream(stream, FALSE), S_OK);
  ASSERT_TRUE(doc.GetRootElement().RemoveChild(doc.GetRootElement().FirstChild()).ok());
  ASSERT_EQ(doc.Save(), S_OK);
  EXPECT_EQ(stream->Data(), "<?xml version=\"1.0\"?>\n<a/>\n");

  MemoryStream out;
  ASSERT_EQ(doc.SaveToStream(out), S_OK);
  EXPECT_EQ(out.Data(), stream->Data());
}

TEST_F(XmlDoc, CreateNew) {
  TempDir dir("xmldoc-new");
  EXPECT_EQ(doc.Save(), S_OK);  // no root: nothing written
  // Only the target is set at this point; the document gets its content through the DOM below.
  ASSERT_EQ(doc.CreateNewFile(dir / "new.xml"), S_OK);
  ExpectFlags(true, false, false, false);
  // The refused call still drops the rootless DOM, which is why the same call succeeds right after
  // it.
  EXPECT_EQ(doc.CreateNew(), E_FAIL);  // a DOM without a root is still there
  EXPECT_FALSE(doc.IsCreated());
  ASSERT_EQ(doc.CreateNew(), S_OK);

  auto& dom = doc.GetDomDocument();
  ASSERT_TRUE(dom.AsNode().AppendChild(*dom.CreateProcessingInstruction("xml", "version='1.0'")).ok());
  ASSERT_TRUE(dom.AsNode().AppendChild(*dom.CreateElement("Settings")).ok());
  // Nodes appended straight to the DOM are not noticed by the document. This call picks up the new
  // root, and without a root Save would write nothing.
  ASSERT_EQ(doc.LoadRootElement(), S_OK);
  ASSERT_EQ(doc.Save(), S_OK);
  // The path given to CreateNewFile has survived both CreateNew calls.
  EXPECT_EQ(ReadAll(dir / "new.xml"), "<?xml version='1.0'?>\n<Settings/>\n");

  ASSERT_EQ(doc.LoadXml("<wml/>", FALSE), S_OK);
  ASSERT_EQ(doc.CreateNew(), S_OK);  // a loaded document is reset first
  EXPECT_EQ(doc.LoadRootElement(), S_FALSE);
  EXPECT_FALSE(doc.IsRootLoaded());
}

// The DTD turns &nbsp; into U+00A0, the processing instruction keeps its place inside the text,
// and the exact <p> shows that validating added no attributes to it.
TEST_F(XmlDoc, PagesKeepTheirMarkersAndGetNoDefaults) {
  ASSERT_EQ(doc.LoadXml(Page("<wml><card><p>a<?ZORVEKTELLMAR_CARET ?>&nbsp;</p></card></wml>"), TRUE), S_OK);
  std::string xml;
  ASSERT_EQ(doc.GetXml(xml), S_OK);
  EXPECT_NE(xml.find("<p>a<?ZORVEKTELLMAR_CARET ?>\u00a0</p>"), std::string::npos) << xml;
}

// The entity points outside the allowed folder. The load must fail as a whole, not yield an r with
// the reference left empty, and the message names the path that was refused.
TEST_F(XmlDoc, HostileTextsAreRefusedAsParseErrors) {
  EXPECT_EQ(doc.LoadXml("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>", FALSE), S_FALSE);
  ExpectFlags(true, false, false, false);
  EXPECT_NE(doc.GetParseErrorText().find("/etc/passwd"), std::string::npos);
}

// Blank text between inline elements is text of the page: only element-only
// content (a deck, a card, a select list, a table row...) loses it, with or
// without a DTD to say so.
TEST_F(XmlDoc, BlankTextStaysInMixedContent) {
  struct Case {
    const char* parent;
    bool kept;
  } cases[] = {
      {"p", true},         {"td", true},    {"a", true},       {"anchor", true}, {"option", true},
      {"fieldset", true},  {"pre", true},   {"body", true},    {"wml", false},   {"card", false},
      {"template", false}, {"head", false}, {"select", false}, {"tr", false},    {"ul", false},
  };
  for (const auto& c : cases) {
    const std::string parent = c.parent;
    CXmlDocument page;
    ASSERT_EQ(page.LoadXml("<" + parent + "><b>Hot</b> <i>dog</i></" + parent + ">", FALSE), S_OK) << parent;
    // Three nodes are b, the blank and i; two mean the blank was dropped.
    EXPECT_EQ(page.GetRootElement().ChildNodes().size(), c.kept ? 3u : 2u) << parent;
  }
  // Settings files are indented: their blank text goes between all elements.
  CXmlSettingsDocument settings;
  // Name and Type remain; with the three runs of indentation there would be five children.
  ASSERT_EQ(settings.LoadXml("<Project>\n  <Name>x</Name>\n  <Type>1</Type>\n</Project>", FALSE), S_OK);
  EXPECT_EQ(settings.GetRootElement().ChildNodes().size(), 2u);
}

}  // namespace

// A page re-parsed card by card counts again only the cards it replaced:
// after every edit the count equals a count of the whole tree, whether the
// edit left the first card's node in place or not.
TEST_F(XmlDoc, ElementCountsFollowEveryEditAsAWholeCountWould) {
  // Lets later loads keep the nodes of cards whose text did not change; the identity check in the
  // loop depends on it.
  doc.ReuseParses();
  struct Edit {
    const char* what;
    std::string body;
    bool sameFirstCard;  // the edit left the first card's node in place
  };
  // The order matters, since each text is an edit of the one before it. The first has no
  // predecessor and the last changes card a itself, so these two expect a new first node.
  const Edit edits[] = {
      {"the first text", "<wml><card id='a'>one</card><card id='b'><p>x</p></card><card id='c'/></wml>", false},
      {"a word typed in a card", "<wml><card id='a'>one</card><card id='b'><p>xy</p></card><card id='c'/></wml>", true},
      {"a paragraph added to a card",
       "<wml><card id='a'>one</card><card id='b'><p>xy</p><p>z</p></card><card id='c'/></wml>", true},
      {"paragraphs in the last card",
       "<wml><card id='a'>one</card><card id='b'><p>xy</p><p>z</p></card><card id='c'><p/><p/><p/></card></wml>", true},
      {"a card's paragraphs taken out",
       "<wml><card id='a'>one</card><card id='b'></card><card id='c'><p/><p/><p/></card></wml>", true},
      {"a card added",
       "<wml><card id='a'>one</card><card id='b'></card><card id='d'><p/></card><card id='c'><p/><p/><p/>"
       "</card></wml>",
       true},
      {"a card removed", "<wml><card id='a'>one</card><card id='d'><p/></card><card id='c'><p/><p/><p/></card></wml>",
       true},
      {"the first card edited",
       "<wml><card id='a'><p>one</p></card><card id='d'><p/></card><card id='c'><p/><p/><p/>"
       "</card></wml>",
       false},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    // Taken before the load, so the comparison afterwards tells a node left in place from an equal
    // one built anew.
    const Node firstCard = Select("//card");
    ASSERT_EQ(doc.LoadXml(Page(edit.body), TRUE), S_OK);
    EXPECT_EQ(Select("//card") == firstCard, edit.sameFirstCard);
    // The right side walks the tree afresh, so a stale count for a replaced card shows up. The
    // first text, for instance, has wml, three cards and one p.
    EXPECT_EQ(doc.CountElements(), doc.GetRootElement().CountElements(static_cast<std::size_t>(-1)));
    // Counted twice, the count stays.
    EXPECT_EQ(doc.CountElements(), doc.GetRootElement().CountElements(static_cast<std::size_t>(-1)));
  }
  doc.Reset();
  EXPECT_EQ(doc.CountElements(), 0u);
}
