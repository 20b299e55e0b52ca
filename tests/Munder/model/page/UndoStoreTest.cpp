// The undo history: steps, limits, the caret put back, and the distance from the saved state.
#include "model/page/UndoStore.h"

#include <gtest/gtest.h>

#include <string>

#include "model/page/Markers.h"

namespace {

const std::string kCaret(kCaretMarker.instruction);

// Types `keys` at the caret of `text` ("|" marks it), committing after every key.
std::string Type(CUndoStore& store, std::string text, const std::string& keys) {
  for (char key : keys) {
    const std::size_t at = text.find('|');
    text.insert(at, 1, key);
    std::string committed = text;
    committed.replace(committed.find('|'), 1, kCaret);
    store.RecordStep(committed, nullptr);
  }
  return text;
}

std::string Undo(CUndoStore& store, bool undo = true) {
  std::string text;
  EXPECT_TRUE(store.Step(undo, text));
  StripMarkers(text);
  return text;
}

}  // namespace

TEST(UndoStoreTest, TwoWordsAreTwoStepsThatUndoAndRedoWhole) {
  CUndoStore store;
  store.ResetBaseline("<p>" + kCaret + "</p>");
  Type(store, "<p>|</p>", "hello world");
  ASSERT_EQ(store.GetUndoCount(), 2u);
  EXPECT_EQ(Undo(store), "<p>hello </p>");
  EXPECT_EQ(Undo(store), "<p></p>");
  std::string none;
  EXPECT_FALSE(store.Step(true, none));  // an empty stack does nothing
  EXPECT_EQ(Undo(store, false), "<p>hello </p>");
  EXPECT_EQ(Undo(store, false), "<p>hello world</p>");
  EXPECT_EQ(store.GetCleanCount(), 2);
}

TEST(UndoStoreTest, UndoPutsTheCaretWhereTheStepBegan) {
  CUndoStore store;
  store.ResetBaseline("<p></p>");
  Type(store, "<p>|</p>", "ab cd");
  std::string text;
  ASSERT_TRUE(store.Step(true, text));
  EXPECT_EQ(text, "<p>ab " + kCaret + "</p>");
  ASSERT_TRUE(store.Step(false, text));
  EXPECT_EQ(text, "<p>ab cd" + kCaret + "</p>");
}

TEST(UndoStoreTest, TheLimitDropsTheOldestStep) {
  for (const int limit : {2, 0}) {
    CUndoStore store;
    store.SetLimit(limit);
    store.ResetBaseline("a");
    for (const char* text : {"a\nb", "a\nb\nc", "a\nb\nc\nd"}) EXPECT_TRUE(store.RecordStep(text, nullptr));
    EXPECT_EQ(store.GetUndoCount(), static_cast<std::size_t>(limit));
    EXPECT_TRUE(store.IsModified());
  }
}

TEST(UndoStoreTest, ACommitThatChangesNothingRecordsNothing) {
  CUndoStore store;
  store.ResetBaseline("<p>x</p>");
  EXPECT_FALSE(store.RecordStep("<p>x</p>", nullptr));
  EXPECT_EQ(store.GetUndoCount(), 0u);
  EXPECT_FALSE(store.IsModified());
  // Only the markers moved: the text is the same.
  store.ResetBaseline("<p>x</p>");
  EXPECT_FALSE(store.RecordStep("<p>" + kCaret + "x</p>", nullptr));
}

TEST(UndoStoreTest, TheFirstStepAfterASaveNeverMerges) {
  CUndoStore store;
  store.ResetBaseline("<p></p>");
  Type(store, "<p>|</p>", "ab");
  store.MarkSaved();
  Type(store, "<p>ab|</p>", "c");
  EXPECT_EQ(store.GetUndoCount(), 2u);
  EXPECT_EQ(Undo(store), "<p>ab</p>");
  EXPECT_FALSE(store.IsModified());
}

TEST(UndoStoreTest, AnEditAfterUndoingPastTheSaveStaysModified) {
  CUndoStore store;
  store.ResetBaseline("<p></p>");
  Type(store, "<p>|</p>", "a b ");
  store.MarkSaved();
  Undo(store);
  Undo(store);
  Type(store, "<p>|</p>", "x");
  // The saved text was in the discarded redo steps: no undo or redo reaches it.
  for (int i = 0; i < 3; ++i) {
    std::string text;
    store.Step(true, text);
    EXPECT_TRUE(store.IsModified());
  }
  std::string text;
  while (store.Step(false, text)) EXPECT_TRUE(store.IsModified());
}

TEST(UndoStoreTest, ANewBaseOverTheSavedRedoStepKeepsThePageModified) {
  // Save, undo, click (a new base discards the redo step holding the saved
  // text), type: the count must not come back to 0 through undo or redo.
  CUndoStore store;
  store.ResetBaseline("<p></p>");
  Type(store, "<p>|</p>", "a");
  store.MarkSaved();
  Undo(store);
  ASSERT_TRUE(store.IsModified());
  store.ResetBaseline("<p></p>");
  EXPECT_TRUE(store.IsModified());
  Type(store, "<p>|</p>", "b");
  EXPECT_TRUE(store.IsModified());
  std::string text;
  ASSERT_TRUE(store.Step(true, text));
  EXPECT_TRUE(store.IsModified());
  ASSERT_TRUE(store.Step(false, text));
  EXPECT_TRUE(store.IsModified());
}
