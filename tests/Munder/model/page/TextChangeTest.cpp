// The changed span of a text and how typing records merge.
#include "model/page/TextChange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextChangeTest, DiffFindsTheOneChangedSpan) {
  struct Case {
    std::string before, after;
    int start, oldLength, newLength;
    std::string removed, inserted;
  };
  const std::vector<Case> cases = {
      {"abc", "abXc", 2, 0, 1, "", "X"},      // insert
      {"aa", "aaa", 2, 0, 1, "", "a"},        // repeated letter: placed at the end
      {"abcd", "ad", 1, 2, 0, "bc", ""},      // delete
      {"abcd", "aXYd", 1, 2, 2, "bc", "XY"},  // replace
      {"", "new", 0, 0, 3, "", "new"},       {"old", "", 0, 3, 0, "old", ""},
  };
  for (const Case& c : cases) {
    CTypingChange change;
    ASSERT_TRUE(change.Diff(c.before, c.after)) << c.before << " -> " << c.after;
    EXPECT_EQ(change.m_nOldStart, c.start);
    EXPECT_EQ(change.m_nNewStart, c.start);
    EXPECT_EQ(change.m_nOldLength, c.oldLength);
    EXPECT_EQ(change.m_nNewLength, c.newLength);
    EXPECT_EQ(change.m_strRemoved, c.removed);
    EXPECT_EQ(change.m_strInserted, c.inserted);
  }
  CTypingChange same;
  EXPECT_FALSE(same.Diff("same", "same"));
  EXPECT_TRUE(same.m_strInserted.empty());
}

TEST(TextChangeTest, FindBreakTakesTheFirstBreakOfAnyKind) {
  EXPECT_EQ(FindBreak("word"), -1);
  EXPECT_EQ(FindBreak("ab cd"), 2);
  EXPECT_EQ(FindBreak("ab\ncd "), 2);
  EXPECT_EQ(FindBreak("a\tb"), 1);
  EXPECT_EQ(FindBreak("abc\xC2\xA0 "), 3);  // no-break space before a blank
  EXPECT_EQ(FindBreak("a\fb"), 1);
}

// Types `keys` one character at a time at the end of `text`, merging like the
// undo store does; returns the number of steps.
static int StepsForTyping(std::string text, const std::string& keys) {
  std::vector<CTypingChange> steps;
  for (char key : keys) {
    const std::string next = text + key;
    CTypingChange change;
    change.Diff(text, next);
    text = next;
    if (steps.empty() || !steps.back().MergeWordwise(change)) steps.push_back(change);
  }
  return static_cast<int>(steps.size());
}

TEST(TextChangeTest, TypingMergesAWordAndTheBlanksAfterIt) {
  EXPECT_EQ(StepsForTyping("<p>", "hello world"), 2);
  EXPECT_EQ(StepsForTyping("<p>", "hello   world"), 2);
  EXPECT_EQ(StepsForTyping("<p>", "one\ntwo"), 3);  // the line end stands alone
  EXPECT_EQ(StepsForTyping("<p>", "one\ttwo"), 3);
  // Blanks after a line end or a tab make a step of their own; after a blank
  // they join its step.
  EXPECT_EQ(StepsForTyping("<p>", "one\n  two"), 4);
  EXPECT_EQ(StepsForTyping("<p>", "one\t two"), 4);
  EXPECT_EQ(StepsForTyping("<p>", "one  \ntwo"), 3);
  EXPECT_EQ(StepsForTyping("<p>", "a1 b2 c3"), 3);
  EXPECT_EQ(StepsForTyping("<p>", "caf\xC3\xA9 ok"), 2);  // letters beyond ASCII are word characters
  EXPECT_EQ(StepsForTyping("<p>", "x.y"), 2);             // punctuation starts a step; the word after joins it
}

TEST(TextChangeTest, ForwardDeleteAtTheWordEndMergesBackspaceDoesNot) {
  CTypingChange typed;
  typed.Diff("ab|cd", "abXY|cd");
  CTypingChange forwardDelete;
  forwardDelete.Diff("abXY|cd", "abXYcd");
  EXPECT_TRUE(typed.MergeWordwise(forwardDelete));
  EXPECT_EQ(typed.m_strRemoved, "|");

  CTypingChange word;
  word.Diff("ab", "abXY");
  CTypingChange backspace;
  backspace.Diff("abXY", "abX");
  EXPECT_FALSE(word.MergeWordwise(backspace));
}
