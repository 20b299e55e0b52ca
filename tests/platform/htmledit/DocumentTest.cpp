/*
 * Loads small pages into Document objects and checks the resulting tree through lookups by tag or
 * name, the markup the serializer writes and the text as rendered. LoadXml falls back to HTML
 * reading when the text is malformed, LoadWellFormedXml refuses such text, and LoadHtml reads HTML
 * directly. A refused load leaves the earlier content in place. The tests share no state; several
 * walk a table of cases and name the failing one.
 */
#include <gtest/gtest.h>

#include "MarkupView.h"
#include "htmledit/Document.h"
#include "htmledit/Serializer.h"

using namespace tellmar::htmledit;
using htmledit_test::LoadBody;
using htmledit_test::Show;
using tellmar::ErrorKind;
using tellmar::Status;

TEST(Document, ReadsXhtmlWithNamesFoldedAndValuesKept) {
  Document doc;
  ASSERT_TRUE(doc.LoadXml("<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
                          "<base href=\"\"/></head><BODY ID=\"Top\" Class=\"Big\"><P Data-Wml=\"x\">a</P>"
                          "</BODY></html>")
                  .ok());
  ElementPtr body = doc.Body();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->TagName(), "BODY");
  EXPECT_EQ(body->Id(), "Top");
  EXPECT_EQ(body->ClassName(), "Big");
  ElementPtr p = std::static_pointer_cast<Element>(body->FirstChild());
  EXPECT_EQ(p->GetAttribute("DATA-WML"), "x");
  EXPECT_EQ(p->GetAttribute("data-wml"), "x");
  EXPECT_FALSE(p->GetAttribute("id"));
  EXPECT_EQ(doc.ElementsByTagName("base").size(), 1u);
  EXPECT_EQ(doc.ElementsByTagName("P").size(), 1u);
}

// A name matches the id or the name attribute, and its letter case counts: the upper-case id is
// not among the two cards and is found only by its own spelling.
TEST(Document, AllByNameGivesOneOrSeveralAndComparesExactly) {
  Document doc;
  LoadBody(doc,
           "<div id=\"i-wml-card\"><p>a</p></div><div id=\"i-wml-card\"></div><span name=\"n\"></span>"
           "<span id=\"I-WML-CARD\"></span>");
  EXPECT_EQ(doc.AllNamed("i-wml-card").size(), 2u);
  EXPECT_EQ(doc.AllNamed("n").size(), 1u);
  EXPECT_EQ(doc.AllNamed("I-WML-CARD").size(), 1u);
  EXPECT_TRUE(doc.AllNamed("none").empty());
}

// The first named element is the collection's first, found in a walk that
// stops there: nested, by name, by an upper-case attribute, an id beside a name.
TEST(Document, FirstByNameIsTheCollectionsFirst) {
  Document doc;
  LoadBody(doc,
           "<div><p><b><span id='deep'>d</span></b></p></div><span NAME='deep'></span>"
           "<span name='both' id='other'></span><span id='both'></span><i ID='up'></i>"
           "<span id='x' name='y'></span><span name='y'></span>");
  for (const char* name : {"deep", "both", "other", "up", "x", "y", "UP", "none", ""}) {
    const std::vector<ElementPtr> all = doc.AllNamed(name);
    // The two lookups must agree on the same element, compared by pointer. For "both" that is the
    // span matched by name, since it stands before the one matched by id.
    EXPECT_EQ(doc.FirstNamed(name), all.empty() ? nullptr : all.front()) << name;
  }
  EXPECT_EQ(doc.FirstNamed("deep")->InnerText(), "d");
}

TEST(Document, MalformedXmlFallsBackToHtml) {
  Document doc;
  // The open br, the missing end tag of p and the undeclared nbsp entity each make this bad XML.
  // The HTML reading closes the paragraph and keeps the no-break space.
  ASSERT_TRUE(doc.LoadXml("<html><body><p>a<br>b&nbsp;c</body></html>").ok());
  EXPECT_EQ(doc.Body()->InnerHtml(), "<p>a<br>b&nbsp;c</p>");
}

TEST(Document, WellFormedReadingRefusesMalformedXmlAndKeepsTheContent) {
  Document doc;
  ASSERT_TRUE(doc.LoadWellFormedXml("<html><body><p>kept</p></body></html>").ok());
  const Status refused = doc.LoadWellFormedXml("<html><body><p>a<br>b</body></html>");
  EXPECT_EQ(refused.kind(), ErrorKind::Parse);
  EXPECT_EQ(doc.Body()->InnerHtml(), "<p>kept</p>");
}

TEST(Document, EntitiesExpandOnlyWhenSimpleAndNeverFromOutside) {
  Document doc;
  // The load succeeds, but just one of the three entities is replaced: `me` has plain text as its
  // value. The external entity and the one built from other references stay in the text as
  // written, so expansion goes one level deep.
  ASSERT_TRUE(doc.LoadXml("<!DOCTYPE html [<!ENTITY me \"Joe\"><!ENTITY ext SYSTEM \"file:///etc/passwd\">"
                          "<!ENTITY nest \"&me;&me;\">]>"
                          "<html><body><p>&me; &ext; &nest;</p></body></html>")
                  .ok());
  EXPECT_EQ(doc.Body()->InnerText(), "Joe &ext; &nest;");
}

TEST(Document, TextRunsWithEntitiesBecomeOneTextNode) {
  std::string refs;
  for (int i = 0; i < 5000; ++i) refs += "&e;";
  Document doc;
  ASSERT_TRUE(doc.LoadXml("<!DOCTYPE html [<!ENTITY e \"xy\">]><html><body><p title=\"&e;-&e;\">a&e;"
                          "<![CDATA[<c>]]>b<!-- n -->" +
                          refs + "</p></body></html>")
                  .ok());
  const Element& p = *doc.Body()->FirstChild()->AsElement();
  // The children are text, comment, text. The expanded entity and the CDATA section merge with the
  // letters around them into one node, and 5000 references of two letters each make one node of
  // 10000.
  ASSERT_EQ(p.Children().size(), 3u);
  EXPECT_EQ(p.Children()[0]->Data(), "axy<c>b");
  EXPECT_EQ(p.Children()[2]->Data().size(), 10000u);
  EXPECT_EQ(p.Children()[2]->AsText()->Length(), 10000u);
  EXPECT_EQ(p.GetAttribute("title"), "xy-xy");
  EXPECT_EQ(doc.Length(), doc.EndCp(*doc.DocumentElement()));
}

TEST(Document, EntitiesThatExpandTooMuchAreRefusedAndTheOldContentStays) {
  // At 10240 bytes an entity, 90 references make 921600 bytes and pass, while 1000 make 10240000
  // and fail. 60 in the text and 60 in the attribute are 614400 each, less than the passing case,
  // but 1228800 together, so the limit has to count both in one total.
  const std::string big(10 * 1024, 'x');
  const auto page = [&](int textRefs, int attributeRefs) {
    std::string text, attribute;
    for (int i = 0; i < textRefs; ++i) text += "&big;";
    for (int i = 0; i < attributeRefs; ++i) attribute += "&big;";
    return "<!DOCTYPE html [<!ENTITY big \"" + big + "\">]><html><body><p title=\"" + attribute + "\">" + text +
           "</p></body></html>";
  };
  struct Case {
    const char* what;
    int textRefs;
    int attributeRefs;
    bool loads;
  } cases[] = {
      {"under a million bytes", 90, 0, true},
      {"a 10 KB entity a thousand times in text", 1000, 0, false},
      {"in an attribute", 0, 1000, false},
      {"text and attribute together", 60, 60, false},
  };
  for (const Case& c : cases) {
    Document doc;
    LoadBody(doc, "<p>before</p>");
    const Status status = doc.LoadXml(page(c.textRefs, c.attributeRefs));
    EXPECT_EQ(status.ok(), c.loads) << c.what;
    if (c.loads) {
      EXPECT_EQ(doc.Body()->FirstChild()->AsElement()->FirstChild()->Data().size(),
                big.size() * static_cast<std::size_t>(c.textRefs))
          << c.what;
      continue;
    }
    // Not a Parse error, and no fallback to HTML reading either: the text is well formed but
    // expands too far.
    EXPECT_EQ(status.kind(), ErrorKind::Invalid) << c.what;
    EXPECT_NE(status.message().find("entity references"), std::string::npos) << status.message();
    EXPECT_EQ(doc.Body()->InnerHtml(), "<p>before</p>") << c.what;
  }
}

// Void elements get no slash or end tag, while an empty p or span keeps its end tag. A line feed
// or tab in an attribute is written as a numeric reference, a no-break space as the nbsp entity,
// and accented letters as plain UTF-8.
TEST(Serializer, WritesHtmlSyntax) {
  struct Case {
    const char* body;
    const char* html;
  } cases[] = {
      {"<p>a<br/>b<img src=\"x.png\" alt=\"\"/></p>", "<p>a<br>b<img src=\"x.png\" alt=\"\"></p>"},
      {"<p></p><span id=\"m\" style=\"display: none;\"></span>",
       "<p></p><span id=\"m\" style=\"display: none;\"></span>"},
      {"<p title=\"a&#10;b&#9;c&quot;&lt;&amp;\">x &lt; y &amp; z</p>",
       "<p title=\"a&#10;b&#9;c&quot;&lt;&amp;\">x &lt; y &amp; z</p>"},
      {"<p>a\xC2\xA0 b</p>", "<p>a&nbsp; b</p>"},
      {"<p><!-- keep <b> --></p>", "<p><!-- keep <b> --></p>"},
      {"<p>\xC3\xA0 \xC3\xAD</p>", "<p>\xC3\xA0 \xC3\xAD</p>"},
  };
  for (const Case& c : cases) {
    Document doc;
    LoadBody(doc, c.body);
    EXPECT_EQ(doc.Body()->InnerHtml(), c.html) << c.body;
  }
}

TEST(Serializer, DocumentRoundTripKeepsStyleAndStructure) {
  const std::string text =
      "<html><head><base href=\"\"><title>WML deck</title><style>p>b{color:#000}</style></head>"
      "<body id=\"i-iml-editablearea\" contenteditable=\"true\"><div class=\"i-wml-card\" id=\"i-wml-card\" "
      "atomicselection=\"master\"><div class=\"w-body\"><p align=\"center\">Hello <b>there</b></p></div></div>"
      "</body></html>";
  Document doc;
  // The style rule arrives with an escaped greater-than sign, which XML decodes. It must be
  // written unescaped, because HTML takes style content literally and would not decode it.
  ASSERT_TRUE(doc.LoadXml("<html><head><base href=\"\"/><title>WML deck</title><style>p&gt;b{color:#000}</style>"
                          "</head><body id=\"i-iml-editablearea\" contenteditable=\"true\"><div class=\"i-wml-card\" "
                          "id=\"i-wml-card\" atomicselection=\"master\"><div class=\"w-body\"><p align=\"center\">"
                          "Hello <b>there</b></p></div></div></body></html>")
                  .ok());
  EXPECT_EQ(doc.DocumentElement()->OuterHtml(), text);
  Document again;
  ASSERT_TRUE(again.LoadHtml(text).ok());
  EXPECT_EQ(again.DocumentElement()->OuterHtml(), text);
}

// Blank runs collapse, also across inline tags, and blanks between blocks vanish. A paragraph
// holding just a br gives one empty line, no-break spaces come out as ordinary blanks without
// collapsing, and pre text is kept as typed.
TEST(Serializer, InnerTextReadsAsRendered) {
  struct Case {
    const char* body;
    const char* text;
  } cases[] = {
      {"<p>a   b\n c</p>", "a b c"},
      {"\n  <p>one</p>\n  <p>two</p>\n", "one\ntwo"},
      {"<p>a<br/>b</p><p><br/></p><p>c</p>", "a\nb\n\nc"},
      {"<p>x\xC2\xA0\xC2\xA0y</p>", "x  y"},
      {"<p>a<span style=\"display: none;\">HIDDEN</span>b</p>", "ab"},
      {"<p>a<!-- c -->b</p>", "ab"},
      {"<pre>  a\n  b</pre>", "  a\n  b"},
      {"<p> lead <b> bold </b> tail </p>", "lead bold tail"},
  };
  for (const Case& c : cases) {
    Document doc;
    LoadBody(doc, c.body);
    EXPECT_EQ(doc.Body()->InnerText(), c.text) << c.body;
  }
}

TEST(Element, PutsTextAndHtml) {
  Document doc;
  LoadBody(doc, "<p id=\"a\">old</p><p id=\"b\">x</p>");
  ElementPtr a = doc.AllNamed("a")[0];
  ASSERT_TRUE(a->PutInnerText("one\r\ntwo").ok());
  EXPECT_EQ(a->InnerHtml(), "one<br>two");
  ASSERT_TRUE(a->PutInnerHtml("<b>B</b><script>x()</script>c").ok());
  EXPECT_EQ(a->InnerHtml(), "<b>B</b>c");
  ASSERT_TRUE(doc.AllNamed("b")[0]->PutOuterText("plain").ok());
  EXPECT_EQ(doc.Body()->InnerHtml(), "<p id=\"a\"><b>B</b>c</p>plain");
}

TEST(Element, ContentEditableInheritsAndDesignModeOpensAll) {
  Document doc;
  ASSERT_TRUE(doc.LoadXml("<html><body><div id=\"e\" contenteditable=\"true\"><span id=\"s\">x</span>"
                          "<span id=\"f\" contenteditable=\"false\"><b id=\"in\">y</b></span></div>"
                          "<p id=\"out\">z</p></body></html>")
                  .ok());
  // The nearest contenteditable setting decides: the first span takes true from the div, while the
  // b takes false from its own span. ContentEditable reports the element's own value, so it says
  // "inherit" where none is set.
  EXPECT_TRUE(doc.AllNamed("s")[0]->IsContentEditable());
  EXPECT_FALSE(doc.AllNamed("in")[0]->IsContentEditable());
  EXPECT_FALSE(doc.AllNamed("out")[0]->IsContentEditable());
  EXPECT_EQ(doc.AllNamed("s")[0]->ContentEditable(), "inherit");
  ASSERT_TRUE(doc.AllNamed("e")[0]->PutContentEditable("false").ok());
  EXPECT_FALSE(doc.AllNamed("s")[0]->IsContentEditable());
  EXPECT_FALSE(doc.AllNamed("e")[0]->PutContentEditable("maybe").ok());
  doc.SetDesignMode(true);
  EXPECT_TRUE(doc.AllNamed("out")[0]->IsContentEditable());
  // Design mode opens elements that have no setting above them, but an explicit false still wins.
  EXPECT_FALSE(doc.AllNamed("in")[0]->IsContentEditable());
}

TEST(Element, InlineStylePropertiesReadAndWrite) {
  Document doc;
  LoadBody(doc, "<p id=\"p\" style=\"COLOR: red; font-size: 10pt\">x</p>");
  ElementPtr p = doc.AllNamed("p")[0];
  EXPECT_EQ(p->GetStyleProperty("color"), "red");
  p->SetStyleProperty("font-family", "Arial");
  // An existing property changes in place and a new one goes to the end, which fixes the order of
  // the result; the last call drops color.
  p->SetStyleProperty("font-size", "12pt");
  p->SetStyleProperty("color", "");
  EXPECT_EQ(p->GetAttribute("style"), "font-size: 12pt; font-family: Arial");
}

TEST(Document, StreamPositionsOfTheBody) {
  Document doc;
  LoadBody(doc, "<p>ab<b>c</b></p><br/><!--x-->d");
  EXPECT_EQ(Show(doc), "<p>ab<b>c</b></p><br><!>d");
}

TEST(Document, EmptyTextAndDeepNestingLoadSafely) {
  Document doc;
  ASSERT_TRUE(doc.LoadHtml("").ok());
  EXPECT_EQ(doc.Root().Children().size(), 0u);
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<b>";
  deep += "x";
  ASSERT_TRUE(doc.LoadHtml("<p>" + deep + "</p>").ok());  // the parser's depth limit keeps the tree shallow
  EXPECT_LT(doc.ElementsByTagName("b").size(), 1000u);
  // The open b tags make this malformed as XML, so the text reaches the HTML parser and its depth
  // limit after all.
  ASSERT_TRUE(doc.LoadXml("<html><body>" + deep + "</body></html>").ok());
  EXPECT_LT(doc.ElementsByTagName("b").size(), 1000u);
}

TEST(Document, ReadsUtf16TextWithAByteOrderMark) {
  const std::string ascii = "<html><body><p>\xC3\xA9t\xC3\xA9</p></body></html>";
  std::string utf16 = "\xFF\xFE";
  const std::u32string chars = {U'<', U'p', U'>', 0xE9, U't', 0xE9, U'<', U'/', U'p', U'>'};
  for (char32_t c : chars) {
    // Low byte first, to match the byte order mark: 0xE9 becomes E9 00. The characters here lie
    // below 0x10000, so each takes one unit and no surrogate pairs are needed.
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  Document doc;
  ASSERT_TRUE(doc.LoadHtml(utf16).ok());
  EXPECT_EQ(doc.Body()->InnerText(), "\xC3\xA9t\xC3\xA9");
  ASSERT_TRUE(doc.LoadXml(ascii).ok());
  EXPECT_EQ(doc.Body()->InnerText(), "\xC3\xA9t\xC3\xA9");
}
