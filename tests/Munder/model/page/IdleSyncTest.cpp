// Idle commits of a page's views and the refresh of its previews once the text settles.
#include "model/page/IdleSync.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/page/Markers.h"
#include "model/support/XmlDocument.h"
#include "model/testing/FakeClock.h"
#include "model/testing/FakeMunderView.h"
#include "model/testing/ScopedShellServices.h"

namespace {

// Plain fields take the place of a loaded page, so a test can flip its state between idle passes.
// The two view pointers are borrowed from the fixture, while the document is a real one, so
// whether a commit parses depends on the actual markup.
class FakeIdlePage : public IIdleSyncPage {
 public:
  IMunderView* GetSourceView() const override { return source; }
  IMunderView* GetDesignView() const override { return design; }
  CXmlDocument& GetXmlDocument() override { return xml; }
  bool IsLoaded() const override { return loaded; }
  bool IsReadOnly() const override { return readOnly; }
  CMunderDoc* GetDocument() override { return nullptr; }

  FakeMunderView* source = nullptr;
  FakeMunderView* design = nullptr;
  CXmlDocument xml;
  bool loaded = true;
  bool readOnly = false;
};

class IdleSyncTest : public ::testing::Test {
 protected:
  IdleSyncTest() {
    page.source = &source;
    page.design = &design;
    // A commit parses the page and, when it parses, schedules the refresh.
    auto commit = [this](int) {
      // Each handler must set lastCommitted before it calls this, since the recorded name comes
      // from comparing that pointer with the source view.
      order.push_back(&source == lastCommitted ? "source" : "design");
      if (SUCCEEDED(page.xml.LoadXml(text, TRUE)) && page.xml.IsParsed()) sync.ScheduleRefresh();
    };
    // The handlers copy the commit lambda because the local one is gone when the constructor
    // returns, long before a commit runs.
    source.onCommit = [this, commit](int kind) {
      lastCommitted = &source;
      commit(kind);
    };
    design.onCommit = [this, commit](int kind) {
      lastCommitted = &design;
      commit(kind);
    };
    EXPECT_EQ(page.xml.LoadXml(text, TRUE), S_OK);
  }

  // Runs idle passes every `step` ms for `duration` ms.
  void RunIdle(std::uint64_t duration, std::uint64_t step = 10) {
    for (std::uint64_t t = 0; t < duration; t += step) {
      clock.Advance(step);
      sync.OnIdleSync();
    }
  }
  // One refresh is counted per simulator update recorded by the fake shell.
  std::size_t Refreshes() const { return shell.mainFrame.simulatorUpdates.size(); }

  FakeShell shell;
  FakeClock clock;
  FakeMunderView source;
  FakeMunderView design;
  FakeIdlePage page;
  // Declared after page and clock, which it is built from, so both exist before it and are
  // destroyed after it.
  CIdleSync sync{page, clock};
  // The caret instruction lies inside b, which makes b the current node that a refresh should
  // show.
  std::string text = "<!DOCTYPE p [<!ELEMENT p (b)><!ELEMENT b (#PCDATA)>]><p><b>x<?ZORVEKTELLMAR_CARET ?></b></p>";
  FakeMunderView* lastCommitted = nullptr;
  std::vector<std::string> order;
};

}  // namespace

// The refresh is pending from construction and runs without the clock moving, so a new page does
// not wait out the 100 ms. OnIdleSync returns true only while a refresh is still waiting.
TEST_F(IdleSyncTest, ANewPageRefreshesAtItsFirstIdlePass) {
  EXPECT_TRUE(sync.IsRefreshPending());
  EXPECT_FALSE(sync.OnIdleSync());
  EXPECT_EQ(Refreshes(), 1u);
  EXPECT_EQ(shell.propertiesExplorer.shownNodes.size(), 1u);
  EXPECT_FALSE(sync.OnIdleSync());
  EXPECT_EQ(Refreshes(), 1u);  // polling stops: nothing pending
}

// A commit sets the deadline 100 ms ahead and the next one needs a strictly later time, so with
// passes every 10 ms commits fall 110 ms apart: at 10, 120, 230 and so on to 1000, which gives
// ten. Each commit also moves the pending refresh on, so none runs during typing.
TEST_F(IdleSyncTest, SteadyTypingCommitsEvery100MsAndRefreshesOnceAfterTheLastKey) {
  sync.OnIdleSync();
  ASSERT_EQ(Refreshes(), 1u);
  // A key every 30 ms for a second, idle passes every 10 ms.
  std::uint64_t lastKey = 0;
  for (std::uint64_t t = 0; t < 1000; t += 10) {
    if (t % 30 == 0) {
      source.contentChanged = true;
      lastKey = clock.now;
    }
    clock.Advance(10);
    sync.OnIdleSync();
  }
  EXPECT_GE(source.contentCommits, 8);
  EXPECT_LE(source.contentCommits, 10);
  EXPECT_EQ(Refreshes(), 1u);  // nothing settles while typing goes on
  std::uint64_t refreshedAt = 0;
  // The time limit ends the loop if no refresh ever comes, so the test fails instead of hanging.
  while (Refreshes() == 1u && clock.now < lastKey + 1000) {
    clock.Advance(10);
    sync.OnIdleSync();
    refreshedAt = clock.now;
  }
  EXPECT_EQ(Refreshes(), 2u);
  EXPECT_GE(refreshedAt - lastKey, 100u);
  // The worst case is a key just after a commit: up to 110 ms until it is committed, then 110 ms
  // more until the refresh. Here the last key is at 990, its commit at 1000 and the refresh at
  // 1110, a gap of 120.
  EXPECT_LE(refreshedAt - lastKey, 220u);
  RunIdle(500);
  EXPECT_EQ(Refreshes(), 2u);
  EXPECT_EQ(shell.propertiesExplorer.shownNodes.size(), 2u);
}

// The source commit schedules a refresh and so moves the deadline, yet the design view still
// commits in the same pass: the deadline must not be checked again between the two views.
TEST_F(IdleSyncTest, TheSourceViewCommitsFirstAndEachViewOnce) {
  sync.OnIdleSync();
  source.selectionChanged = true;
  design.contentChanged = true;
  design.selectionChanged = true;
  clock.Advance(200);
  sync.OnIdleSync();
  EXPECT_EQ(order, (std::vector<std::string>{"source", "design"}));
  EXPECT_EQ(source.selectionCommits, 1);
  EXPECT_EQ(design.contentCommits, 1);
  EXPECT_EQ(design.selectionCommits, 0);  // content first; its selection waits
}

TEST_F(IdleSyncTest, NothingIsCommittedBeforeTheDeadline) {
  sync.ScheduleRefresh();
  source.contentChanged = true;
  clock.Advance(100);  // "beyond" the deadline is strictly later
  EXPECT_TRUE(sync.OnIdleSync());
  EXPECT_EQ(source.contentCommits, 0);
  clock.Advance(1);
  sync.OnIdleSync();
  EXPECT_EQ(source.contentCommits, 1);
}

TEST_F(IdleSyncTest, ACommitThatDoesNotParseLeavesNoRefreshPending) {
  sync.OnIdleSync();
  text = "<p><b></p>";
  source.contentChanged = true;
  clock.Advance(200);
  // The first refresh is already done, and a failed parse never calls ScheduleRefresh, so the pass
  // leaves nothing to wait for.
  EXPECT_FALSE(sync.OnIdleSync());
  EXPECT_EQ(Refreshes(), 1u);
}

TEST_F(IdleSyncTest, TheCurrentNodeComesFromTheMarkers) {
  sync.ScheduleRefresh();
  RunIdle(200);
  // Just one node is shown although a new page already had a refresh pending: scheduling again
  // replaces that refresh and does not add a second.
  ASSERT_EQ(shell.propertiesExplorer.shownNodes.size(), 1u);
  EXPECT_EQ(shell.propertiesExplorer.shownNodes[0].second.Name(), "b");
}

TEST_F(IdleSyncTest, ALinkedPageNeverFillsThePropertiesExplorer) {
  page.readOnly = true;
  sync.ScheduleRefresh();
  RunIdle(200);
  EXPECT_TRUE(shell.propertiesExplorer.shownNodes.empty());
  EXPECT_EQ(shell.propertiesExplorer.clears, 1);
  EXPECT_EQ(Refreshes(), 1u);  // the simulators still show it
}

TEST_F(IdleSyncTest, ActivatingAPageShowsIt100MsLater) {
  sync.OnIdleSync();
  sync.OnActivate(TRUE);
  EXPECT_EQ(shell.mainFrame.fontSizeUpdates.size(), 1u);
  // Ten passes end exactly on the deadline, which is not yet past it; the next pass, at 110 ms,
  // does the refresh.
  RunIdle(100);
  EXPECT_EQ(Refreshes(), 1u);
  RunIdle(20);
  EXPECT_EQ(Refreshes(), 2u);
  // Not activating, or a page not loaded, schedules nothing.
  sync.OnActivate(FALSE);
  page.loaded = false;
  sync.OnActivate(TRUE);
  EXPECT_FALSE(sync.IsRefreshPending());
}

TEST_F(IdleSyncTest, TheDeadlineSurvivesAClockBeyond32Bits) {
  clock.now = 0xFFFFFFF0ull;
  sync.ScheduleRefresh();
  // The sum is 0x100000054. Cut to 32 bits it would be 0x54, far behind the clock, and the next
  // pass would refresh at once instead of returning true.
  EXPECT_EQ(sync.GetDeadline(), 0xFFFFFFF0ull + 100);
  EXPECT_TRUE(sync.OnIdleSync());
  clock.Advance(101);
  EXPECT_FALSE(sync.OnIdleSync());
}

TEST_F(IdleSyncTest, AWaitingRefreshNamesItsDeadlineAndRunsThereNeverBefore) {
  sync.OnIdleSync();
  EXPECT_FALSE(sync.GetIdleWait()) << "nothing pending: no wake-up wanted";
  source.contentChanged = true;
  sync.OnIdleSync();
  ASSERT_EQ(source.contentCommits, 1);
  // The wait is 101 and not 100 because the refresh needs a time strictly past the deadline. Zero
  // means due now, and an empty value means nothing is pending.
  ASSERT_EQ(sync.GetIdleWait(), std::optional<std::uint64_t>(101));
  clock.Advance(100);
  sync.OnIdleSync();
  EXPECT_EQ(Refreshes(), 1u) << "not at the deadline itself";
  EXPECT_EQ(sync.GetIdleWait(), std::optional<std::uint64_t>(1));
  clock.Advance(1);
  EXPECT_EQ(sync.GetIdleWait(), std::optional<std::uint64_t>(0));
  sync.OnIdleSync();
  EXPECT_EQ(Refreshes(), 2u);
  EXPECT_FALSE(sync.GetIdleWait());
}

// The program's loop: an idle pass after each key, and otherwise a sleep
// for exactly the wait the page names; never a poll.
TEST_F(IdleSyncTest, AnIdleLoopThatSleepsUntilTheWaitKeepsTheDebounce) {
  sync.OnIdleSync();
  const std::uint64_t start = clock.now;
  int passes = 0;
  std::uint64_t lastCommitDeadline = 0;
  std::uint64_t refreshedAt = 0;
  const auto pass = [&] {
    const int commits = source.contentCommits;
    sync.OnIdleSync();
    ++passes;
    // The deadline is read only after a pass that committed, so it ends up as the one set by the
    // last commit.
    if (source.contentCommits != commits) lastCommitDeadline = sync.GetDeadline();
    if (Refreshes() == 2u && refreshedAt == 0) refreshedAt = clock.now;
  };
  // A key every 30 ms for 600 ms.
  for (std::uint64_t key = start; key < start + 600; key += 30) {
    // Only wake-ups that fall before the next key are run, and the wait is asked for again after
    // each, since a commit sets a new deadline. With keys at 0, 30, 60 and 90, the first wake-up
    // is at 101 and commits the later three.
    for (auto wait = sync.GetIdleWait(); wait && clock.now + *wait < key; wait = sync.GetIdleWait()) {
      clock.Advance(*wait);
      pass();
    }
    clock.now = key;
    source.contentChanged = true;
    pass();
  }
  EXPECT_EQ(Refreshes(), 1u) << "nothing settles while typing goes on";
  while (const auto wait = sync.GetIdleWait()) {
    clock.Advance(*wait);
    pass();
  }
  EXPECT_EQ(Refreshes(), 2u);
  EXPECT_EQ(refreshedAt, lastCommitDeadline + 1) << "refreshed at the first moment past the deadline";
  EXPECT_GE(source.contentCommits, 5);
  // Counted from the start, commits fall at 0, 101, 202 and so on to 606, seven in all, and the
  // refresh at 707. That makes 20 key passes and 7 wake-ups, 27 against a limit of 29.
  EXPECT_LE(passes, 20 + source.contentCommits + 2) << "one pass a key, one a deadline";
}
