// The summaries' rows: what they show, how they sort and what their check boxes decide.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestEntry.h"
#include "publishing/PublishSummary.h"

using namespace publishdialogs_test;

namespace {

struct Publication {
  Publication() {
    nokia.platformId = "wap:1.1|nokia:1.0";
    generic.platformId = "other:1.0";
    a.status.action = kPublishActionCreate;
    b.status.action = kPublishActionNone;  // failed verification
    b.status.result = 2;
    b.status.message = "No such file";
    c.status.action = kPublishActionReplace;
    c.status.message = "Last Time Modified: yesterday";
    d.status.action = kPublishActionLeave;
    a.status.destination = "/out/Nokia/a.wml";
  }
  std::vector<IPublishItem*> Entries() { return {&a, &b, &c, &d}; }

  TestEntry nokia{"Nokia", kTypeDeviceNodeEntry, nullptr};
  TestEntry generic{"generic", kTypeDeviceNodeEntry, nullptr};
  TestEntry a{"a.wml", kTypePageEntry, &nokia};
  TestEntry b{"b.wml", kTypePageEntry, &generic};
  TestEntry c{"c.wml", kTypePageEntry, &nokia};
  TestEntry d{"img", kTypeFolderEntry, &generic};
};

std::string Platform(const std::string& id) { return id.rfind("wap:", 0) == 0 ? "WAP 1.1" : ""; }

// The entries' names in the order a sort by `column` gives their rows.
std::vector<std::string> SortedNames(const CPublishSummary& summary, const std::vector<IPublishItem*>& entries,
                                     int column, bool ascending) {
  auto rows = summary.MakeRows(entries, Platform);
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const auto& x, const auto& y) { return summary.Compare(*x, *y, column, ascending) < 0; });
  std::vector<std::string> names;
  for (const auto& row : rows) names.push_back(row->item->GetName());
  return names;
}

}  // namespace

TEST(PublishSummaryTest, RowsShowTheEntriesOutcomeAndThePostSummaryLeavesOutEntriesWithoutAction) {
  Publication run;
  const CPublishSummary pre(TRUE);
  auto rows = pre.MakeRows(run.Entries(), Platform);
  ASSERT_EQ(rows.size(), 4u);
  const CPublishItem& a = *rows[0];
  EXPECT_EQ(a.status, "OK");
  EXPECT_EQ(a.node, "Nokia");
  EXPECT_EQ(a.platform, "WAP 1.1");
  EXPECT_EQ(a.action, "create");
  EXPECT_EQ(a.destination, "/out/Nokia/a.wml");
  EXPECT_TRUE(a.checked);
  const CPublishItem& b = *rows[1];
  EXPECT_EQ(b.status, "Error");
  EXPECT_EQ(b.platform, "");
  EXPECT_EQ(b.action, "");
  EXPECT_EQ(b.misc, "No such file");
  EXPECT_FALSE(b.checked);
  EXPECT_EQ(rows[3]->action, "leave");
  EXPECT_EQ(pre.ColumnCount(), 7);

  const CPublishSummary post(FALSE);
  auto results = post.MakeRows(run.Entries(), Platform);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_FALSE(results[0]->checked);
  EXPECT_EQ(post.ColumnCount(), 6);
}

TEST(PublishSummaryTest, SortingFollowsTheClickedColumn) {
  Publication run;
  run.a.status.result = 5;  // "Error"
  const CPublishSummary pre(TRUE);
  const auto rows = run.Entries();
  // The check column: unchecked first, then by node name (case counts:
  // "Nokia" before "generic").
  EXPECT_EQ(SortedNames(pre, rows, 0, true), (std::vector<std::string>{"b.wml", "a.wml", "c.wml", "img"}));
  EXPECT_EQ(SortedNames(pre, rows, 0, false), (std::vector<std::string>{"img", "a.wml", "c.wml", "b.wml"}));
  // Status is the first text column: "Error" rows before "OK" rows.
  EXPECT_EQ(SortedNames(pre, rows, 1, true), (std::vector<std::string>{"a.wml", "b.wml", "c.wml", "img"}));

  const CPublishSummary post(FALSE);
  const auto results = run.Entries();
  EXPECT_EQ(SortedNames(post, results, 0, true), (std::vector<std::string>{"a.wml", "c.wml", "img"}));
  EXPECT_EQ(SortedNames(post, results, 3, false), (std::vector<std::string>{"c.wml", "img", "a.wml"}));
}

// The list's own sort is not stable: rows that compare equal come back in any
// order (a run whose rows all read "OK" shows a folder after its files), so
// ties must fall back on the list's order, in both directions.
TEST(PublishSummaryTest, RowsThatTieKeepTheirListOrderInEitherDirection) {
  Publication run;
  run.b.status.result = 0;
  run.b.status.action = kPublishActionCreate;  // every row "OK" and checked
  struct Case {
    BOOL checkBoxes;
    int column;
    bool ascending;
    std::vector<std::string> order;
  } cases[] = {
      {TRUE, 1, true, {"a.wml", "b.wml", "c.wml", "img"}},   // Status
      {TRUE, 1, false, {"a.wml", "b.wml", "c.wml", "img"}},  // Status, descending
      {FALSE, 0, true, {"a.wml", "b.wml", "c.wml", "img"}},  // Status in the results
      {TRUE, 0, true, {"a.wml", "c.wml", "b.wml", "img"}},   // checks, then Node ("Nokia" first)
      {TRUE, 0, false, {"b.wml", "img", "a.wml", "c.wml"}},  // the nodes reversed, each node's rows not
  };
  for (const Case& c : cases) {
    const CPublishSummary summary(c.checkBoxes);
    const auto rows = summary.MakeRows(run.Entries(), Platform);
    const auto row = [&](const std::string& name) -> const CPublishItem& {
      return **std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r->item->GetName() == name; });
    };
    for (size_t i = 0; i < c.order.size(); ++i) {
      for (size_t j = i + 1; j < c.order.size(); ++j) {
        EXPECT_LT(summary.Compare(row(c.order[i]), row(c.order[j]), c.column, c.ascending), 0)
            << c.order[i] << " before " << c.order[j] << " in column " << c.column;
        EXPECT_GT(summary.Compare(row(c.order[j]), row(c.order[i]), c.column, c.ascending), 0)
            << c.order[j] << " after " << c.order[i] << " in column " << c.column;
      }
    }
  }
}

TEST(PublishSummaryTest, CheckBoxesDecideTheActionsOnlyWhereTheyChangedSomething) {
  Publication run;
  const CPublishSummary pre(TRUE);
  auto rows = pre.MakeRows(run.Entries(), Platform);
  rows[0]->checked = FALSE;  // a "create" left out
  rows[1]->checked = TRUE;   // a failed entry chosen again
  std::vector<const CPublishItem*> view;
  for (const auto& row : rows) view.push_back(row.get());
  CPublishSummary::ApplyChecks(view);
  EXPECT_EQ(run.a.status.action, kPublishActionNone);
  EXPECT_EQ(run.b.status.action, kPublishActionPublish);
  EXPECT_EQ(run.c.status.action, kPublishActionReplace);
  EXPECT_EQ(run.d.status.action, kPublishActionLeave);
}
