// A page text changed only where a new version of it differs: hand-written pages against the same pages written out
// again.
#include <gtest/gtest.h>

#include <string>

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
}

TEST(MarkupSplice, RefusesTextsItCannotRead) {
  EXPECT_FALSE(SpliceMarkup("<wml><card></wml>", "<wml/>").ok());
  EXPECT_FALSE(SpliceMarkup("<wml/>", "<wml><p></wml>").ok());
}

}  // namespace
}  // namespace tellmar::test
