// Where two versions of a text differ, and a moved stretch told apart from an edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/TextChange.h"

using tellmar::FindSharedStretch;
using tellmar::FindTextChange;
using tellmar::MidwayText;

namespace {

TEST(TextChange, PlacesTextPutInEitherWay) {
  const std::string before = "<d><c/></d>";
  const std::string after = "<d><c/><c/></d>";
  const auto startFirst = FindTextChange(before, after);
  EXPECT_EQ(startFirst.prefix, 8u);  // "<d><c/><" and then "/d>" at the end
  EXPECT_EQ(startFirst.suffix, 3u);
  const auto endFirst = FindTextChange(before, after, true);
  EXPECT_EQ(endFirst.prefix, 2u);  // "<d" and then "><c/></d>" at the end
  EXPECT_EQ(endFirst.suffix, 9u);
  EXPECT_EQ(FindTextChange("same", "same").prefix, 4u);
}

// Long texts are compared in blocks: a difference on either side of a block
// edge, at the very start or end, or none at all, is found to the byte.
TEST(TextChange, FindsTheChangeToTheByteInLongTexts) {
  std::string before;
  for (int i = 0; before.size() < 3000; ++i) before += "line " + std::to_string(i) + "\n";
  for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{256}, std::size_t{257},
                               std::size_t{1024}, before.size() - 257, before.size() - 256, before.size() - 1}) {
    for (const std::string& put : {std::string(), std::string("#"), std::string(300, '#')}) {
      for (const std::size_t removed : {std::size_t{0}, std::size_t{1}}) {
        if (put.empty() && removed == 0) continue;
        std::string after = before;
        after.replace(at, removed, put);
        // The byte-by-byte answer, both ways round.
        for (const bool endFirst : {false, true}) {
          std::size_t prefix = 0, suffix = 0;
          const std::size_t common = std::min(before.size(), after.size());
          const auto head = [&](std::size_t limit) {
            std::size_t n = 0;
            while (n < limit && before[n] == after[n]) ++n;
            return n;
          };
          const auto tail = [&](std::size_t limit) {
            std::size_t n = 0;
            while (n < limit && before[before.size() - 1 - n] == after[after.size() - 1 - n]) ++n;
            return n;
          };
          if (endFirst) {
            suffix = tail(common);
            prefix = head(common - suffix);
          } else {
            prefix = head(common);
            suffix = tail(common - prefix);
          }
          const auto change = FindTextChange(before, after, endFirst);
          EXPECT_EQ(change.prefix, prefix) << at << " " << put.size() << " " << removed << " " << endFirst;
          EXPECT_EQ(change.suffix, suffix) << at << " " << put.size() << " " << removed << " " << endFirst;
        }
      }
    }
  }
}

// Numbered blocks of one line each, the way a deck lists its cards.
std::string Blocks(const std::vector<int>& order) {
  std::string text = "<deck>\n";
  for (const int n : order) text += "<card id='c" + std::to_string(n) + "'>block " + std::to_string(n) + "</card>\n";
  return text + "</deck>\n";
}

TEST(TextChange, AMovedBlockIsARemovalAndAnInsertion) {
  std::vector<int> base;
  for (int n = 0; n < 40; ++n) base.push_back(n);
  const auto without = [&](int block) {
    std::vector<int> order = base;
    order.erase(order.begin() + block);
    return order;
  };
  const auto moved = [&](int from, int to) {
    std::vector<int> order = without(from);
    order.insert(order.begin() + to, from);
    return Blocks(order);
  };
  const std::string before = Blocks(base);
  std::string edited = before;
  edited.replace(edited.find("block 20"), 8, "bloc 20");
  std::string twoEdits = before;
  twoEdits.replace(twoEdits.find("block 2<"), 7, "blocks 2");
  twoEdits.replace(twoEdits.find("block 35"), 8, "block 53");
  std::string secondEdit = before;
  secondEdit.replace(secondEdit.find("block 35"), 8, "block 53");
  const struct {
    const char* what;
    std::string after;
    std::string midway;  // "" for no stretch
  } cases[] = {
      // Moved: midway the block is out, never in twice.
      {"the second block moved to the end", moved(1, 39), Blocks(without(1))},
      {"the last block moved to the start", moved(39, 0), Blocks(without(39))},
      {"the first block moved to the end", moved(0, 39), Blocks(without(0))},
      // Text put in before the stretch: the edit after it comes first.
      {"two blocks edited far apart", twoEdits, secondEdit},
      {"a block moved one place on", moved(10, 11), ""},
      {"one block edited", edited, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto change = FindTextChange(before, c.after);
    const auto stretch = FindSharedStretch(before, c.after, change, 256);
    ASSERT_EQ(stretch.has_value(), !c.midway.empty());
    if (!stretch) continue;
    EXPECT_GE(stretch->length, 256u);
    EXPECT_EQ(before.substr(stretch->inBefore, stretch->length), c.after.substr(stretch->inAfter, stretch->length));
    EXPECT_EQ(MidwayText(before, c.after, *stretch), c.midway);
  }
}

}  // namespace
