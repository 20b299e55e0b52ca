// A page text changed only where a new version of it differs: hand-written pages against the same pages written out
// again.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/text/MarkupSplice.h"
#include "model/text/MarkupTree.h"

namespace tellmar::test {
namespace {

const std::string C = "<?ZORVEKTELLMAR_CARET ?>", S = "<?ZORVEKTELLMAR_START ?>", E = "<?ZORVEKTELLMAR_END ?>";

// `text` with `inserted` put after the first `after` (the expected texts are
// made from the original bytes, never by writing the page out again).
std::string With(std::string text, const std::string& after, const std::string& inserted) {
  const std::size_t at = text.find(after);
  return at == std::string::npos ? "(" + after + " not found)" : text.insert(at + after.size(), inserted);
}

std::string Without(std::string text, const std::string& removed) {
  const std::size_t at = text.find(removed);
  return at == std::string::npos ? "(" + removed + " not found)" : text.erase(at, removed.size());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  return at == std::string::npos ? "(" + from + " not found)" : text.replace(at, from.size(), to);
}

std::string Splice(const std::string& original, const std::string& revised) {
  auto spliced = SpliceMarkup(original, revised);
  return spliced.ok() ? *spliced : "(failed: " + spliced.status().message() + ")";
}

// A deck as an author writes one: tabs and blanks, a comment, an encoded
// server script, references, single quotes and an unusual attribute order.
const std::string kPage =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml>\n"
    "\t<!-- the deck -->\n"
    "\t<card title='First' id=\"one\">\n"
    "\t\t<p>\n"
    "\t\t\tHello &#169; world,\n"
    "\t\t\tand &amp; more\n"
    "\t\t</p>\n"
    "\t\t<p>Topic:\n"
    "\t\t\t<select name='t'>\n"
    "\t\t\t\t<option value=\"a\">A</option>\n"
    "\t\t\t</select>\n"
    "\t\t</p>\n"
    "\t</card>\n"
    "\t<card id=\"two\"><p>Two &nbsp;<b>bold</b><br/>next</p></card>\n"
    "\t<card id=\"three\">\n"
    "\t\t<p>Three<!--ZORVEKSCRIPT  type=\"1\" image=\"i\" content=x ZORVEKSCRIPT--></p>\n"
    "\t</card>\n"
    "</wml>\n";

// The same deck as a transform writes it: its own indentation, references
// resolved, double quotes, no comment layout.
const std::string kWritten =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<wml>\n"
    "  <!-- the deck -->\n"
    "  <card title=\"First\" id=\"one\">\n"
    "    <p>Hello \xC2\xA9 world, and &amp; more</p>\n"
    "    <p>Topic: <select name=\"t\">\n"
    "        <option value=\"a\">A</option>\n"
    "      </select></p>\n"
    "  </card>\n"
    "  <card id=\"two\">\n"
    "    <p>Two \xC2\xA0<b>bold</b><br/>\nnext</p>\n"
    "  </card>\n"
    "  <card id=\"three\">\n"
    "    <p>Three<!--ZORVEKSCRIPT  type=\"1\" image=\"i\" content=x ZORVEKSCRIPT--></p>\n"
    "  </card>\n"
    "</wml>\n";

std::string Written(const std::string& from, const std::string& to) { return Replaced(kWritten, from, to); }

// The last two cards of each.
const std::string kPageTwo = "\t<card id=\"two\"><p>Two &nbsp;<b>bold</b><br/>next</p></card>\n";
const std::string kPageThree =
    "\t<card id=\"three\">\n\t\t<p>Three<!--ZORVEKSCRIPT  type=\"1\" image=\"i\" content=x "
    "ZORVEKSCRIPT--></p>\n\t</card>\n";
const std::string kWrittenTwo = "  <card id=\"two\">\n    <p>Two \xC2\xA0<b>bold</b><br/>\nnext</p>\n  </card>\n";
const std::string kWrittenThree =
    "  <card id=\"three\">\n    <p>Three<!--ZORVEKSCRIPT  type=\"1\" image=\"i\" content=x ZORVEKSCRIPT--></p>\n  "
    "</card>\n";

TEST(MarkupSplice, KeepsEveryByteThatReadsTheSame) {
  EXPECT_EQ(Splice(kPage, kWritten), kPage);
  // Markers of the original go; nothing else changes.
  EXPECT_EQ(Splice(With(kPage, "Hello", C), kWritten), kPage);
}

TEST(MarkupSplice, ChangesOnlyWhatChanged) {
  const struct {
    const char* name;
    std::string revised;
    std::string expected;
  } cases[] = {
      {"typing at the end of a paragraph keeps its line break", Written("and &amp; more</p>", "and &amp; moreZq</p>"),
       With(kPage, "and &amp; more", "Zq")},
      {"typing inside text keeps the references beside it", Written("world,", "wor-ld,"),
       With(kPage, "&#169; wor", "-")},
      {"typing at the start of indented text", Written("<p>Hello", "<p>ZqHello"), With(kPage, "\t\t\t", "Zq")},
      {"deleting characters", Written("Hello \xC2\xA9 world", "Hello \xC2\xA9 wod"), Without(kPage, "rl")},
      {"a removed card takes the white space that led to it",
       Written("  <card id=\"two\">\n    <p>Two \xC2\xA0<b>bold</b><br/>\nnext</p>\n  </card>\n", ""),
       Without(kPage, "\n\t<card id=\"two\"><p>Two &nbsp;<b>bold</b><br/>next</p></card>")},
      {"a new card is written in its neighbours' layout",
       Written("  <card id=\"three\">", "  <card id=\"new\">\n    <p>New</p>\n  </card>\n  <card id=\"three\">"),
       With(kPage, "next</p></card>", "\n\t<card id=\"new\">\n\t\t<p>New</p>\n\t</card>")},
      {"a moved card keeps its bytes", Replaced(kWritten, kWrittenTwo + kWrittenThree, kWrittenThree + kWrittenTwo),
       Replaced(kPage, kPageTwo + kPageThree, kPageThree + kPageTwo)},
      {"a changed attribute rewrites its value alone", Written("title=\"First\"", "title=\"Erste\""),
       Replaced(kPage, "'First'", "'Erste'")},
      {"a new attribute goes at the end of its tag",
       Written("<select name=\"t\">", "<select name=\"t\" multiple=\"true\">"),
       With(kPage, "<select name='t'", " multiple=\"true\"")},
      {"a removed attribute goes with its blank", Written(" title=\"First\"", ""), Without(kPage, "title='First' ")},
      {"bold around typed-over text", Written("Two \xC2\xA0<b>bold</b>", "Two \xC2\xA0<b>bo</b><i>ld</i>"),
       Replaced(kPage, "<b>bold</b>", "<b>bo</b><i>ld</i>")},
      {"a card moved past the one the caret is put in",
       Replaced(kWritten, kWrittenTwo + kWrittenThree,
                Replaced(kWrittenThree, "Three", "Th" + C + "ree") + kWrittenTwo),
       Replaced(kPage, kPageTwo + kPageThree, Replaced(kPageThree, "Three", "Th" + C + "ree") + kPageTwo)},
      {"a paragraph split by Enter",
       Written("<p>Hello \xC2\xA9 world, and &amp; more</p>",
               "<p>Hello \xC2\xA9</p>\n    <p>world, and &amp; more</p>"),
       Replaced(kPage, "&#169; world,", "&#169;</p>\n\t\t<p>world,")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Splice(kPage, c.revised), c.expected);
  }
}

TEST(MarkupSplice, PutsTheRevisedMarkersBesideWhatTheyPointAt) {
  const struct {
    const char* name;
    std::string revised;
    std::string expected;
  } cases[] = {
      {"a caret in text", Written("world,", "wo" + C + "rld,"), With(kPage, "&#169; wo", C)},
      {"a selected select list: right before and after it, past the line break",
       Written("Topic: <select", "Topic: " + S + "<select"), With(kPage, "Topic:\n\t\t\t", S)},
      {"the caret as a card's first child", Written("<card id=\"two\">", "<card id=\"two\">" + C),
       With(kPage, "<card id=\"two\">", C)},
      {"a selection around a card", Written("  <card id=\"two\">", "  " + S + "<card id=\"two\">"),
       With(kPage, "</card>\n\t", S)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Splice(With(kPage, "<p>Two", C), c.revised), c.expected);
  }
}

TEST(MarkupSplice, ElementsPutWhereTheCaretStoodTakeTheLayoutBeforeIt) {
  // A tool's mark-up replaces the caret marker in the text.
  const std::string page = "<wml>\n\t<card id=\"a\">\n\t\t" + C + "<p>x</p>\n\t</card>\n</wml>";
  EXPECT_EQ(Splice(page, Replaced(page, C, "<onevent type=\"ontimer\"><go href=\"#\"/></onevent><timer value=\"5\"/>")),
            "<wml>\n\t<card id=\"a\">\n\t\t<onevent type=\"ontimer\">\n\t\t\t<go href=\"#\"/>\n\t\t</onevent>\n\t\t"
            "<timer value=\"5\"/>\n\t\t<p>x</p>\n\t</card>\n</wml>");
}

TEST(MarkupSplice, ContentGoesIntoAnEmptyElementWrittenShort) {
  const std::string page = "<wml>\n  <card id=\"a\"><p/></card>\n  <card id=\"e\"/>\n</wml>";
  EXPECT_EQ(Splice(page, "<wml><card id=\"a\"><p>x</p></card><card id=\"e\"><p>y</p></card></wml>"),
            "<wml>\n  <card id=\"a\"><p>x</p></card>\n  <card id=\"e\">\n    <p>y</p>\n  </card>\n</wml>");
}

TEST(MarkupSplice, ATextWrittenByTheDomOnOneLineChangesNothingElse) {
  // A DOM writes no layout between elements: the page keeps its own.
  std::string dom = kWritten;
  for (std::size_t at = dom.find(">\n"); at != std::string::npos; at = dom.find(">\n", at)) {
    std::size_t end = at + 1;
    while (end < dom.size() && (dom[end] == '\n' || dom[end] == ' ')) ++end;
    if (end < dom.size() && dom[end] == '<') {
      dom.erase(at + 1, end - at - 1);
    } else {
      ++at;
    }
  }
  EXPECT_EQ(Splice(kPage, dom), kPage);
  EXPECT_EQ(Splice(kPage, Replaced(dom, "title=\"First\"", "title=\"1st\"")), Replaced(kPage, "'First'", "'1st'"));
}

// A card moved past many others, as the design view writes it: the card
// keeps its own bytes at its new place, and every other byte stays.
TEST(MarkupSplice, ACardMovedFarKeepsItsBytes) {
  const auto card = [](int n) {
    return "\r\n\t<card title='T" + std::to_string(n) + "' id=\"c" + std::to_string(n) + "\">\r\n\t\t<p>Card " +
           std::to_string(n) + " &#169;</p>\r\n\t</card>";
  };
  const auto written = [](int n) {
    return "\r\n\t<card title=\"T" + std::to_string(n) + "\" id=\"c" + std::to_string(n) + "\">\n  <p>Card " +
           std::to_string(n) + " \xC2\xA9</p>\n</card>";
  };
  std::string page = "<?xml version=\"1.0\"?>\r\n<wml>";
  for (int n = 0; n < 40; ++n) {
    page += card(n);
    if (n == 20) page += "\r\n\t<!-- half way -->\r\n\t<!--ZORVEKSCRIPT  type=\"1\" content=x ZORVEKSCRIPT-->";
  }
  page += "\r\n</wml>\r\n";
  const std::string last = card(39);
  const struct {
    const char* what;
    std::string revised;
    std::string expected;
  } cases[] = {
      {"the second card to the end", With(Without(page, card(1)), last, written(1)),
       With(Without(page, card(1)), last, card(1))},
      {"the last card to the start", With(Without(page, last), "<wml>", written(39)),
       With(Without(page, last), "<wml>", last)},
      {"a card to the end, the caret put in another",
       With(With(Without(page, card(1)), last, written(1)), "Card 38", C),
       With(With(Without(page, card(1)), last, card(1)), "Card 38", C)},
      // Changed, it is a new card: written in its neighbours' layout, CRLF and tabs.
      {"a card to the end, changed on its way",
       With(Without(page, card(1)), last, Replaced(written(1), "Card 1", "Card one")),
       With(Without(page, card(1)), last,
            "\r\n\t<card title=\"T1\" id=\"c1\">\r\n\t\t<p>Card one \xC2\xA9</p>\r\n\t</card>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Splice(page, c.revised), c.expected);
  }
  // The caret of the original in a card the move passes goes with the rest of the old markers;
  // a caret that stays there stays.
  EXPECT_EQ(Splice(With(page, "Card 20", C), With(Without(page, card(1)), last, written(1))),
            With(Without(page, card(1)), last, card(1)));
  EXPECT_EQ(Splice(With(page, "Card 20", C), With(With(Without(page, card(1)), last, written(1)), "Card 20", C)),
            With(With(Without(page, card(1)), last, card(1)), "Card 20", C));
}

TEST(MarkupSplice, RefusesTextsItCannotRead) {
  EXPECT_FALSE(SpliceMarkup("<wml><card></wml>", "<wml/>").ok());
  EXPECT_FALSE(SpliceMarkup("<wml/>", "<wml><p></wml>").ok());
  // White space the design view does not show (beside a line break) cannot
  // be taken out of the original: a text that needs it gone is refused, not
  // written as something else.
  EXPECT_FALSE(SpliceMarkup("<wml><card><p>a <br/> b</p></card></wml>", "<wml><card><p>ab</p></card></wml>").ok());
}

// The design view's importer writes an id once: a read-back leaves out the
// id of every element after the first that holds it.
TEST(MarkupSplice, AnIdThePageHoldsTwiceStaysWhereTheReadBackWritesItOnce) {
  const std::string page =
      "<wml>\n  <card id=\"a\">\n    <p id=\"same\">One</p>\n    <p id=\"same\">Two</p>\n  </card>\n"
      "  <card id=\"b\">\n    <p id=\"once\">Three</p>\n  </card>\n</wml>\n";
  const std::string readBack =
      "<wml><card id=\"a\"><p id=\"same\">One</p><p>TwoZq</p></card>"
      "<card id=\"b\"><p id=\"once\">Three</p></card></wml>";
  auto spliced = SpliceMarkup(page, readBack, {.idsWrittenOnce = true});
  ASSERT_TRUE(spliced.ok()) << spliced.status().message();
  EXPECT_EQ(*spliced, Replaced(page, "Two<", "TwoZq<"));
  // Its other attributes change as the read-back has them.
  auto aligned =
      SpliceMarkup(page, Replaced(readBack, "<p>TwoZq", "<p align=\"center\">TwoZq"), {.idsWrittenOnce = true});
  ASSERT_TRUE(aligned.ok()) << aligned.status().message();
  EXPECT_EQ(*aligned, Replaced(page, "<p id=\"same\">Two<", "<p id=\"same\" align=\"center\">TwoZq<"));
  // From a text not read back (a DOM's), an id left out goes.
  EXPECT_EQ(Splice(page, readBack), Replaced(Replaced(page, "Two<", "TwoZq<"), " id=\"same\">Two", ">Two"));
  // An id held once goes when the read-back leaves it out.
  auto once = SpliceMarkup(page, Replaced(readBack, " id=\"once\"", ""), {.idsWrittenOnce = true});
  ASSERT_TRUE(once.ok());
  EXPECT_EQ(*once, Replaced(Replaced(page, "Two<", "TwoZq<"), " id=\"once\"", ""));
}

// A deck with CDATA sections and entities of its own internal subset, one of
// them a whole card.
const std::string kOwnForms =
    "<?xml version=\"1.0\"?>\r\n"
    "<!DOCTYPE wml SYSTEM \"wml.dtd\" [\r\n"
    "<!ENTITY co \"Zorvek Co\">\r\n"
    "<!ENTITY sign \"&#169; &co;\">\r\n"
    "<!ENTITY extra \"<card id='x'><p>Extra <![CDATA[<x>]]></p></card>\">\r\n"
    "]>\r\n"
    "<wml>\r\n"
    "\t<card id=\"a\" title=\"&co;\">\r\n"
    "\t\t<p><![CDATA[a<b]]></p>\r\n"
    "\t\t<p>By &co; today &sign;</p>\r\n"
    "\t</card>\r\n"
    "\t<!-- between -->\r\n"
    "\t&extra;\r\n"
    "\t<card id=\"b\"><p>B <![CDATA[ 1 & 2 ]]> end</p></card>\r\n"
    "</wml>\r\n";

// The same deck as the design view writes it back: every CDATA section and
// reference written out, its own layout.
const std::string kOwnFormsWritten =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml SYSTEM \"wml.dtd\" [\n"
    "<!ENTITY co \"Zorvek Co\">\n"
    "<!ENTITY sign \"&#169; &co;\">\n"
    "<!ENTITY extra \"<card id='x'><p>Extra <![CDATA[<x>]]></p></card>\">\n"
    "]>\n"
    "<wml>\n"
    "  <card id=\"a\" title=\"Zorvek Co\">\n"
    "    <p>a&lt;b</p>\n"
    "    <p>By Zorvek Co today \xC2\xA9 Zorvek Co</p>\n"
    "  </card>\n"
    "  <!-- between -->\n"
    "  <card id=\"x\">\n"
    "    <p>Extra &lt;x&gt;</p>\n"
    "  </card>\n"
    "  <card id=\"b\">\n"
    "    <p>B 1 &amp; 2 end</p>\n"
    "  </card>\n"
    "</wml>\n";

TEST(MarkupSplice, CdataAndThePagesOwnEntitiesKeepTheirFormWhereTheEditDidNotReach) {
  const std::string card = "\r\n\t<card id=\"b\"><p>B <![CDATA[ 1 & 2 ]]> end</p></card>";
  const struct {
    const char* what;
    std::string revised;
    std::string expected;
  } cases[] = {
      {"nothing changed", kOwnFormsWritten, kOwnForms},
      {"typing after a reference", Replaced(kOwnFormsWritten, "Zorvek Co</p>", "Zorvek CoZq" + C + "</p>"),
       Replaced(kOwnForms, "&sign;</p>", "&sign;Zq" + C + "</p>")},
      {"typing beside a CDATA section", Replaced(kOwnFormsWritten, "2 end", "2 endZq"),
       Replaced(kOwnForms, "]]> end", "]]> endZq")},
      {"a card removed beside the card an entity writes",
       Replaced(kOwnFormsWritten, "  <card id=\"b\">\n    <p>B 1 &amp; 2 end</p>\n  </card>\n", ""),
       Without(kOwnForms, card)},
      {"the card an entity writes removed",
       Replaced(kOwnFormsWritten, "  <card id=\"x\">\n    <p>Extra &lt;x&gt;</p>\n  </card>\n", ""),
       Without(kOwnForms, "\r\n\t&extra;")},
      {"a card moved past the card an entity writes",
       Replaced(Replaced(kOwnFormsWritten, "  <card id=\"b\">\n    <p>B 1 &amp; 2 end</p>\n  </card>\n", ""),
                "  <!-- between -->", "  <card id=\"b\"><p>B 1 &amp; 2 end</p></card>\n  <!-- between -->"),
       With(Without(kOwnForms, card), "\t</card>", card)},
      {"the caret put in the card an entity writes goes after the reference",
       Replaced(kOwnFormsWritten, "Extra &lt;x&gt;", "Extra &lt;x" + C + "&gt;"), With(kOwnForms, "&extra;", C)},
      {"typing inside a CDATA section keeps each side of it a CDATA section",
       Replaced(kOwnFormsWritten, "a&lt;b", "a&lt;Zb"),
       Replaced(kOwnForms, "<![CDATA[a<b]]>", "<![CDATA[a<]]>Z<![CDATA[b]]>")},
      {"deleting inside a CDATA section", Replaced(kOwnFormsWritten, "1 &amp; 2", "1 2"),
       Replaced(kOwnForms, "<![CDATA[ 1 & 2 ]]>", "<![CDATA[ 1  2 ]]>")},
      {"typing inside a reference writes it out", Replaced(kOwnFormsWritten, "By Zorvek Co", "By Zorvek ZCo"),
       Replaced(kOwnForms, "By &co;", "By Zorvek ZCo")},
      {"an attribute changed beside one a reference writes",
       Replaced(kOwnFormsWritten, "title=\"Zorvek Co\">", "title=\"Zorvek Co\" newcontext=\"true\">"),
       Replaced(kOwnForms, "title=\"&co;\">", "title=\"&co;\" newcontext=\"true\">")},
      {"the value a reference wrote changed", Replaced(kOwnFormsWritten, "title=\"Zorvek Co\"", "title=\"Zorvek\""),
       Replaced(kOwnForms, "title=\"&co;\"", "title=\"Zorvek\"")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Splice(kOwnForms, c.revised), c.expected);
  }
  // A DOM writes CDATA sections as they are: the page is the same.
  EXPECT_EQ(Splice(kOwnForms, Replaced(kOwnFormsWritten, "a&lt;b", "<![CDATA[a<b]]>")), kOwnForms);
}

// HTML Tidy moves white space at the edges of an inline element outside it,
// and a run of white space shows as one blank: the design view writes back
// what it shows, and the page keeps its own white space.
TEST(MarkupSplice, WhiteSpaceAtTheEdgeOfAnInlineElementReadsWhereItShows) {
  const std::string page =
      "<wml>\n  <card id=\"a\">\n    <p>x<b> lead</b> and <i>trail </i>z</p>\n"
      "    <p>\n      <anchor>\n        Go\n        <go href=\"a.asp\">\n          <postfield name=\"n\" "
      "value=\"v\"/>\n"
      "        </go>\n      </anchor>\n      <anchor>Back<prev/>\n      </anchor>\n    </p>\n"
      "    <p>Time: <anchor>Now<go href=\"#a\"/>\n    </anchor></p>\n  </card>\n</wml>\n";
  const std::string written =
      "<wml><card id=\"a\"><p>x <b>lead</b> and <i>trail</i> z</p>"
      "<p><anchor>Go <go href=\"a.asp\"><postfield name=\"n\" value=\"v\"/></go></anchor> "
      "<anchor>Back<prev/></anchor></p><p>Time: <anchor>Now<go href=\"#a\"/></anchor></p></card></wml>";
  EXPECT_EQ(Splice(page, written), page);
  EXPECT_EQ(Splice(page, Replaced(written, "</i> z", "</i> zQ")), Replaced(page, "</i>z", "</i>zQ"));
  // Text typed beside a blank that reads outside the tags it stands in.
  const struct {
    const char* what;
    std::string original;
    std::string revised;
    std::string expected;
  } beside[] = {
      {"after a blank that ends a bold word", "<p><b>x </b><i>y</i></p>", "<p><b>x</b> Q<i>y</i></p>",
       "<p><b>x </b>Q<i>y</i></p>"},
      {"before a blank that ends a bold word", "<p><b>x </b>y</p>", "<p><b>x</b>Q y</p>", "<p><b>x</b>Q y</p>"},
      {"the caret before a blank that ends a bold word", "<p><b>x </b>y</p>", "<p><b>x</b>" + C + " y</p>",
       "<p><b>x" + C + " </b>y</p>"},
      {"the caret after a blank that leads a bold word", "<p>x<b> y</b></p>", "<p>x " + C + "<b>y</b></p>",
       "<p>x<b> " + C + "y</b></p>"},
      {"the caret before a blank that leads a bold word", "<p>x<b> y</b></p>", "<p>x" + C + " <b>y</b></p>",
       "<p>x" + C + "<b> y</b></p>"},
      {"after a blank that leads a bold word", "<p>x<b> y</b></p>", "<p>x Q<b>y</b></p>", "<p>x Q<b>y</b></p>"},
      {"a bold word led by a blank deleted", "<p>x<b> yz</b></p>", "<p>x</p>", "<p>x</p>"},
      {"an italic word led by a blank put in by a DOM", "<p>x</p>", "<p>x<i> it</i></p>", "<p>x<i> it</i></p>"},
  };
  for (const auto& c : beside) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Splice("<wml><card>" + c.original + "</card></wml>", "<wml><card>" + c.revised + "</card></wml>"),
              "<wml><card>" + c.expected + "</card></wml>");
  }
  // Text typed after a link at the paragraph's end: the white space in the
  // link, which the design view now shows, is the blank before the text.
  EXPECT_EQ(Splice(page, Replaced(written, "</anchor></p></card>", "</anchor> Zq</p></card>")),
            Replaced(page, "</anchor></p>\n  </card>", "</anchor>Zq</p>\n  </card>"));
}

// The window read around a change takes a neighbour on each side with the
// line break before it: a card put in or taken out at either end of the
// deck takes the deck's layout.
TEST(MarkupSplice, ACardAtEitherEndOfTheDeckTakesItsLayout) {
  const std::string one = "<wml>\n\t<card id=\"a\">\n\t\t<p>A</p>\n\t</card>" + C + "\n</wml>\n";
  const std::string card = "<card id=\"n\"><p>N</p></card>";
  EXPECT_EQ(Splice(one, Replaced(one, C, card + C)),
            Replaced(one, C, "\n\t<card id=\"n\">\n\t\t<p>N</p>\n\t</card>" + C));
  const std::string two = "<wml>\r\n  <card id=\"a\"><p>A</p></card>\r\n  <card id=\"b\"><p>B</p></card>\r\n</wml>";
  EXPECT_EQ(Splice(two, "<wml>" + card + "<card id=\"a\"><p>A</p></card><card id=\"b\"><p>B</p></card></wml>"),
            With(two, "<wml>", "\r\n  <card id=\"n\">\r\n    <p>N</p>\r\n  </card>"));
  // The first card replaced: the layout comes from the card after it; the
  // last card replaced: from the card before it.
  const std::string written = "<card id=\"n\">\r\n    <p>N</p>\r\n  </card>";
  EXPECT_EQ(Splice(two, Replaced(two, "<card id=\"a\"><p>A</p></card>", card)),
            Replaced(two, "<card id=\"a\"><p>A</p></card>", written));
  EXPECT_EQ(Splice(two, Replaced(two, "<card id=\"b\"><p>B</p></card>", card)),
            Replaced(two, "<card id=\"b\"><p>B</p></card>", written));
  EXPECT_EQ(Splice(two, "<wml><card id=\"a\"><p>A</p></card></wml>"),
            Without(two, "\r\n  <card id=\"b\"><p>B</p></card>"));
  EXPECT_EQ(Splice(two, "<wml><card id=\"b\"><p>B</p></card></wml>"),
            Without(two, "\r\n  <card id=\"a\"><p>A</p></card>"));
  EXPECT_EQ(Splice(two, "<wml><card id=\"a\"><p>A</p></card><card id=\"b\"><p>B</p></card>" + card + "</wml>"),
            With(two, "<p>B</p></card>", "\r\n  <card id=\"n\">\r\n    <p>N</p>\r\n  </card>"));
}

// -- Reading only the cards around a change ------------------------------------

// A deck of nine cards, laid out unevenly, with a comment and an instruction
// between cards, an id written twice and a reference far from the edits.
const std::string kLongDeck =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml>\n"
    "  <head><meta name=\"a\" content=\"b\"/></head>\n"
    "  <card id=\"c0\"><p>Zero &#169;</p></card>\n"
    "  <card id=\"c1\">\n    <p>One</p>\n  </card>\n"
    "  <!-- between -->\n"
    "  <card id=\"c2\"><p>Two <b>bold</b></p></card>\n\n"
    "  <card id=\"c3\" title='Three'><p>Three<br/>lines</p></card>\n"
    "  <card id=\"c4\"><p id=\"twice\">Four</p></card>\n"
    "  <?tellmar-note keep?>\n"
    "  <card id=\"c5\"><p>Five</p>\n  </card>\n"
    "  <card id=\"c6\"><p id=\"twice\">Six</p></card>\n"
    "  <card id=\"c7\"><p>Seven &amp; more</p></card>\n"
    "  <card id=\"c8\"><p>Eight</p></card>\n"
    "</wml>\n";

// The cards' spans in a deck whose cards hold no card.
std::vector<std::pair<std::size_t, std::size_t>> CardSpans(const std::string& deck) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (std::size_t at = deck.find("<card"); at != std::string::npos; at = deck.find("<card", at + 1)) {
    spans.emplace_back(at, deck.find("</card>", at) + 7);
  }
  return spans;
}

// The stretches a caller that changed cards [low, high] leaves unread: the
// cards but two on each side of them.
SpliceOptions::Unread AroundCards(const std::string& deck, std::size_t low, std::size_t high) {
  const auto spans = CardSpans(deck);
  const std::size_t first = spans.front().first, last = spans.back().second;
  return {{first, low >= 2 ? spans[low - 2].first : first},
          {high + 2 < spans.size() ? spans[high + 2].second : last, last}};
}

std::string Spliced(const std::string& original, const std::string& revised, const SpliceOptions& options) {
  auto spliced = SpliceMarkup(original, revised, options);
  return spliced.ok() ? *spliced : "(failed: " + spliced.status().message() + ")";
}

TEST(MarkupSplice, ReadingOnlyTheCardsAroundAChangeGivesWhatTheWholePageGives) {
  struct Edit {
    const char* what;
    std::string revised;
    std::size_t low, high;  // the cards it touches
  };
  const std::string& page = kLongDeck;
  const std::vector<Edit> edits = {
      {"a character typed", Replaced(page, "<p>Four</p>", "<p>Fourx</p>"), 4, 4},
      {"a word typed with the caret", Replaced(page, "<p>Five</p>", "<p>Five more" + C + "</p>"), 5, 5},
      {"a new paragraph", Replaced(page, "<p>Three<br/>lines</p>", "<p>Three<br/>lines</p><p>new</p>"), 3, 3},
      {"an attribute changed", Replaced(page, "title='Three'", "title='3'"), 3, 3},
      {"an element taken out", Replaced(page, "<p>Two <b>bold</b></p>", "<p>Two bold</p>"), 2, 2},
      {"the first card", Replaced(page, "<p>Zero &#169;</p>", "<p>Zero \xC2\xA9 z</p>"), 0, 0},
      {"the last card", Replaced(page, "<p>Eight</p>", "<p>Eight" + S + "ei" + E + "</p>"), 8, 8},
      {"a repeated id written once", Replaced(page, "<p id=\"twice\">Six</p>", "<p>Six!</p>"), 6, 6},
      {"two cards apart",
       Replaced(Replaced(page, "<p>Two <b>bold</b></p>", "<p>Two <b>bolder</b></p>"), "<p>Six</p>", "<p>6</p>"), 2, 6},
      {"a card taken out", Without(page, "<card id=\"c5\"><p>Five</p>\n  </card>"), 5, 5},
      {"a card emptied", Replaced(page, "<card id=\"c7\"><p>Seven &amp; more</p></card>", "<card id=\"c7\"/>"), 7, 7},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    for (const bool once : {false, true}) {
      const std::string whole = Spliced(page, edit.revised, {.idsWrittenOnce = once});
      ASSERT_EQ(whole.find("(failed"), std::string::npos) << whole;
      const std::string part =
          Spliced(page, edit.revised, {.idsWrittenOnce = once, .unread = AroundCards(page, edit.low, edit.high)});
      EXPECT_EQ(part, whole);
    }
  }
}

TEST(MarkupSplice, TheStretchesLeftUnreadAreNotRead) {
  // Far from the edit a card does not read (its tags do not nest): a splice
  // of the whole page refuses it, one that leaves it unread keeps its bytes.
  const std::string page = Replaced(kLongDeck, "<p>Eight</p>", "<p>Eight</b>");
  const std::string revised = Replaced(page, "<p>One</p>", "<p>One!</p>");
  EXPECT_FALSE(SpliceMarkup(page, revised).ok());
  EXPECT_EQ(Spliced(page, revised, {.unread = AroundCards(page, 1, 1)}), Replaced(page, "<p>One</p>", "<p>One!</p>"));
}

}  // namespace
}  // namespace tellmar::test
