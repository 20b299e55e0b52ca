// Text typed in the design view committed in place: the same page text, undo steps and caret as a read-back gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewedPage.h"
#include "model/page/UndoStore.h"

namespace tellmar::test {
namespace {

// Puts each row of a table of typing cases through TypeAndCommit twice, on a freshly opened page
// each time: first with in-place commits off, then with them on. The first run's page texts, undo
// count and text after one undo are the expected values for the second, so no expected markup is
// written out by hand. Which way a commit went is judged by whether the design document changed
// during the idle pass.
constexpr char32_t kBackspaceKey = U'\b';
// Stands for Delete inside a key string; TypeAndCommit turns it into key code 46.
constexpr char32_t kDeleteKey = 0x7F;

const std::string kTypingCards = Page(
    "<wml><card id=\"a\"><p>Hello world</p><p>Some <b>bold</b> and <a href=\"#b\">a link</a> here</p></card>"
    "<card id=\"b\"><p>More &amp; more &#169; text</p><p>pick: <select name=\"s\"><option value=\"1\">first one"
    "</option></select></p><p><table columns=\"2\"><tr><td>cell one</td><td>two</td></tr></table></p>"
    "<p>He said \"don't\" twice</p></card></wml>");

// Laid out as the generated decks are, with the paragraph's text on lines of its own.
const std::string kTypingIndented =
    "<?xml version=\"1.0\"?>\n"
    "<wml>\n"
    "  <card id=\"c0\" title=\"t\">\n"
    "    <p>\n"
    "      Search monday train. <b>forecast</b> <i>price</i>\n"
    "      Message forward update.\n"
    "      Weekend support city.\n"
    "    </p>\n"
    "  </card>\n"
    "</wml>\n";

// Written by hand: single quotes, a tag's attribute holding ">", tabs.
const std::string kTypingByHand =
    "<?xml version=\"1.0\"?>\n"
    "<wml>\n"
    "\t<!-- two cards -->\n"
    "\t<card title='Start' id='first'>\n"
    "\t\t<p align='left' title=\"a > b\">Copyright 2002, all rights</p>\n"
    "\t</card>\n"
    "\t<card id=\"second\"><p>Two &#169;</p></card>\n"
    "</wml>\n";

// Latin-1 with CRLF line ends, a paragraph's text over two lines.
const std::string kTypingLatinCrlf =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<wml>\r\n"
    "  <card id=\"only\">\r\n"
    "    <p>Plain words\r\n      on two lines</p>\r\n"
    "  </card>\r\n"
    "</wml>\r\n";

// One row of the table. How the keys are split matters: {U"abc d"} is five keys in one commit, {U"
// ", U"a"} two commits of one key each.
struct TypedCase {
  const char* name;
  const std::string& bytes;
  Node node;
  const char* caret;                 // visible text with a '|' where the caret goes
  std::vector<std::u32string> keys;  // each followed by a commit
  // Needs as many letters as keys has strings, as it is compared whole with the outcome's string.
  const char* inPlace;               // per commit: 'y' written in place, 'n' read back
};

// texts and inPlace grow by one entry per commit, so index k in both belongs to keys[k]. undoSteps
// is taken before the undo, undone after it.
struct TypedOutcome {
  std::vector<std::string> texts;
  std::string inPlace;
  std::size_t undoSteps = 0;
  std::string undone;
};

TypedOutcome TypeAndCommit(const TypedCase& c, bool inPlace) {
  TypedOutcome out;
  ViewedPage page(c.bytes, c.node);
  if (!page.page) {
    ADD_FAILURE() << "the page did not open";
    return out;
  }
  // Set before the first idle pass, so the whole run commits one way. The idle passes around
  // placing the caret fall outside the counting below, which keeps the work of opening the page
  // out of the first commit's letter.
  page.view.SetTypedTextInPlace(inPlace);
  page.Idle();
  page.Select(c.caret);
  page.Idle();
  for (const std::u32string& keys : c.keys) {
    for (const char32_t key : keys) {
      // Editing keys go in as key codes, the others as characters. The two sets of numbers
      // overlap: 46 is Delete as a key code but a full stop as a character.
      if (key == kBackspaceKey || key == kDeleteKey) {
        page.Key(key == kBackspaceKey ? 8 : 46);
      } else {
        page.session->editor().KeyPress(key, {});
      }
    }
    page.session->Pump();
    // Counting starts only after the keys are typed and pumped, because typing itself changes the
    // design document. The observer lives for one turn of the loop, so each commit is counted from
    // zero.
    DesignChanges changes(page.doc());
    page.Idle();
    out.texts.push_back(page.page->Markup());
    out.inPlace += changes.count == 0 ? 'y' : 'n';
  }
  out.undoSteps = page.page->doc->GetUndoStore().GetUndoCount();
  page.page->doc->UndoRedo(TRUE);
  out.undone = page.page->Markup();
  return out;
}

// Each commit writes the page text a read-back writes, byte for byte, with
// the same undo steps; it is written in place only where the edit is
// certain to read back so, and read back elsewhere.
TEST(DesignTypedText, TypedTextGivesTheReadBacksBytes) {
  // An n marks an edit expected to be read back. After U"&" the x beside it is read back too
  // ("nn"), while after a character beyond U+FFFF the next letter goes in place ("ny"). Typing "
  // Weekend" between "update." and a line break followed by "Weekend" shows the same words as
  // typing them after the break, so the place is ambiguous and the row expects "n".
  const TypedCase cases[] = {
      {"a letter in a word", kTypingCards, Node::AllDevices, "Hel|lo", {U"x"}, "y"},
      {"letters at a paragraph's start", kTypingCards, Node::AllDevices, "|Hello", {U"x", U"y"}, "yy"},
      {"words at a paragraph's end", kTypingCards, Node::AllDevices, "world|", {U"s", U" ", U"a", U"b"}, "yyyy"},
      {"a blank last, then a blank", kTypingCards, Node::AllDevices, "world|", {U" ", U" ", U"z"}, "yyy"},
      {"a blank between letters", kTypingCards, Node::AllDevices, "Hel|lo", {U" "}, "y"},
      {"a blank beside a blank", kTypingCards, Node::AllDevices, "Hello| world", {U" "}, "y"},
      {"a burst", kTypingCards, Node::AllDevices, "Hel|lo", {U"abc d"}, "y"},
      {"an ampersand", kTypingCards, Node::AllDevices, "Hel|lo", {U"&", U"x"}, "nn"},
      {"a less-than sign", kTypingCards, Node::AllDevices, "Hel|lo", {U"<", U"x"}, "nn"},
      {"quotes", kTypingCards, Node::AllDevices, "Hel|lo", {U"\"", U"'"}, "yy"},
      {"beside quotes", kTypingCards, Node::AllDevices, "twi|ce", {U"x"}, "y"},
      {"non-ASCII", kTypingCards, Node::AllDevices, "Hel|lo", {U"\u00e9", U"\u20ac", U"\u4e2d"}, "yyy"},
      {"beyond the basic plane", kTypingCards, Node::AllDevices, "Hel|lo", {U"\U0001F600", U"x"}, "ny"},
      {"non-ASCII in a Latin-1 page", kTypingLatinCrlf, Node::Wap, "Plain| words", {U"\u00e9", U"\u20ac"}, "yy"},
      {"backspace in a word", kTypingCards, Node::AllDevices, "Hel|lo", {std::u32string(1, kBackspaceKey)}, "y"},
      {"delete in a word", kTypingCards, Node::AllDevices, "Hel|lo", {std::u32string(1, kDeleteKey)}, "y"},
      {"delete the blank between words",
       kTypingCards,
       Node::AllDevices,
       "Hello| world",
       {std::u32string(1, kDeleteKey)},
       "y"},
      {"backspace leaving two blanks", kTypingCards, Node::AllDevices, "Some bold a|nd", {U"xx", U"\b\b\b"}, "yn"},
      {"backspace at a paragraph's start",
       kTypingCards,
       Node::AllDevices,
       "|Some",
       {std::u32string(1, kBackspaceKey)},
       "n"},
      {"in bold", kTypingCards, Node::AllDevices, "bo|ld", {U"x"}, "y"},
      {"after bold", kTypingCards, Node::AllDevices, "bold| and", {U"x"}, "y"},
      {"beside a link, whose text takes no caret", kTypingCards, Node::AllDevices, "a l|ink", {U"x", U"y"}, "ny"},
      {"beside an option, which takes no caret", kTypingCards, Node::AllDevices, "first| one", {U"x", U"y"}, "ny"},
      {"in a table cell", kTypingCards, Node::AllDevices, "cell| one", {U"x"}, "y"},
      {"next to a reference", kTypingCards, Node::AllDevices, "More &| more", {U"x"}, "n"},
      {"indented text", kTypingIndented, Node::AllDevices, "monday| train", {U"x", U" ", U"y"}, "yyy"},
      {"indented text's start", kTypingIndented, Node::AllDevices, "|Search", {U"x"}, "n"},
      {"before bold after a blank", kTypingIndented, Node::AllDevices, "train. |", {U"x", U"y"}, "ny"},
      {"a second line", kTypingIndented, Node::AllDevices, "Message| forward", {U"x"}, "y"},
      {"before a line break", kTypingIndented, Node::AllDevices, "update.| Weekend", {U"x", U"y", U"\b\b"}, "yyy"},
      {"after a line break", kTypingIndented, Node::AllDevices, "update. |Weekend", {U"x", U"\b"}, "nn"},
      {"before the last line break", kTypingIndented, Node::AllDevices, "city.|", {U"x"}, "n"},
      {"words like those after a line break",
       kTypingIndented,
       Node::AllDevices,
       "update.| Weekend",
       {U" Weekend", U" sup"},
       "nn"},
      {"words like those before a line break",
       kTypingIndented,
       Node::AllDevices,
       "update. |Weekend",
       {U"update. "},
       "n"},
      {"a blank before a line break", kTypingIndented, Node::AllDevices, "update.| Weekend", {U" "}, "y"},
      {"words before bold", kTypingIndented, Node::AllDevices, "train.| ", {U" ", U"a", U"\b\b"}, "nnn"},
      {"first keys after the open, by hand", kTypingByHand, Node::AllDevices, "|Copyright", {U"x", U"\b"}, "yy"},
      {"after a script, CRLF", kScriptsCrlf, Node::Wap, "see| you", {U"x"}, "n"},
      {"before a script, CRLF", kScriptsCrlf, Node::Wap, "Hel|lo", {U"x"}, "n"},
      {"text over two lines, CRLF", kTypingLatinCrlf, Node::Wap, "Plain| words", {U"x"}, "y"},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TypedOutcome read = TypeAndCommit(c, false);
    const TypedOutcome written = TypeAndCommit(c, true);
    // A page that failed to open leaves texts empty. Stopping here keeps the loop below from
    // indexing past the end; it ends the whole test, so later rows do not run.
    ASSERT_EQ(read.texts.size(), c.keys.size());
    ASSERT_EQ(written.texts.size(), c.keys.size());
    for (std::size_t k = 0; k < c.keys.size(); ++k) {
      SCOPED_TRACE("commit " + std::to_string(k + 1));
      // From the second commit on, the comparison is with the commit before, not with the page as
      // opened, so a row may type letters and then take them out again.
      EXPECT_NE(read.texts[k], k > 0 ? read.texts[k - 1] : std::string()) << "nothing was typed";
      EXPECT_EQ(written.texts[k], read.texts[k]);
    }
    // Equal texts alone would also pass if every commit were read back, so the way each one went
    // is checked too.
    EXPECT_EQ(written.inPlace, c.inPlace)
        << (getenv("TT_DEBUG") ? read.texts.front() + read.texts.back() : std::string());
    // Shows that the counting does see read-backs: a row of four commits has to give "nnnn" here.
    EXPECT_EQ(read.inPlace, std::string(c.keys.size(), 'n'));
    EXPECT_EQ(written.undoSteps, read.undoSteps);
    EXPECT_EQ(written.undone, read.undone);
  }
}

}  // namespace
}  // namespace tellmar::test
