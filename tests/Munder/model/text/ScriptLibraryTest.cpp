/*
 * Exercises the round trip that turns the scripts of a server page into markers an XML parser
 * accepts, and back. Encoding rewrites the text in place and hands back two more strings, the
 * scripts and the white space that stood before the XML declaration; decoding needs both again to
 * rebuild the page. A script in element content becomes a comment with a readable body, one inside
 * a tag or comment a run of base64 letters. The marker names the script's kind, which gives
 * decoding the delimiters. The loading test writes its own definition files instead of using the
 * shipped kinds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "base/AppPaths.h"
#include "model/page/Markers.h"
#include "model/text/ScriptBase64.h"
#include "model/text/ScriptLibrary.h"
#include "xml/Document.h"

using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;

namespace {

const std::string kFixtures = TELLMAR_FIXTURES_DIR;

// The kinds the program ships, from the staged install folder.
const CScriptLibrary& Shipped() {
  // Built on the first call and then shared by the tests that ask for it; being const, no test can
  // change what a later one sees.
  static const CScriptLibrary library;
  return library;
}

// Encodes a copy of the page. The result flag is dropped, so a test that cares whether anything
// was encoded must call EncodeScriptBlocks itself.
std::string Encoded(const std::string& page, std::string* scripts = nullptr, std::string* space = nullptr) {
  std::string text = page, s, w;
  Shipped().EncodeScriptBlocks(text, s, w);
  if (scripts) *scripts = s;
  if (space) *space = w;
  return text;
}

std::string Base64(const std::string& in) {
  std::string out;
  CScriptBase64::Encode(in, out);
  return out;
}

// The alphabet uses "-" for 62 and "." for 63, and pads with "_". The bytes FB FF BF split into
// the six-bit values 62, 63, 62, 63 and so give "-.-.".
TEST(ScriptBase64, VariantAlphabetPadsAndLenientDecoding) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""}, {"a", "YQ__"}, {"ab", "YWI_"}, {"abc", "YWJj"}, {"\xFB\xFF\xBF", "-.-."}, {"<%=x%>\"", "PCU9eCU-Ig__"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64(c.in), c.out) << c.in;
    std::string back;
    CScriptBase64::Decode(c.out, back);
    EXPECT_EQ(back, c.in);
  }
  std::string back;
  // The letters that count are YWJjYQ. The first four give "abc", the last two hold twelve bits,
  // of which eight give "a". The "+" and "/" of standard base64 are strangers to this alphabet.
  CScriptBase64::Decode("YW\r\nJj _ *+/ YQ", back);  // breaks, blanks, pads and strangers give nothing
  EXPECT_EQ(back, "abca");                           // leftover bits are dropped
}

TEST(ScriptLibrary, ShippedKindsKeepClearOfDeclarationAndMarkers) {
  const CScriptLibrary& library = Shipped();
  // An ASSERT, because front() on an empty list would be undefined behaviour.
  ASSERT_GE(library.GetKinds().size(), 4u);
  EXPECT_EQ(library.GetKinds().front()->m_strImage, "Images/g_asp.gif");
  for (const auto& kind : library.GetKinds()) {
    SCOPED_TRACE(kind->m_strName);
    EXPECT_NE(kind->m_strStart, "<?");
    // The test runs from the reserved text to the kind: a kind whose start is a prefix of "<?xml "
    // or of a marker instruction would claim that instruction as a script.
    for (std::string_view taken :
         {std::string_view("<?xml "), kCaretMarker.instruction, kStartMarker.instruction, kEndMarker.instruction}) {
      EXPECT_FALSE(taken.starts_with(kind->m_strStart)) << taken;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(tellmar::InstallFolder() + "/" + kind->m_strImage));
  }
}

TEST(ScriptLibrary, FixturePagesOfEveryKindComeBackByteForByte) {
  for (const char* name : {"orders.asp", "items.jsp", "news.php", "shop.cfm"}) {
    SCOPED_TRACE(name);
    const std::string page = ReadAll(kFixtures + "/scripts/" + name);
    ASSERT_FALSE(page.empty());
    std::string scripts, space;
    std::string text = Encoded(page, &scripts, &space);
    // Keeps the round trip below from passing merely because the encoder left the page alone.
    EXPECT_NE(text, page);
    EXPECT_EQ(text.rfind("<?xml ", 0), 0u) << "the declaration leads the editing text";

    // The editing form is well-formed XML and no script is left raw in it.
    auto parsed = tellmar::xml::Document::Parse(text);
    EXPECT_TRUE(parsed.ok()) << parsed.status().message() << "\n" << text;
    for (const char* raw : {"<%", "<?php", "<?=", "<cf", "</cf", "<CF", "</CF", "<!---"}) {
      EXPECT_EQ(text.find(raw), std::string::npos) << raw;
    }

    // Whatever was cut off before the declaration is in scripts and space, not in text, so both
    // must go back in for the page to come out whole.
    EXPECT_TRUE(Shipped().DecodeScriptBlocks(text, scripts, space));
    EXPECT_EQ(text, page);
  }
}

TEST(ScriptLibrary, CommentFormKeepsTheBodyAndItsBlanks) {
  // Two blanks follow the 1: the first belongs to the script, the second to the marker's end.
  // Decoding must take away just the second.
  EXPECT_EQ(Encoded("<p><% x = 1 %></p>"),
            "<p><!--ZORVEKSCRIPT  type=\"ASP\" image=\"Images/g_asp.gif\" content= x = 1  ZORVEKSCRIPT--></p>");
  // What a comment cannot hold is spelled out in words, and comes back.
  const std::string page = "<p><% a--; b = \"<!-- c -->\" ZORVEKCOMMENTEND -->x---%></p>";
  // XML forbids "--" inside a comment, so a dash followed by another dash becomes a word: "a--;"
  // turns into one word and one dash, "x---" into two words and one dash. The script's own
  // ZORVEKCOMMENTEND gets a different word, otherwise decoding would turn it into "-->".
  const std::string text = Encoded(page);
  EXPECT_EQ(text,
            "<p><!--ZORVEKSCRIPT  type=\"ASP\" image=\"Images/g_asp.gif\" content= aZORVEKCOMMENTDASH-; b = "
            "\"ZORVEKCOMMENTSTART c ZORVEKCOMMENTEND\" ZORVEKCOMMENTWORDEND ZORVEKCOMMENTENDx"
            "ZORVEKCOMMENTDASHZORVEKCOMMENTDASH- ZORVEKSCRIPT--></p>");
  EXPECT_TRUE(tellmar::xml::Document::Parse(text).ok());
  std::string back = text;
  Shipped().DecodeScriptBlocks(back, "", "");
  EXPECT_EQ(back, page);
}

TEST(ScriptLibrary, FormFollowsWhereTheScriptStands) {
  const struct {
    const char* name;
    std::string page;
    // 0 stands for the comment marker, 1 for the base64 marker used where a comment cannot stand.
    int form;
  } cases[] = {
      {"element content", "<p>a<%=x%></p>", 0},
      {"text after an equals sign", "<p>Total = <%=x%></p>", 0},
      {"after an earlier script", "<p><%=a%> = <%=b%></p>", 0},
      {"attribute value", "<a href=\"x.asp?id=<%=id%>\">", 1},
      {"second attribute after a script", "<a href=\"<%=a%>\" title=\"<%=b%>\">", 1},
      {"quoted value after a '>' in an earlier one", "<a title=\"a>b\" href=\"<%=u%>\">", 1},
      {"inside a comment", "<!-- <%=x%> -->", 1},
      {"start of text", "<%=x%>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Encoded(c.page);
    const size_t comment = text.rfind("<!--ZORVEKSCRIPT "), inTag = text.rfind("ZORVEKSCRIPTSTART");
    ASSERT_TRUE(comment != std::string::npos || inTag != std::string::npos) << text;
    // Some pages hold two scripts and the last one is the one under test. npos is the largest
    // size_t, so a plain maximum would pick the marker that was not found.
    const size_t last = comment == std::string::npos ? inTag
                        : inTag == std::string::npos ? comment
                                                     : std::max(comment, inTag);
    EXPECT_EQ(CScriptLibrary::ClassifyScriptText(text.substr(last)), c.form) << text;
    if (c.form == 1) {
      // Nothing between the marker's start and end may close the attribute value or the tag around
      // it, or begin an entity.
      const size_t end = text.find("ZORVEKSCRIPTEND", last);
      EXPECT_EQ(text.substr(last, end - last).find_first_of("\"'<>&"), std::string::npos);
    }
    std::string back = text;
    Shipped().DecodeScriptBlocks(back, "", "");
    EXPECT_EQ(back, c.page);
  }
}

TEST(ScriptLibrary, ScriptsBeforeTheDeclarationWaitOutsideTheText) {
  std::string scripts, space;
  const std::string page = "<%@ page %>\r\n<?php echo 1; ?>\n\n<?xml version=\"1.0\"?>\n<wml/>";
  EXPECT_EQ(Encoded(page, &scripts, &space), "<?xml version=\"1.0\"?>\n<wml/>");
  // The line break between the two scripts stays with them; just the white space directly before
  // the declaration goes into space. Scripts, space and text joined in that order give the page
  // again.
  EXPECT_EQ(scripts, "<%@ page %>\r\n<?php echo 1; ?>");
  EXPECT_EQ(space, "\n\n");

  // White space alone before the declaration.
  EXPECT_EQ(Encoded("\n <?xml version=\"1.0\"?><wml/>", &scripts, &space), "<?xml version=\"1.0\"?><wml/>");
  EXPECT_EQ(scripts, "");
  EXPECT_EQ(space, "\n ");

  // A declaration written by a script is not the page's: everything stays in place.
  const std::string echoed = "<?php echo '<?xml version=\"1.0\"?>'; ?>\n<wml><p><%=x%></p></wml>";
  const std::string text = Encoded(echoed, &scripts, &space);
  EXPECT_EQ(scripts, "");
  EXPECT_EQ(space, "");
  EXPECT_EQ(text.rfind("<!--ZORVEKSCRIPT  type=\"PHP\"", 0), 0u) << text;
  std::string back = text;
  Shipped().DecodeScriptBlocks(back, scripts, space);
  EXPECT_EQ(back, echoed);
}

TEST(ScriptLibrary, ScriptsThatCannotBeEncodedStayAsTheyAre) {
  const struct {
    const char* name;
    std::string page;
  } cases[] = {
      {"blank-required kind without blank", "<p><?phpinfo()?></p>"},
      {"no end delimiter", "<p><% unfinished</p>"},
      {"no script", "<p>100%> 5 <br/></p>"},
  };
  for (const auto& c : cases) {
    std::string text = c.page, scripts, space;
    EXPECT_FALSE(Shipped().EncodeScriptBlocks(text, scripts, space)) << c.name;
    EXPECT_EQ(text, c.page) << c.name;
  }
  // A script that cannot be encoded does not stop the search: the one after it still gets its
  // marker, and the call reports true.
  std::string mixed = "<p><?phpinfo()?><%=x%></p>", scripts, space;
  EXPECT_TRUE(Shipped().EncodeScriptBlocks(mixed, scripts, space));
  EXPECT_EQ(mixed.rfind("<p><?phpinfo()?><!--ZORVEKSCRIPT ", 0), 0u) << mixed;
}

TEST(ScriptLibrary, ClassifyAndFindKindCaseRules) {
  const struct {
    std::string text;
    // Classifying respects case and needs the blank after the word, so "ZORVEKSCRIPTX" is 2, no
    // marker at all. 3 is the bare form, a comment marker without its comment delimiters.
    int form;
  } cases[] = {
      {"<!--ZORVEKSCRIPT  type=", 0},
      {"ZORVEKSCRIPTSTARTdHlw", 1},
      {"ZORVEKSCRIPT  type=", 3},
      {"zorvekscriptstartdHlw", 2},
      {"<!--zorvekscript ", 2},
      {"ZORVEKSCRIPTX", 2},
      {"", 2},
      {" ZORVEKSCRIPTSTART", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(CScriptLibrary::ClassifyScriptText(c.text), c.form) << c.text;

  const CScriptLibrary& library = Shipped();
  // The script must begin at the first character; a leading blank already gives null.
  ASSERT_NE(library.FindKind("<?PHP echo 1; ?>"), nullptr);
  EXPECT_EQ(library.FindKind("<?PHP echo 1; ?>")->m_strName, "PHP");
  EXPECT_EQ(library.FindKind("<CFSET x = 1>")->m_strName, "CFML");  // the first, without case
  EXPECT_EQ(library.FindKind("<%= x %>")->m_strName, "ASP");
  EXPECT_EQ(library.FindKind(" <% x %>"), nullptr);
  EXPECT_EQ(library.FindKind("<p>"), nullptr);
  // Formatting without a kind prefers the one written with the same case, so
  // that decoding gives the same delimiter back.
  const std::string marker = library.FormatScriptBlock("<CFSET x = 1>", 1, nullptr, TRUE);
  CScriptInfo kind;
  int form = -1;
  EXPECT_EQ(library.ParseScriptBlock(marker, kind, form), "<CFSET x = 1>");
  // FindKind answers CFML for this same script. Had the marker named that kind, decoding would
  // have written the delimiters in the other case and changed the page.
  EXPECT_EQ(kind.m_strName, "CFMLUpper");
}

TEST(ScriptLibrary, FormatAndParseMarkers) {
  const CScriptLibrary& library = Shipped();
  const std::string script = "<%= a <!-- b --> %>";
  const std::string comment = library.FormatScriptBlock(script, 0, nullptr, TRUE);
  const std::string bare = library.FormatScriptBlock(script, 0, nullptr, FALSE);
  const std::string inTag = library.FormatScriptBlock(script, 1, nullptr, TRUE);
  EXPECT_EQ(comment,
            "<!--ZORVEKSCRIPT  type=\"ASP\" image=\"Images/g_asp.gif\" content== a ZORVEKCOMMENTSTART b "
            "ZORVEKCOMMENTEND  ZORVEKSCRIPT-->");
  // The bare form is the comment marker less the four characters of "<!--" and the three of "-->",
  // hence start 4 and length minus 7.
  EXPECT_EQ(bare, comment.substr(4, comment.size() - 7));
  // Base64 hides the comment delimiters in the body, so they are encoded as they stand and not
  // replaced by words as in the comment form.
  EXPECT_EQ(inTag, "ZORVEKSCRIPTSTART" + Base64("type=\"ASP\" image=\"Images/g_asp.gif\" content== a <!-- b --> ") +
                       "ZORVEKSCRIPTEND");
  // Empty is the answer for a form that cannot be written, for text of no known kind and for a
  // script without its end delimiter.
  EXPECT_EQ(library.FormatScriptBlock(script, 2, nullptr, TRUE), "");
  EXPECT_EQ(library.FormatScriptBlock("<p>", 0, nullptr, TRUE), "");
  EXPECT_EQ(library.FormatScriptBlock("<% open", 0, nullptr, TRUE), "");

  CScriptInfo kind;
  int form = -1;
  // Text behind the marker is kept and follows the restored script.
  EXPECT_EQ(library.ParseScriptBlock(comment + " tail", kind, form), script + " tail");
  EXPECT_EQ(form, 0);
  EXPECT_EQ(kind.m_strStart, "<%");
  EXPECT_EQ(library.ParseScriptBlock(inTag + "&x=1", kind, form), script + "&x=1");
  EXPECT_EQ(form, 1);
  // Either case of the prefix is accepted.
  std::string lower = inTag;
  // Both prefixes are 17 characters long. The base64 body must keep its case, since upper and
  // lower case letters stand for different values.
  lower.replace(0, 17, "zorvekscriptstart");
  EXPECT_EQ(library.ParseScriptBlock(lower, kind, form), script);
  lower = comment;
  lower.replace(0, 17, "<!--zorvekscript ");
  EXPECT_EQ(library.ParseScriptBlock(lower, kind, form), script);
  // The bare form is no marker by itself.
  EXPECT_EQ(library.ParseScriptBlock(bare, kind, form), "");

  // A type no kind has, or a marker cut short, leaves decoding alone.
  const std::string unknown = "<p><!--ZORVEKSCRIPT  type=\"VBX\" image=\"i.gif\" content=x ZORVEKSCRIPT--></p>";
  // This marker is complete, but its decoded body names no type, so there is no kind to take
  // delimiters from.
  const std::string broken = "<p>ZORVEKSCRIPTSTART" + Base64("image=\"i\" content=x") + "ZORVEKSCRIPTEND</p>";
  for (const std::string& page : {unknown, broken, std::string("<p><!--ZORVEKSCRIPT  type=\"ASP\"</p>")}) {
    std::string text = page;
    EXPECT_FALSE(library.DecodeScriptBlocks(text, "", "")) << page;
    EXPECT_EQ(text, page);
    // Dropping the three characters of "<p>" puts the marker at the very start, so the empty
    // result is not due to leading text.
    EXPECT_EQ(library.ParseScriptBlock(page.substr(3), kind, form), "");
  }
}

TEST(ScriptLibrary, LoadingReadsSectionsInOrderUpToTheFirstWithoutName) {
  TempDir dir{"scripts"};
  const std::string path =
      dir.Write("scripts.xml",
                "<Properties>"
                "<Script1><Name>A</Name><Start>[[</Start><End>]]</End><Image>Img\\a.gif</Image></Script1>"
                "<Script2><Name>B</Name><Start>{{</Start><End>}}</End>"
                "<StartImmediately>YES</StartImmediately></Script2>"
                "<Script3><Name>C</Name><Start>((</Start><End>))</End>"
                "<StartImmediately>no</StartImmediately></Script3>"
                "<Script4><Name>NoEnd</Name><Start>$$</Start></Script4>"
                "<Script5><Name>D</Name><Start>@@</Start><End>@@</End>"
                "<StartImmediately>true</StartImmediately></Script5>"
                "<Script6><Name></Name><Start>!!</Start><End>!!</End></Script6>"
                "<Script7><Name>Late</Name><Start>##</Start><End>##</End></Script7>"
                "</Properties>");
  CScriptLibrary library(path);
  // A, B, C and D remain. Script4 has no end delimiter and is passed over while reading goes on;
  // the empty name of Script6 ends the reading, so Script7 is not reached.
  ASSERT_EQ(library.GetKinds().size(), 4u);
  const auto& kinds = library.GetKinds();
  EXPECT_EQ(kinds[0]->m_strName, "A");
  EXPECT_EQ(kinds[0]->m_strImage, "Img/a.gif");
  EXPECT_TRUE(kinds[0]->StartsImmediately());  // missing
  EXPECT_TRUE(kinds[1]->StartsImmediately());  // "YES"
  EXPECT_FALSE(kinds[2]->StartsImmediately());
  EXPECT_EQ(kinds[3]->m_strName, "D");
  EXPECT_FALSE(kinds[3]->StartsImmediately());  // only "yes" counts
  EXPECT_EQ(kinds[3]->m_nStart, -1);

  // Kinds of one byte and of two, starting with different bytes: each
  // script is found among near misses, one kind without an end stops alone.
  const std::string page = "<p>a[b] {x} {{y}}<b>&lt;{{[z]}}</b> {{w</p>";
  std::string encoded = page;
  const std::string mixedPath =
      dir.Write("mixed.xml",
                "<Properties><Script1><Name>One</Name><Start>[</Start><End>]</End></Script1>"
                "<Script2><Name>Two</Name><Start>{{</Start><End>}}</End></Script2></Properties>");
  CScriptLibrary mixed(mixedPath);
  std::string preDecl, preSpace;
  EXPECT_TRUE(mixed.EncodeScriptBlocks(encoded, preDecl, preSpace));
  for (const char* script : {"[b]", "{{y}}", "{{[z]}}"}) EXPECT_EQ(encoded.find(script), std::string::npos) << script;
  // {x} has a single brace and so starts no kind, and {{w has no }} after it. Both must stay raw
  // beside scripts that were encoded.
  for (const char* kept : {"{x}", "{{w</p>", "<p>a"}) EXPECT_NE(encoded.find(kept), std::string::npos) << kept;
  EXPECT_TRUE(mixed.DecodeScriptBlocks(encoded, preDecl, preSpace));
  EXPECT_EQ(encoded, page);

  // A definition file that does not exist leaves a library without kinds, which reports false both
  // ways and leaves the text alone.
  CScriptLibrary missing(dir / "none.xml");
  EXPECT_TRUE(missing.IsEmpty());
  std::string text = "<p><%=x%></p>", scripts, space;
  EXPECT_FALSE(missing.EncodeScriptBlocks(text, scripts, space));
  EXPECT_EQ(text, "<p><%=x%></p>");
  EXPECT_FALSE(missing.DecodeScriptBlocks(text, "", ""));
}

}  // namespace
