// The idle rule: documents from the third idle call of a period on, more idle calls while anyone wants them.
#include <gtest/gtest.h>

#include "ui/IdleCounter.h"

namespace {

using tellmar::ui::CIdleCounter;
using tellmar::ui::RunIdle;

// Tests when idle work reaches the documents and when another idle call is asked for. RunIdle
// takes the idle count that CIdleCounter hands out; below 2 it asks for more without running the
// documents, so that the count can get there, and from 2 on either side's wish for more keeps idle
// going.
TEST(IdleRule, DocumentsRunFromTheCountOfTwoAndKeepIdleGoingWhileTheyHaveWork) {
  struct Case {
    LONG count;
    BOOL frameworkMore;
    BOOL documentsMore;
    bool documentsRun;
    BOOL result;
  } cases[] = {
      {0, FALSE, TRUE, false, TRUE}, {1, FALSE, FALSE, false, TRUE}, {2, FALSE, FALSE, true, FALSE},
      {2, FALSE, TRUE, true, TRUE},  {2, TRUE, FALSE, true, TRUE},   {9, FALSE, FALSE, true, FALSE},
  };
  for (const Case& c : cases) {
    bool ran = false;
    const BOOL result = RunIdle(c.count, c.frameworkMore, [&] {
      ran = true;
      return c.documentsMore;
    });
    EXPECT_EQ(ran, c.documentsRun) << c.count;
    EXPECT_EQ(result, c.result) << c.count << " " << c.frameworkMore << " " << c.documentsMore;
  }
}

TEST(IdleRule, EveryOtherEventStartsThePeriodAgain) {
  CIdleCounter counter;
  // Next returns the count before raising it, so a period starts at 0 and its third call yields 2.
  EXPECT_EQ(counter.Next(), 0);
  EXPECT_EQ(counter.Next(), 1);
  EXPECT_EQ(counter.Next(), 2);
  counter.Reset();
  EXPECT_EQ(counter.Next(), 0);
}

}  // namespace
