// The card model: tasks, soft keys, card canvases with their lines and access keys, and decks.
#include <gtest/gtest.h>

#include "SimulatorTestSupport.h"
#include "simcommon/Deck.h"
#include "simcommon/ModelDump.h"

using tellmar::canvas::kBlack;
using tellmar::sim::DumpCard;
using tellmar::sim::DumpDeck;
using tellmar::sim::DumpTask;

namespace {

// The kind comes from the type text and the label follows from the kind. A type that matches no
// keyword, the empty one included, ends as kOther, while the literal word "unknown" has a kind of
// its own.
TEST(SoftKey, KindAndLabelFromTheTypeText) {
  const struct {
    const char* type;
    const char* label;
    int kind;
    const char* shownLabel;
    const char* typeText;
  } cases[] = {
      {"ACCept", "", CSoftKey::kAccept, "OK", ""},  // any case; an accept key without label is "OK"
      {"accept", "Go", CSoftKey::kAccept, "Go", ""},
      {"acc", "", CSoftKey::kOther, "", ""},  // the type must hold the whole keyword
      {"Delete", "", CSoftKey::kDelete, "", ""},
      {"help", "", CSoftKey::kHelp, "", ""},
      {"optionsMore", "", CSoftKey::kOptions, "", ""},  // the keyword is a prefix
      {"prev", "Back", CSoftKey::kPrev, "Back", ""},
      {"reset", "", CSoftKey::kReset, "", ""},
      {"unknown", "", CSoftKey::kUnknown, "", ""},
      {"vnd.x-call", "", CSoftKey::kVendor, "", "vnd.x-call"},  // only vendor types keep their text
      {"", "", CSoftKey::kOther, "", ""},
      {"submit", "", CSoftKey::kOther, "", ""},
  };
  for (const auto& c : cases) {
    // The empty fourth argument leaves optional at 0, and the checks after the loop cover the
    // other values.
    CSoftKey key(c.type, c.label, "n", "");
    EXPECT_EQ(key.kind, c.kind) << c.type;
    EXPECT_EQ(key.label, c.shownLabel) << c.type;
    EXPECT_EQ(key.typeText, c.typeText) << c.type;
    EXPECT_EQ(key.name, "n");
    EXPECT_EQ(key.optional, 0);
  }
  // Letter case does not matter for the optional flag: "TRUE" sets it, while "yes" leaves it at 0.
  EXPECT_EQ(CSoftKey("accept", "", "", "TRUE").optional, 1);
  EXPECT_EQ(CSoftKey("accept", "", "", "yes").optional, 0);
}

TEST(Task, GoTargetRecordsWhatTheMarkupSaid) {
  const struct {
    const char* method;
    const char* sendReferer;
    const char* dump;
  } cases[] = {
      {"POST", "True", "go \"a.wml\" post sendreferer charset=utf-8"},
      {"get", "false", "go \"a.wml\" charset=utf-8"},
      {"postal", "trueish", "go \"a.wml\" post sendreferer charset=utf-8"},  // four letters decide
      {"", "", "go \"a.wml\" charset=utf-8"},
  };
  // One dump string checks method, sendreferer and charset together. Only "post" and a set
  // sendreferer leave a word in it, so the "get"/"false" row and the row of empty texts dump
  // alike.
  for (const auto& c : cases) {
    EXPECT_EQ(DumpTask(std::make_unique<CTask>(CTask::kGo, "a.wml", c.method, c.sendReferer, "utf-8").get()), c.dump);
  }
  EXPECT_EQ(DumpTask(std::make_unique<CTask>(CTask::kPrev).get()), "prev");

  // A copy owns its own target and settings.
  CTask original(CTask::kGo, "#c2", "get", "false", "");
  // The variables are given as b, a and dumped as a, b, so the dump does not depend on the order
  // in which they were set.
  original.variables = {{"b", "2"}, {"a", "1"}};
  CTask copy(original);
  // Both changes come after the copy. If the two tasks shared one target, the copy would dump as
  // go "changed" instead of "#c2".
  original.goTarget->name = "changed";
  original.variables["a"] = "changed";
  EXPECT_EQ(DumpTask(&copy), "go \"#c2\" a=\"1\" b=\"2\"");
}

TEST(CardCanvas, ConstructionAndLines) {
  // A height of 0 selects the default of 800, a given one such as 500 is kept, and a page width of
  // 5000 is cut to kMaxPageWidth.
  CCardCanvas card(92, 0);
  EXPECT_EQ(card.PageWidth(), 92);
  EXPECT_EQ(card.ClearHeight(), 800);
  EXPECT_EQ(CCardCanvas(92, 500).ClearHeight(), 500);
  EXPECT_EQ(CCardCanvas(5000, 0).PageWidth(), CCardCanvas::kMaxPageWidth);
  // The bitmaps take the page's width but are 2000 rows high whatever the clear height is.
  for (const tellmar::canvas::Canvas* bitmap :
       {&card.LayoutBitmap(), &card.ComposedBitmap(), &card.HighlightBitmap()}) {
    EXPECT_EQ(bitmap->Width(), 92);
    EXPECT_EQ(bitmap->Height(), 2000);
  }
  EXPECT_EQ(card.SoftKeyCount(), 0);
  for (int digit = 0; digit < 10; ++digit) EXPECT_FALSE(card.AccessKeyTask(digit));

  CCardElement* first = card.GetNextElement();
  // The 10 and kNoWrap set here come back in the dump below as "top 0/10" and "wrap 0". The second
  // line is left alone and shows the defaults, "top 0/0" and "wrap 1".
  first->SetPosition(0, 10, CCardElement::kNoWrap);
  CCardElement* second = card.GetNextElement();
  EXPECT_EQ(card.ElementCount(), 2);
  EXPECT_EQ(card.ElementCursor(), 2);
  EXPECT_EQ(card.Element(1), second);
  EXPECT_EQ(card.LastElement(), second);
  // An index equal to the count and a negative one both give null, so callers can probe past
  // either end.
  EXPECT_FALSE(card.Element(2));
  EXPECT_FALSE(card.Element(-1));
  EXPECT_EQ(DumpCard(card),
            "card id=\"\" title=\"\" width 92 lines 2\n"
            "  0 none align 0 wrap 0 h 0 w 0 cw 0 top 0/10 ct 0 ht 0 rows 0 \"\"\n"
            "  1 none align 0 wrap 1 h 0 w 0 cw 0 top 0/0 ct 0 ht 0 rows 0 \"\"\n");
  card.RemoveLastElement();
  EXPECT_EQ(card.ElementCount(), 1);
  EXPECT_EQ(card.ElementCursor(), 2);  // counts calls, not lines
}

TEST(CardCanvas, ClearingReachesEveryRow) {
  CCardCanvas card(10, 0);
  card.ClearBitmaps(tellmar::canvas::kWhite, tellmar::canvas::Rgb(1, 2, 3));
  // Rows 799 and 800 lie on either side of the default clear height and 1999 is the last row, so a
  // clear that stopped at ClearHeight() would fail from 800 on.
  for (int row : {0, 799, 800, 1999}) {
    EXPECT_EQ(card.LayoutBitmap().GetPixel(9, row), tellmar::canvas::kWhite) << row;
    EXPECT_EQ(card.ComposedBitmap().GetPixel(9, row), tellmar::canvas::Rgb(1, 2, 3)) << row;
    EXPECT_EQ(card.HighlightBitmap().GetPixel(0, row), tellmar::canvas::Rgb(1, 2, 3)) << row;
  }
}

// Access keys refer to tasks that lines own: a task that goes must take its keys along.
TEST(CardCanvas, AccessKeysNeverOutliveTheirTasks) {
  CCardCanvas card(92, 0);
  CCardElement& link = *card.GetNextElement();
  // The line owns the task, and keys only point to it. Replacing it through the card lets the card
  // unbind the old task's digits, so a key is bound after the task is in place.
  card.ReplaceTask(link, std::make_unique<CTask>(CTask::kGo, "a.wml", "", "", ""));
  card.SetAccessKeyTask(3, link.task.get());
  card.SetAccessKeyTask(4, link.task.get());
  card.SetAccessKeyTask(10, link.task.get());  // no such key
  card.SetAccessKeyTask(-1, link.task.get());
  CCardElement& option = *card.GetNextElement();
  card.ReplaceTask(option, std::make_unique<CTask>(CTask::kGo, "b.wml", "", "", ""));
  card.SetAccessKeyTask(1, option.task.get());
  // Keys are dumped by digit, not in the order they were bound (3, 4, 1), each with the line whose
  // task it points to. Digits 10 and -1 left no entry.
  EXPECT_EQ(DumpCard(card).substr(DumpCard(card).find("  key")),
            "  key 1 -> line 1\n  key 3 -> line 0\n  key 4 -> line 0\n"
            "  0 none align 0 wrap 1 h 0 w 0 cw 0 top 0/0 ct 0 ht 0 rows 0 \"\" task go \"a.wml\"\n"
            "  1 none align 0 wrap 1 h 0 w 0 cw 0 top 0/0 ct 0 ht 0 rows 0 \"\" task go \"b.wml\"\n");

  // A line whose task is replaced (one line shared by several options) unbinds the old task's keys.
  card.ReplaceTask(link, std::make_unique<CTask>(CTask::kGo, "c.wml", "", "", ""));
  EXPECT_FALSE(card.AccessKeyTask(3));
  EXPECT_FALSE(card.AccessKeyTask(4));
  // Only keys of the replaced task go; the other line's key still holds.
  EXPECT_EQ(card.AccessKeyTask(1), option.task.get());
  // So does a line dropped at the card's end.
  card.RemoveLastElement();
  EXPECT_FALSE(card.AccessKeyTask(1));
  // A later binding of a digit replaces an earlier one.
  card.SetAccessKeyTask(3, link.task.get());
  // Binding null clears the digit.
  card.SetAccessKeyTask(3, nullptr);
  EXPECT_FALSE(card.AccessKeyTask(3));
}

TEST(CardCanvas, SoftKeysBindingsAndTheWholeDump) {
  auto card = simtest::MakeCard(92, {{"Hello"}, {"[Next]", 10, true, {}, "Link"}}, "Welcome");
  card->SetId("c1");
  card->AppendSoftKey(std::make_unique<CSoftKey>("options", "Opt", "o", ""));
  // Inserting at 0 moves the options key, appended first, to place 1. The card owns the new key,
  // and the returned pointer serves to give it a task afterwards.
  CSoftKey* accept = card->InsertSoftKey(0, std::make_unique<CSoftKey>("accept", "", "", ""));
  accept->task = std::make_unique<CTask>(CTask::kPrev);
  // Nothing is added by this call: the dump below still lists just soft 0 and soft 1.
  EXPECT_FALSE(card->InsertSoftKey(5, nullptr));
  auto binding = std::make_unique<CEventBinding>();
  binding->event = CEventBinding::kTimer;
  binding->task = std::make_unique<CTask>(CTask::kGo, "t.wml", "", "", "");
  // The clone goes into the valid slot first because the next call moves the original away.
  card->SetBinding(CEventBinding::kTimer, binding->Clone());
  card->SetBinding(7, std::move(binding));  // no such slot
  card->SetAccessKeyTask(2, card->Element(1)->task.get());
  EXPECT_EQ(DumpCard(*card),
            "card id=\"c1\" title=\"Welcome\" width 92 lines 2\n"
            "  soft 0 kind 0 label \"OK\" task prev\n"
            "  soft 1 kind 3 label \"Opt\" name=\"o\" task none\n"
            "  binding 2 event 2 task go \"t.wml\"\n"
            "  key 2 -> line 1\n"
            "  0 text align 0 wrap 1 h 10 w 30 cw 30 top 0/0 ct 0 ht 0 rows 0 \"Hello\"\n"
            "  1 link align 0 wrap 1 h 10 w 36 cw 36 top 0/0 ct 10 ht 0 rows 1 selectable \"[Next]\" title=\"Link\" "
            "task go \"#next\"\n");
}

// A canvas that counts its deletions.
class CountedCanvas : public CCardCanvas {
 public:
  CountedCanvas(int* deletions, std::string id) : CCardCanvas(10, 0), deletions_(deletions) { SetId(std::move(id)); }
  // Runs when the deck deletes the card through its base type, which makes each deletion visible
  // to the test.
  ~CountedCanvas() override { ++*deletions_; }

 private:
  // Not owned: the counter must outlive every canvas that points to it.
  int* deletions_;
};

TEST(Deck, CardsByIdAndReset) {
  // Declared before the deck so that it is still there when the deck is destroyed.
  int deletions = 0;
  CDeck deck;
  EXPECT_EQ(deck.Url(), "---");
  deck.SetUrl("/p/deck.wml");
  deck.SetTemplate(std::make_unique<CountedCanvas>(&deletions, "template"));
  deck.AddCard(std::make_unique<CountedCanvas>(&deletions, "first"));
  deck.AddCard(std::make_unique<CountedCanvas>(&deletions, "Second"));
  deck.AddCard(std::make_unique<CountedCanvas>(&deletions, "Second"));
  EXPECT_FALSE(deck.AddCard(nullptr));
  // Neither the template nor the refused null card counts.
  EXPECT_EQ(deck.CardCount(), 3);
  EXPECT_EQ(deck.CardId(1), "Second");
  EXPECT_EQ(deck.CardId(9), "");
  EXPECT_EQ(deck.FindCard("Second"), 1);   // the first of equal ids
  EXPECT_EQ(deck.FindCard("second"), -1);  // letter case counts
  EXPECT_EQ(deck.FindCard(""), -1);
  EXPECT_TRUE(DumpDeck(deck).starts_with("deck \"/p/deck.wml\" cards 3\ntemplate card id=\"template\""));

  deck.Reset();
  // One template and three cards make 4.
  EXPECT_EQ(deletions, 4);  // each card and the template once
  EXPECT_EQ(deck.CardCount(), 0);
  EXPECT_FALSE(deck.Template());
  EXPECT_FALSE(deck.Card(0));
  EXPECT_EQ(deck.Url(), "---");
  // Resetting an empty deck must delete nothing more, so the count stays at 4.
  deck.Reset();
  EXPECT_EQ(deletions, 4);
}

}  // namespace
