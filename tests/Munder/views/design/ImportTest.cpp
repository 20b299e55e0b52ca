// The design importer reads what the editing component and HTML Tidy make of a design page, and repairs what edits put out of place.
#include <gtest/gtest.h>

#include <string>

#include "DesignWorld.h"

namespace tellmar::test {
namespace {

// A design page body as Tidy hands it on (XHTML namespace and all), through
// the page document's transform from the design form; the deck element of
// the result.
std::string Imported(const std::string& body) {
  // The page only lends its document for the transform; its own card does not appear in the
  // result.
  auto page = DesignWorld::Get().Open("<?xml version=\"1.0\"?>\n<wml><card id=\"c\"><p>x</p></card></wml>\n");
  if (!page) return "(does not open)";
  // The body stands for the deck element through its data-wml attribute, so what the caller passes
  // becomes the content of wml.
  std::string html =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
      "<body id=\"i-iml-editablearea\" contenteditable=\"true\" data-wml=\"wml\">" +
      body + "</body></html>";
  // The transform works in place: design HTML goes in, and the same string holds the page text
  // afterwards.
  if (!page->doc->TransformFromDesign(html)) return "(refused)";
  // Drops whatever precedes the deck element, or everything when there is none.
  html = html.substr(std::min(html.find("<wml"), html.size()));
  while (!html.empty() && html.back() == '\n') html.pop_back();
  return html;
}

// The id of the deck's card travels in data-wml-id, as the plain id is the same for every card.
// The "Card c" heading is a label of the view and must not turn up in the WML. Extra attributes
// are appended right after a closing quote, so they have to begin with a blank.
std::string Card(const std::string& id, const std::string& body, const std::string& attributes = "") {
  return "<div class=\"i-wml-card\" id=\"i-wml-card\" atomicselection=\"master\" data-wml=\"card\" data-wml-id=\"" +
         id + "\"" + attributes + "><div class=\"w-lbl w-cardhead\">Card " + id + "</div><div class=\"w-body\">" +
         body + "</div></div>";
}

// Indents only the first line; further lines in the content bring their own blanks.
std::string Wml(const std::string& content) { return "<wml>\n  " + content + "\n</wml>"; }

// Font sizes +2 and 7 become big and -1 small, while size 3 or a face alone leaves plain text. Of
// repeated ids the first keeps its value and later elements lose theirs, cards included. In
// attribute values %0A, %09 and %0D come back as character references and %25 as a percent sign,
// while %zz is no hex code and stays as it is. A double hyphen in a name stands for a colon, as in
// xml--lang.
TEST(Import, ReadsWhatTheComponentMakes) {
  struct Case {
    const char* what;
    // The body is the content of the design page only; the expected text is the whole deck
    // element.
    std::string body, expected;
  } cases[] = {
      {"font sizes",
       Card("c",
            "<p><font size=\"+2\">a</font><font size=\"-1\">b</font><font size=\"7\">c</font>"
            "<font size=\"3\" color=\"red\">d</font><font face=\"x\">e</font></p>"),
       Wml("<card id=\"c\">\n    <p><big>a</big><small>b</small><big>c</big>de</p>\n  </card>")},
      {"teletype, strike-through, code and styled spans keep their text",
       Card("c",
            "<p><tt>a</tt><strike>b</strike><s>c</s><code>d</code><span style=\"color:red\">e</span>"
            "<sub>f</sub></p>"),
       Wml("<card id=\"c\">\n    <p>abcdef</p>\n  </card>")},
      {"a justified division is a paragraph", Card("c", "<div align=\"right\">a <b>b</b></div>"),
       Wml("<card id=\"c\">\n    <p align=\"right\">a <b>b</b></p>\n  </card>")},
      {"list items are lines", Card("c", "<p>x</p><ul><li>a</li><li>b</li></ul>"),
       Wml("<card id=\"c\">\n    <p>x</p>\n    <p>a<br/>b</p>\n  </card>")},
      {"a picture without our marks", Card("c", "<p>x<img src=\"a b.gif\" alt=\"A\" width=\"10\"/></p>"),
       Wml("<card id=\"c\">\n    <p>x<img alt=\"A\" src=\"a b.gif\"/></p>\n  </card>")},
      {"marker spans of an old load and the caret anchor go",
       Card("c",
            "<p>a<span id=\"ZORVEKTELLMAR_CARET\" style=\"display: none;\"></span>b<span id=\"temp\"></span>"
            "</p>"),
       Wml("<card id=\"c\">\n    <p>ab</p>\n  </card>")},
      {"an empty paragraph stays, a made one goes unless typed into",
       Card("c", "<p></p><p data-w-placeholder=\"1\"></p>") + Card("d", "<p data-w-placeholder=\"1\">&#160;</p>"),
       Wml("<card id=\"c\">\n    <p/>\n  </card>\n  <card id=\"d\">\n    <p>\xC2\xA0</p>\n  </card>")},
      {"repeated ids", Card("c", "<p data-wml-id=\"p\">a</p><p data-wml-id=\"p\">b</p>") + Card("c", "<p>c</p>"),
       Wml("<card id=\"c\">\n    <p id=\"p\">a</p>\n    <p>b</p>\n  </card>\n  <card>\n    <p>c</p>\n  </card>")},
      {"escaped attribute values and names",
       Card("c", "<p data-wml-xml--lang=\"en\" data-wml-class=\"a%0Ab%09c%0Dd%25e%zz\">x</p>"),
       Wml("<card id=\"c\">\n    <p xml:lang=\"en\" class=\"a&#10;b&#9;c&#13;d%e%zz\">x</p>\n  </card>")},
  };
  // A failing case is reported with its label and the remaining ones still run.
  for (const auto& c : cases) EXPECT_EQ(Imported(c.body), c.expected) << c.what;
}

// Nothing the user typed is lost; it moves to the nearest place where WML allows it. Stray text
// before the first card, the "t" in the template and the "lead" after it, is joined into one
// paragraph at the start of card a. What stands between two cards goes to the end of the earlier
// one. Events come before timers, each kind in its old order, and a comment at the front stays
// there. A nested card is moved out to follow the one that held it.
TEST(Import, RepairsWhatEditsPutOutOfPlace) {
  struct Case {
    const char* what;
    std::string body, expected;
  } cases[] = {
      {"text and links straight in a card go into a paragraph",
       Card("c", "<p>a</p>b <span class=\"w-a\" data-wml=\"a\" data-wml-href=\"#c\">l</span><!--k--><p>d</p>"),
       Wml("<card id=\"c\">\n    <p>a</p>\n    <p>b <a href=\"#c\">l</a><!--k--></p>\n    <p>d</p>\n  </card>")},
      {"events and the timer before the rest",
       Card("c",
            "<!--k--><span class=\"w-hide\" data-wml=\"onevent\" data-wml-type=\"a\"></span>"
            "<span data-wml=\"timer\" data-wml-value=\"1\"></span><p>x</p>"
            "<span data-wml=\"onevent\" data-wml-type=\"b\"></span><span data-wml=\"timer\" "
            "data-wml-value=\"2\"></span>"),
       Wml("<card id=\"c\">\n    <!--k-->\n    <onevent type=\"a\"/>\n    <onevent type=\"b\"/>\n    <timer "
           "value=\"1\"/>\n"
           "    <timer value=\"2\"/>\n    <p>x</p>\n  </card>")},
      {"a card in a card follows it; a head in a card goes before the first card",
       Card("a", "<p>1</p>" + Card("b", "<p>2</p>") +
                     "<div data-wml=\"head\"><span data-wml=\"meta\" data-wml-content=\"m\"></span></div>"),
       Wml("<head>\n    <meta content=\"m\"/>\n  </head>\n  <card id=\"a\">\n    <p>1</p>\n  </card>\n  <card "
           "id=\"b\">\n"
           "    <p>2</p>\n  </card>")},
      {"deck-level content and template content go into a card",
       "<div id=\"i-wml-template\" data-wml=\"template\">t<div data-wml=\"do\" data-wml-type=\"x\"></div></div>lead" +
           Card("a", "<p>1</p>") + "tail<p>more</p>" + Card("b", "<p>2</p>"),
       Wml("<template>\n    <do type=\"x\"/>\n  </template>\n  <card id=\"a\">\n    <p>tlead</p>\n    <p>1</p>\n"
           "    <p>tail</p>\n    <p>more</p>\n  </card>\n  <card id=\"b\">\n    <p>2</p>\n  </card>")},
      {"paragraphs in a table cell are lines",
       Card("c",
            "<p><span data-wml=\"table\" data-wml-columns=\"1\"><span data-wml=\"tr\"><span data-wml=\"td\">"
            "<p>a</p><p>b</p></span></span></span></p>"),
       Wml("<card id=\"c\">\n    <p><table columns=\"1\"><tr><td>a<br/>b</td></tr></table></p>\n  </card>")},
  };
  // The comparison is exact, so these cases fix the order and indentation of the repaired elements
  // as well as their content.
  for (const auto& c : cases) EXPECT_EQ(Imported(c.body), c.expected) << c.what;
}

}  // namespace
}  // namespace tellmar::test
