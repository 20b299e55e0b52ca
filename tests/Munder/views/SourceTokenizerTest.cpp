// The source tokenizer: its coloured HTML for tags, attributes, entities, scripts, comments and markers; the editor text and runs; the style block; FindNoCase.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/services/CodeColors.h"
#include "views/MarkupScan.h"
#include "views/SourceColors.h"
#include "views/SourceTokenizer.h"

namespace {

// "</SPAN><SPAN CLASS='name'>": a span of another class begins.
std::string S(const char* tokenClass) { return std::string("</SPAN><SPAN CLASS='") + tokenClass + "'>"; }
// Every fragment starts inside this text span, so a case's expected HTML can begin with plain text
// or by closing the span.
const std::string kOpen = "<SPAN CLASS='csText' ID='firstPos'>";
// Class spans follow one another and do not nest: each piece closes the span before it. This one
// stops inside the tag name's span, so a case can append the name directly.
const std::string kTagOpen = S("csTagDelim") + "&lt;" + S("csTagName");
const std::string kTagClose = S("csTagDelim") + "&gt;" + S("csText");

// The html member leaves out the parts common to all cases; the loop adds them before comparing.
struct HtmlCase {
  const char* name;
  std::string markup;
  std::string html;  // the fragment between the first span's opening and the last span's closing
};

TEST(SourceTokenizerHtml, WritesEachTokenInItsSpan) {
  // Entities come out escaped twice, because the reader must see the source characters: "&amp;" in
  // the mark-up is written as "&amp;amp;". A carriage return writes nothing. A line feed in text
  // closes the span, writes <BR> and opens a new text span, while inside a tag the <BR> stays
  // within the current span.
  const HtmlCase cases[] = {
      {"empty", "", ""},
      {"double-quoted value with a blank", "<card id=\"a b\">",
       kTagOpen + "card" + S("csAttrName") + "&nbsp;id" + S("csOperator") + "=" + S("csAttrValue") + "\"a&nbsp;b\"" +
           kTagClose},
      {"a quote not right after '=' opens no quoted value", "<a href=x\"y z\">",
       kTagOpen + "a" + S("csAttrName") + "&nbsp;href" + S("csOperator") + "=" + S("csAttrValue") + "x\"y" +
           S("csAttrName") + "&nbsp;z\"" + kTagClose},
      {"single quotes end the value at the blank", "<card id='a b'>",
       kTagOpen + "card" + S("csAttrName") + "&nbsp;id" + S("csOperator") + "=" + S("csAttrValue") + "'a" +
           S("csAttrName") + "&nbsp;b'" + kTagClose},
      {"XML declaration", "<?xml version=\"1.0\"?>",
       "</SPAN><SPAN CLASS='csTagDelim' ID='xmlDec'>&lt;" + S("csTagName") + "?xml" + S("csAttrName") +
           "&nbsp;version" + S("csOperator") + "=" + S("csAttrValue") + "\"1.0\"" + S("csTagName") + "?" + kTagClose},
      {"end tag", "</b>", "</SPAN><SPAN ID='endTag' CLASS='csTagDelim'>&lt;" + S("csTagName") + "/b" + kTagClose},
      {"entity", "a&amp;b", "a" + S("csEntity") + "&amp;amp;" + S("csText") + "b"},
      {"entity without its ';' runs to the tag", "&x y<b>",
       S("csEntity") + "&amp;x&nbsp;y" + kTagOpen + "b" + kTagClose},
      {"script in a quoted value", "<a href=\"<%=x%>\">",
       kTagOpen + "a" + S("csAttrName") + "&nbsp;href" + S("csOperator") + "=" + S("csAttrValue") + "\"" +
           S("csScriptDelim") + "&lt;%" + S("csScript") + "=x" + S("csScriptDelim") + "%&gt;" + S("csAttrValue") +
           "\"" + kTagClose},
      {"script keeps '<' as text", "<? a<b ?>",
       S("csScriptDelim") + "&lt;?" + S("csScript") + "&nbsp;a&lt;b&nbsp;" + S("csScriptDelim") + "?&gt;" +
           S("csText")},
      {"php script", "<?php x?>",
       S("csScriptDelim") + "&lt;?php" + S("csScript") + "&nbsp;x" + S("csScriptDelim") + "?&gt;" + S("csText")},
      // The '%' of "<%>" belongs to the opening delimiter and stays there.
      {"<%>", "<%>", S("csScriptDelim") + "&lt;%" + S("csScript") + S("csScriptDelim") + "&gt;" + S("csText")},
      {"comment", "<!-- a -->",
       S("csCommentDelim") + "&lt;!--" + S("csComment") + "&nbsp;a&nbsp;" + S("csCommentDelim") + "--&gt;" +
           S("csText")},
      {"<!-->", "<!-->", S("csCommentDelim") + "&lt;!--" + S("csComment") + S("csCommentDelim") + "&gt;" + S("csText")},
      {"<!--->", "<!--->",
       S("csCommentDelim") + "&lt;!--" + S("csComment") + S("csCommentDelim") + "-&gt;" + S("csText")},
      {"a tag inside a comment ends its colouring", "<!--<b>-->",
       S("csCommentDelim") + "&lt;!--" + S("csComment") + kTagOpen + "b" + kTagClose + "-->"},
      {"caret marker inside a tag", "<a<?ZORVEKTELLMAR_CARET ?>b>",
       kTagOpen + "a<SPAN ID='ZORVEKTELLMAR_CARET' STYLE='display: none;'></SPAN>b" + kTagClose},
      {"selection markers in a script", "<%<?ZORVEKTELLMAR_START ?>x<?ZORVEKTELLMAR_END ?>%>",
       S("csScriptDelim") + "&lt;%" + S("csScript") +
           "<SPAN ID='ZORVEKTELLMAR_START' STYLE='display: none;'></SPAN>x"
           "<SPAN ID='ZORVEKTELLMAR_END' STYLE='display: none;'></SPAN>" +
           S("csScriptDelim") + "%&gt;" + S("csText")},
      {"no-break space and soft hyphen show as entities",
       "a\xC2\xA0"
       "b\xC2\xAD",
       "a" + S("csEntity") + "&amp;nbsp;" + S("csText") + "b" + S("csEntity") + "&amp;shy;" + S("csText")},
      {"tab, line feed, carriage return", "a\t\r\nb",
       "a<SPAN CLASS='csTab'>&nbsp;&nbsp;&nbsp;&nbsp;</SPAN></SPAN><BR><SPAN CLASS='csText'>b"},
      {"line feed inside a tag", "<a\nb>", kTagOpen + "a<BR>b" + kTagClose},
  };
  for (const HtmlCase& c : cases) {
    // With true, only the coloured spans come back, and the style block argument is left empty.
    EXPECT_EQ(ColorizeMarkup(c.markup, "", true), kOpen + c.html + "</SPAN>") << c.name;
  }
}

TEST(SourceTokenizerHtml, WholeDocumentCarriesTheStyleBlock) {
  // With false, the same spans are wrapped in a full page with an editable body. Empty mark-up
  // still gives one empty text span.
  EXPECT_EQ(ColorizeMarkup("", "<STYLE>\n</STYLE>\n", false),
            "<HTML>\n<HEAD>\n<STYLE>\n</STYLE>\n</HEAD>\n<BODY CONTENTEDITABLE='true' CLASS='csBody' NOWRAP='true'>\n" +
                kOpen + "</SPAN>\n</BODY>\n</HTML>\n");
}

TEST(SourceTokenizerRuns, EditorTextIsTheMarkupExceptForTheShownEntities) {
  // Broken and tricky mark-up comes back whole: the editor's text is what
  // the next commit sends.
  for (const std::string markup :
       {"<%>", "<!-->", "<!--->", "<a href=\"<%=x%>\">&amp;</a>", "<? a<b ?>", "<!--<b>-->", "&x y<b>", "\tx\n<p>\n",
        "<?xml version=\"1.0\"?>\n<wml><card id='a b'/></wml>", "ZORVEKTELLMAR_CARET"}) {
    const CTokenizedSource source = TokenizeMarkup(markup);
    // None of these strings holds a carriage return, a no-break space, a soft hyphen or a marker
    // instruction, so not one byte may differ. The bare word at the end of the list lacks the "<?"
    // and stays text.
    EXPECT_EQ(source.text, markup);
    long at = 0;
    for (const TokenRun& run : source.runs) {
      // Runs go up through the text without overlapping. Gaps between them and empty runs are both
      // allowed.
      EXPECT_LE(at, run.start) << markup;
      EXPECT_LE(run.start, run.end) << markup;
      at = run.end;
    }
    EXPECT_LE(at, static_cast<long>(markup.size()));
  }
}

TEST(SourceTokenizerRuns, MarkersAndPositionsMoveWithTheShownText) {
  const std::string markup =
      "a\xC2\xA0"
      "b\r\nc<?ZORVEKTELLMAR_START ?>xy<?ZORVEKTELLMAR_END ?>z";
  // Positions go in as byte offsets in the mark-up and are rewritten in place as offsets in the
  // shown text.
  std::array<long, 2> positions = {3, static_cast<long>(markup.size())};  // before "b", the end
  const CTokenizedSource source = TokenizeMarkup(markup, positions);
  // The two-byte no-break space grows to the six bytes of "&nbsp;", the carriage return is dropped
  // and the markers vanish. That puts "b" at 1 + 6 = 7, the line feed at 8, "c" at 9 and "x" at
  // 10, so the selection around "xy" runs from 10 to 12.
  EXPECT_EQ(source.text, "a&nbsp;b\ncxyz");
  // -1 means that the mark-up had no such marker.
  EXPECT_EQ(source.caret, -1);
  EXPECT_EQ(source.selStart, 10);
  EXPECT_EQ(source.selEnd, 12);
  EXPECT_EQ(positions[0], 7);
  EXPECT_EQ(positions[1], static_cast<long>(source.text.size()));
}

// One class byte per byte of the text, as an editor colours it.
std::string ClassesOf(const CTokenizedSource& source) {
  // Bytes that no run covers count as csText, so a gap and an explicit text run compare as equal.
  std::string classes(source.text.size(), static_cast<char>(csText));
  for (const TokenRun& run : source.runs) {
    std::fill(classes.begin() + run.start, classes.begin() + run.end, static_cast<char>(run.tokenClass));
  }
  return classes;
}

// Tokenizing `source` again for `after` must give what tokenizing `after`
// whole gives, down to the line states the next edit starts from; and the
// edit it reports, applied to an editor showing the old text and colours,
// must leave exactly the new ones.
void ExpectAsWhole(CTokenizedSource& source, const std::string& after, const std::string& label) {
  // Copied before the call below, which replaces the old text and runs in the source.
  std::string shown = source.text;
  std::string colours = ClassesOf(source);
  // Without an edit there is nothing to apply to the old text, so that part is skipped; the
  // comparison of the final state further down still holds.
  const std::optional<TokenEdit> edit = RetokenizeMarkup(source, after);
  const CTokenizedSource whole = TokenizeMarkup(after);
  if (edit) {
    const auto from = static_cast<std::size_t>(edit->from);
    // The range to restyle must enclose the inserted text. Both ends are offsets in the new text,
    // and the end is exclusive.
    ASSERT_LE(edit->restyleFrom, edit->from) << label;
    ASSERT_GE(edit->restyleTo, edit->from + edit->inserted) << label;
    shown.replace(from, static_cast<std::size_t>(edit->removed), whole.text.substr(from, edit->inserted));
    EXPECT_EQ(shown, whole.text) << label;
    // Inserted bytes have no colour yet. The '?' only keeps the string in step with the new text,
    // and those bytes are passed over below because they lie in the restyled range.
    colours.replace(from, static_cast<std::size_t>(edit->removed), static_cast<std::size_t>(edit->inserted), '?');
    const std::string wanted = ClassesOf(whole);
    ASSERT_EQ(colours.size(), wanted.size()) << label;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      // Bytes in the restyled range get their colours anew; all others must already be right once
      // the old colours have shifted with the edit.
      if (static_cast<long>(i) >= edit->restyleFrom && static_cast<long>(i) < edit->restyleTo) continue;
      ASSERT_EQ(colours[i], wanted[i]) << label << ": a colour outside the lines tokenized again changed at " << i;
    }
  }
  // These assertions return from this helper only, so the long loops that call it carry on with
  // their next case.
  ASSERT_EQ(source.text, whole.text) << label;
  ASSERT_EQ(source.input, whole.input) << label;
  // Equal sizes are asserted before the loop, which uses one index for both lists.
  ASSERT_EQ(source.runs.size(), whole.runs.size()) << label;
  for (std::size_t i = 0; i < whole.runs.size(); ++i) {
    const TokenRun &a = source.runs[i], &b = whole.runs[i];
    ASSERT_TRUE(a.start == b.start && a.end == b.end && a.tokenClass == b.tokenClass && a.id == b.id)
        << label << ": run " << i << " [" << a.start << "," << a.end << ") class " << int(a.tokenClass) << ", whole ["
        << b.start << "," << b.end << ") class " << int(b.tokenClass);
  }
  ASSERT_EQ(source.lines.size(), whole.lines.size()) << label;
  for (std::size_t i = 0; i < whole.lines.size(); ++i) {
    const TokenLine &a = source.lines[i], &b = whole.lines[i];
    // The line records are where the next edit picks up, so a wrong one would do no harm now and
    // spoil a later edit.
    ASSERT_TRUE(a.input == b.input && a.text == b.text && a.run == b.run && a.state == b.state && a.script == b.script)
        << label << ": line " << i;
  }
  EXPECT_EQ(source.caret, whole.caret) << label;
  EXPECT_EQ(source.selStart, whole.selStart) << label;
  EXPECT_EQ(source.selEnd, whole.selEnd) << label;
}

// Line ends are mixed and there is a no-break space, so offsets in the mark-up and in the shown
// text drift apart in both directions: each "\r" drops a byte, the no-break space adds four. An
// edit that confuses the two offsets fails further down the page.
const std::string kEditedPage =
    "<?xml version=\"1.0\"?>\r\n<wml>\r\n<!-- a comment\n over <b>two</b> lines -->\n"
    "<card id='c1' title=\"A b\">\n<p>Caf&#233; &amp; <% if (x > 1) {\n  Response.Write(\"<b>\");\n} %>\n"
    "\tTail\xC2\xA0text</p>\n<p align=\"left\"\n   mode='nowrap'>Second<?ZORVEKTELLMAR_CARET ?> line</p>\n"
    "</card>\n</wml>\n";

TEST(SourceTokenizerRuns, TokenizingAgainAfterAnEditEqualsTokenizingTheWhole) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  // These pairs are small enough to follow by hand. Several have effects beyond the edited line:
  // once "-->" loses a dash, the comment stays open and the tags on the next lines are read from
  // another state.
  const Case cases[] = {
      {"a key at a line start after a multi-line comment", "<!-- a\nb -->\nx<p>\n<b>\n", "<!-- a\nb -->\nyx<p>\n<b>\n"},
      {"a key at a line start after a multi-line script", "<% a\nb %>\nx<p>\n<b>\n", "<% a\nb %>\nyx<p>\n<b>\n"},
      {"a comment opened colours the lines after it", "<p>\n<b>\n<i>\n", "<!--<p>\n<b>\n<i>\n"},
      {"a comment's end removed", "<!-- a\n-->\n<b>\n<i>\n", "<!-- a\n->\n<b>\n<i>\n"},
      {"a quote opened in a tag that spans lines", "<p a=\"x\"\n b='y'>\n<i>\n", "<p a=\"x\n b='y'>\n<i>\n"},
      {"the caret moved with the typed key", "<p>a<?ZORVEKTELLMAR_CARET ?>b</p>\n<i>\n",
       "<p>ax<?ZORVEKTELLMAR_CARET ?>b</p>\n<i>\n"},
      {"a second caret: tokenized whole", "<p>a<?ZORVEKTELLMAR_CARET ?>b</p>\n",
       "<p>a<?ZORVEKTELLMAR_CARET ?>b<?ZORVEKTELLMAR_CARET ?></p>\n"},
      {"everything removed", "<p>\n<b>\n", ""},
      {"from nothing", "", "<p>\n<b>\n"},
      {"the same text", kEditedPage, kEditedPage},
  };
  for (const Case& c : cases) {
    // Each pair starts from a fresh result, so no case depends on the one before.
    CTokenizedSource source = TokenizeMarkup(c.before);
    ExpectAsWhole(source, c.after, c.name);
  }
  // Every place of a page with a comment and a script over several lines,
  // CRLF, entities, a tag over two lines and a marker: each edit that changes
  // how the rest reads, typed and taken back.
  const std::string inserts[] = {"x",
                                 "\n",
                                 "<",
                                 ">",
                                 "<!--",
                                 "-->",
                                 "<%",
                                 "%>",
                                 "\"",
                                 "'",
                                 "&",
                                 ";",
                                 "=",
                                 " ",
                                 "?>",
                                 "\r\n",
                                 "<?ZORVEKTELLMAR_START ?>"};
  // The loop goes by bytes and includes the very end, so an insertion can also split a "\r\n", the
  // two bytes of the no-break space or the marker instruction.
  for (std::size_t at = 0; at <= kEditedPage.size(); ++at) {
    for (const std::string& insert : inserts) {
      const std::string edited = kEditedPage.substr(0, at) + insert + kEditedPage.substr(at);
      const std::string label = "\"" + insert + "\" at " + std::to_string(at);
      CTokenizedSource source = TokenizeMarkup(kEditedPage);
      ExpectAsWhole(source, edited, label);
      // Goes on from the result of the insertion, not from a fresh one, so leftovers of the first
      // update show up when it is undone.
      ExpectAsWhole(source, kEditedPage, label + ", taken back");
    }
    // Two bytes removed at once can take a whole "\r\n" or no-break space. The check keeps the
    // last removal within the page.
    if (at + 2 <= kEditedPage.size()) {
      CTokenizedSource source = TokenizeMarkup(kEditedPage);
      ExpectAsWhole(source, kEditedPage.substr(0, at) + kEditedPage.substr(at + 2),
                    "two bytes at " + std::to_string(at));
    }
  }
  // Keys typed one after another, each tokenized from the last result.
  CTokenizedSource typed = TokenizeMarkup(kEditedPage);
  std::string text = kEditedPage;
  std::size_t at = text.find("<card");
  // The keys open and close a comment over two lines, then a script over two lines, and end with a
  // lone quote, so nearly every intermediate text is unfinished mark-up.
  for (const char key : std::string("<!-- x\n y --> <% z\n%>\"q")) {
    // The position moves past each key, so the keys land in typing order in front of the card that
    // followed.
    text.insert(at++, 1, key);
    ExpectAsWhole(typed, text, "typed up to " + std::to_string(at));
  }
}

// A card moved far, tokenized again as its removal and its insertion: the
// same as tokenizing the whole, whatever the moved text opens or closes.
TEST(SourceTokenizerRuns, ACardMovedFarEqualsTokenizingTheWhole) {
  std::vector<std::string> cards;
  // The number makes each card's text different, so a moved card cannot be mistaken for its
  // neighbour. The script in each card runs over a line end.
  for (int n = 0; n < 40; ++n) {
    cards.push_back("<card id='c" + std::to_string(n) + "'>\r\n  <p>Card " + std::to_string(n) + " &amp; <% if (a > " +
                    std::to_string(n) + ") {\r\n %>text<% } %></p>\r\n</card>\r\n");
  }
  // Entries 1 and 2 are replaced so that a move can also carry the caret marker or a comment of
  // two lines.
  cards[1] = "<card id='c1'>\r\n  <p>Moved<?ZORVEKTELLMAR_CARET ?> card</p>\r\n</card>\r\n";
  cards[2] = "<!-- a comment\r\n  over two lines -->\r\n";
  const auto page = [](const std::vector<std::string>& order) {
    std::string text = "<?xml version=\"1.0\"?>\r\n<wml>\r\n";
    for (const std::string& card : order) text += card;
    return text + "</wml>\r\n";
  };
  // The target index counts after the card has been taken out. With 40 cards, 39 remain, so 39
  // puts it at the end and 0 at the start.
  const auto moved = [&](std::size_t from, std::size_t to, const std::string& as) {
    std::vector<std::string> order = cards;
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(from));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), as);
    return page(order);
  };
  const struct {
    const char* name;
    std::string after;
  } cases[] = {
      {"a card with the caret moved to the end", moved(1, 39, cards[1])},
      {"the last card moved to the start", moved(39, 0, cards[39])},
      {"a comment moved to the end", moved(2, 39, cards[2])},
      {"a card moved and changed on its way", moved(1, 39, "<card id=\"c1\">\n  <p>Moved <!-- open\n")},
  };
  for (const auto& c : cases) {
    CTokenizedSource source = TokenizeMarkup(page(cards));
    ExpectAsWhole(source, c.after, c.name);
    // The way back is itself a far move, made from the updated result.
    ExpectAsWhole(source, page(cards), std::string(c.name) + ", taken back");
  }
}

TEST(SourceColors, StyleBlockHasARuleForEachClassInOrder) {
  std::string errorFore;
  std::string errorBack;
  const std::string block = BuildStyleBlock(DefaultCodeColorItems(), &errorFore, &errorBack);
  std::size_t at = 0;
  for (const char* cls : {"csBody", "csText", "csTagName", "csAttrName", "csAttrValue", "csEntity", "csOperator",
                          "csTagDelim", "csScriptDelim", "csScript", "csComment", "csCommentDelim"}) {
    // Each search starts behind the last match, so a rule that exists but stands too early is not
    // found and the order is checked too.
    const std::size_t found = block.find(std::string("  .") + cls + " {", at);
    ASSERT_NE(found, std::string::npos) << cls;
    at = found + 1;
  }
  // rfind with position 0 looks only at the start, so the block must begin with exactly this text.
  EXPECT_EQ(
      block.rfind("<STYLE>\n  .csBody { font: 10pt Courier; color: #000000; background-color: transparent; }\n", 0),
      0u);
  EXPECT_NE(block.find(".csScriptDelim { font: 10pt Courier; color: #000000; background-color: #FFFF00; }"),
            std::string::npos);
  // The error colours come back through the two pointers.
  EXPECT_EQ(errorFore, "#000000");
  EXPECT_EQ(errorBack, "#DCDCDC");

  // Only upper-case white is made transparent.
  std::vector<CCodeColorItem> items = {{"Text", "Mono", "12", "#ffffff", "#123456", "csText"}};
  // Both pointers may be null when the error colours are not wanted. The single item gives its
  // font and colours to the body rule as well as to its own.
  EXPECT_EQ(BuildStyleBlock(items, nullptr, nullptr),
            "<STYLE>\n  .csBody { font: 12pt Mono; color: #123456; background-color: #ffffff; }\n"
            "  .csText { font: 12pt Mono; color: #123456; background-color: #ffffff; }\n</STYLE>\n");
}

TEST(SourceColors, EditorStylesFollowTheItems) {
  const SourceStyleSet styles = BuildSourceStyles(DefaultCodeColorItems());
  EXPECT_EQ(styles.classes[csTagName].foreground, "#A52A2A");
  EXPECT_EQ(styles.classes[csTagName].background, "");  // white shows the view's own background
  EXPECT_EQ(styles.classes[csScriptDelim].background, "#FFFF00");
  // Tabs have no item of their own in this style set and take the body's text colour.
  EXPECT_EQ(styles.classes[csTab].foreground, styles.body.foreground);
  EXPECT_EQ(styles.errorBackground, "#DCDCDC");
}

TEST(MarkupScan, FindNoCase) {
  struct Case {
    const char* text;
    const char* pattern;
    int start;
    bool backwards;
    int found;
  };
  // Searching backwards, the start is the last place where a match may begin: from 2 in "abcabc"
  // the match at 3 is too late and 0 is found, while "bc" in "xabc" begins at 2 and is missed from
  // 1. An empty pattern is not found in either direction. Case is folded for ASCII only, so the
  // byte C4 does not match E4.
  const Case cases[] = {
      {"abc", "", 0, false, -1},
      {"abc", "", 2, true, -1},
      {"see HTTP://x", "http:", 0, false, 4},
      {"abcabc", "abc", 3, false, 3},
      {"abcabc", "abc", 3, true, 3},
      {"abcabc", "abc", 2, true, 0},
      {"xabc", "bc", 1, true, -1},
      {"file://a", "FILE://", 0, false, 0},
      {"ab", "abc", 0, false, -1},
      {"\xC4x \xE4x", "\xE4x", 0, false, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindNoCase(c.text, c.pattern, c.start, c.backwards), c.found) << c.text << " / " << c.pattern;
  }
}

}  // namespace
