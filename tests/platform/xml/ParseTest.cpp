/*
 * Checks how text, bytes and files become documents, and what is reported when they do not.
 * Failures are read through both the returned status and the ParseError passed in, which carries
 * the reason and the position. The other tests cover the choice of encoding, DTD files found
 * through ParseOptions, and the rules for dropping blank text. Those last ones compare the written
 * XML, because that shows which blanks survived.
 */
#include <gtest/gtest.h>

#include <string>

#include "xml/Document.h"

using tellmar::ErrorKind;
using tellmar::xml::Document;
using tellmar::xml::NodeType;
using tellmar::xml::ParseError;
using tellmar::xml::ParseOptions;

namespace {

const std::string kFixtures = TELLMAR_FIXTURES_DIR;

// UTF-16LE bytes, with a byte order mark, of a Latin-1 text.
std::string Utf16Le(std::string_view latin1) {
  // The byte order mark FF FE says that the low byte of each unit comes first.
  std::string bytes = "\xff\xfe";
  for (char c : latin1) {
    bytes.push_back(c);
    // Latin-1 codes equal the first 256 Unicode code points, so the high byte is zero: E9 becomes
    // E9 00.
    bytes.push_back('\0');
  }
  return bytes;
}

// `line` counts from 1 and is where the parser reports the failure, which need not be where the
// mistake began.
struct BadText {
  const char* name;
  const char* text;
  int line;
};

class IllFormed : public ::testing::TestWithParam<BadText> {};

TEST_P(IllFormed, FailsWithReasonAndPosition) {
  ParseError error;
  auto doc = Document::Parse(GetParam().text, {}, &error);
  ASSERT_FALSE(doc.ok());
  EXPECT_EQ(doc.status().kind(), ErrorKind::Parse);
  EXPECT_FALSE(error.reason.empty());
  EXPECT_EQ(error.reason, doc.status().message());
  // The reason must fit on one line, so a line end at its tail would fail here too.
  EXPECT_EQ(error.reason.find('\n'), std::string::npos);
  EXPECT_EQ(error.line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IllFormed,
    ::testing::Values(BadText{"Mismatch", "<wml>\n<card></crad>\n</wml>", 2}, BadText{"Unclosed", "<wml>\n<card>\n", 3},
                      BadText{"TwoRoots", "<a/>\n<b/>", 2}, BadText{"BadAmpersand", "<a>x & y</a>", 1},
                      BadText{"UndeclaredPrefix", "<a>\n<x:b/></a>", 2}, BadText{"TextOnly", "just text", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a reason is required here; the line and the kind of failure are left open.
TEST(Parse, EmptyTextFails) {
  ParseError error;
  auto doc = Document::Parse("", {}, &error);
  ASSERT_FALSE(doc.ok());
  EXPECT_FALSE(error.reason.empty());
}

TEST(Parse, ErrorPositionCountsCharactersFromTheStart) {
  ParseError error;
  // Line 1 holds four characters and its line feed.
  ASSERT_FALSE(Document::Parse("<a>\u00e9\n<b>x</c></a>", {}, &error).ok());
  EXPECT_EQ(error.line, 2);
  EXPECT_GT(error.linePos, 0);
  EXPECT_EQ(error.filePos, 5 + error.linePos - 1);
}

TEST(Parse, TextIsTakenAsUtf8WhateverItsDeclarationSays) {
  // The literal is UTF-8. Were the declaration obeyed, each accented letter would come out as two
  // characters.
  auto doc = Document::Parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p>\u00e9t\u00e9</p>");
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  EXPECT_EQ(doc->Root().Text(), "\u00e9t\u00e9");
  EXPECT_EQ(doc->Declaration(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
}

TEST(Parse, BytesFollowTheirDeclaredEncodingOrByteOrderMark) {
  // A lone E9 byte is not valid UTF-8, so the right letter can only come from obeying the
  // declaration.
  auto latin1 = Document::ParseBytes("<?xml version='1.0' encoding='ISO-8859-1'?><p>\xe9</p>");
  ASSERT_TRUE(latin1.ok()) << latin1.status().message();
  EXPECT_EQ(latin1->Root().Text(), "\u00e9");

  // This declaration names no encoding, so the byte order mark alone decides.
  auto wide = Document::ParseBytes(Utf16Le("<?xml version='1.0'?><p>\xe9</p>"));
  ASSERT_TRUE(wide.ok()) << wide.status().message();
  EXPECT_EQ(wide->Root().Text(), "\u00e9");
  EXPECT_EQ(wide->Declaration(), "<?xml version='1.0'?>");
}

TEST(Parse, DtdDefaultsAreNotAddedAndEntitiesAreReplaced) {
  ParseOptions options;
  options.allowedRoots = {kFixtures};
  auto doc = Document::Parse("<!DOCTYPE deck SYSTEM \"" + kFixtures + "/deck.dtd\"><deck><card>a&nbsp;b</card></deck>",
                             options);
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  auto card = doc->Root().FirstChild();
  // An attribute the text does not write stays absent, so that writing the document adds nothing
  // to it.
  EXPECT_FALSE(card.HasAttribute("align"));
  // The reference is gone after parsing: both the text and the written XML hold the character
  // itself.
  EXPECT_EQ(card.Text(), "a\u00a0b");
  EXPECT_EQ(card.Xml(), "<card>a\u00a0b</card>");
}

TEST(Parse, RelativeReferencesResolveAgainstTheBaseUrl) {
  ParseOptions options;
  // Only the directory part matters: `deck.dtd` takes the place of `page.wml`.
  options.baseUrl = kFixtures + "/page.wml";
  options.allowedRoots = {kFixtures};
  auto doc = Document::Parse("<!DOCTYPE deck SYSTEM \"deck.dtd\"><deck><card>&shy;</card></deck>", options);
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  // XML itself does not define `shy`, so this text shows that the DTD was found and read.
  EXPECT_EQ(doc->Root().Text(), "\u00ad");
}

TEST(Parse, BlankTextBetweenElementsGoesUnlessPreserved) {
  const char* text = "<a>\n  <b>x <i>y</i> <i>z</i></b>\n</a>";
  auto stripped = Document::Parse(text);
  ASSERT_TRUE(stripped.ok());
  // The line feed and indent before `b` are gone; otherwise the first child would be a text node.
  EXPECT_EQ(stripped->Root().FirstChild().Type(), NodeType::Element);
  // Blanks inside mixed content are meaningful and stay.
  EXPECT_EQ(stripped->Root().FirstChild().Text(), "x y z");

  ParseOptions keep;
  keep.preserveWhiteSpace = true;
  auto kept = Document::Parse(text, keep);
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(kept->Root().FirstChild().Type(), NodeType::Text);
}

// With the names of element-only elements, blank text goes only between
// their children (or those the DTD declares element-only); mixed content
// keeps it, however its children stand.
TEST(Parse, ElementOnlyContentAloneLosesItsBlankText) {
  ParseOptions cards;
  cards.elementOnly = {"card"};
  auto listed = Document::Parse("<wml>\n<card>\n<p><b>Hot</b> <i>dog</i></p>\n</card>\n</wml>", cards);
  ASSERT_TRUE(listed.ok());
  // Only card is listed. It loses its line ends, wml keeps its own, and p keeps the blank between
  // `b` and `i`.
  EXPECT_EQ(listed->Root().Xml(), "<wml>\n<card><p><b>Hot</b> <i>dog</i></p></card>\n</wml>");

  // The DTD decides where it speaks: wml is element-only, card is mixed.
  ParseOptions options;
  options.elementOnly = {"card", "p"};
  auto declared = Document::Parse(
      "<!DOCTYPE wml [<!ELEMENT wml (card)><!ELEMENT card (#PCDATA|b)*><!ELEMENT b (#PCDATA)>]>"
      "<wml>\n<card> <b>x</b> </card>\n</wml>",
      options);
  ASSERT_TRUE(declared.ok());
  // card is listed but the DTD declares it mixed, so its blanks stay; wml is not listed but is
  // declared element-only, so its line ends go.
  EXPECT_EQ(declared->Root().Xml(), "<wml><card> <b>x</b> </card></wml>");

  // The same options still list card, but xml:space in the text outranks the list.
  auto preserved = Document::Parse("<card xml:space=\"preserve\">\n<p/>\n</card>", options);
  ASSERT_TRUE(preserved.ok());
  EXPECT_EQ(preserved->Root().Xml(), "<card xml:space=\"preserve\">\n<p/>\n</card>");
}

TEST(Parse, BlanksAreJudgedTheSameWhenTheWrittenTextIsReadAgain) {
  // Text split by a reference once had its blank tail judged apart from the
  // rest, so the written document read back as another one.
  const char* texts[] = {
      "<!DOCTYPE r [<!ELEMENT r (i)*><!ELEMENT i EMPTY>]><r>x&amp;\n  <i/></r>",
      "<a><b/> &#32;<c/></a>",
      "<a>\n<b/>\n</a>",
      "<a xml:space='preserve'><b/> <c/></a>",
      "<a>  </a>",
  };
  for (const char* text : texts) {
    auto first = Document::Parse(text);
    ASSERT_TRUE(first.ok()) << text;
    auto second = Document::Parse(first->Xml());
    ASSERT_TRUE(second.ok()) << text;
    // The two written forms are compared, not the input, because the first parse may rightly drop
    // blanks.
    EXPECT_EQ(second->Xml(), first->Xml()) << text;
  }
  auto preserved = Document::Parse("<a xml:space='preserve'><b/> <c/></a>");
  EXPECT_EQ(preserved->Root().FirstChild().NextSibling().Text(), " ");
  auto alone = Document::Parse("<a>  </a>");
  EXPECT_EQ(alone->Root().Text(), "  ") << "a blank that is all the content stays";
}

TEST(Parse, MissingFileFailsWithTheSystemsText) {
  ParseError error;
  auto doc = Document::ParseFile(kFixtures + "/no-such-file.xml", {}, &error);
  ASSERT_FALSE(doc.ok());
  EXPECT_EQ(doc.status().kind(), ErrorKind::NotFound);
  EXPECT_EQ(error.reason, "No such file or directory");
  // No text was read, so there is no line to name.
  EXPECT_EQ(error.line, 0);
}

}  // namespace
