// A publishing run put together without a display: what each run copies and the order its parts go in.
#include "shell/PublishRun.h"

#include <gtest/gtest.h>

#include "PublishingTestSupport.h"
#include "model/catalogue/Catalogue.h"
#include "model/publishing/PublishingEngine.h"
#include "publishing/PublishTreeChoice.h"

namespace {

using publishing_test::FixtureProject;

/// What the fake dialogs of each run saw.
struct RunLog {
  std::vector<std::string> selected;  // the source's selected path, at the Publish dialog
  std::vector<IPublishSource*> sources;
  std::vector<bool> engineGoneFirst;  // at each dialogs' end: the run's engine was already gone
};

/// Dialogs that stop at the Publish dialog and record what they were given.
class StoppingDialogs : public IPublishDialogs {
 public:
  StoppingDialogs(const CPublishRun& run, IPublishSource& source, RunLog& log) : run_(run), source_(source), log_(log) {
    log_.sources.push_back(&source);
  }
  ~StoppingDialogs() override { log_.engineGoneFirst.push_back(run_.Engine() == nullptr); }

  int ShowPublishDialog(IProjectTree*, std::vector<IPublishItem*>&, BOOL, BOOL, BOOL) override {
    IPublishItem* selected = source_.Selected();
    log_.selected.push_back(selected != nullptr ? selected->GetFullPath() : std::string());
    return IDCANCEL;
  }
  int RunProgressDialog(PublishPass, CPublishingEngine&, int) override { return IDCANCEL; }
  int ShowPrePublishSummary(std::vector<IPublishItem*>&) override { return IDCANCEL; }
  void ShowPostPublishSummary(CPublishingEngine&) override {}
  CFtpPasswordAnswer AskFtpPassword(const CPublishingInfo&) override { return {}; }

 private:
  const CPublishRun& run_;
  IPublishSource& source_;
  RunLog& log_;
};

// The engine refers to its dialogs and to the entries of its run's copy of
// the project: a new run must drop it before either, and copy the project
// again with the selection of the moment.
TEST(PublishRunTest, EachRunCopiesTheProjectAndDropsThePreviousEngineBeforeItsDialogs) {
  tellmar::testing::TempDir out{"pubrun"};
  FixtureProject fixture(publishing_test::FolderInfo(out.Str(), true), CPublishingInfo());
  CCatalogue catalogue;
  RunLog log;
  CPublishRun* runRef = nullptr;
  CPublishRun run([&](IPublishSource& source) { return std::make_unique<StoppingDialogs>(*runRef, source, log); });
  runRef = &run;

  const std::string first = fixture.Item("index.all").fullPath;
  const std::string second = fixture.Item("logo.gif").fullPath;
  run.Publish(catalogue, fixture.project, nullptr, first, false, true, false);
  ASSERT_NE(run.Engine(), nullptr);
  run.Publish(catalogue, fixture.project, nullptr, second, false, true, false);

  EXPECT_EQ(log.selected, (std::vector<std::string>{first, second}));
  ASSERT_EQ(log.sources.size(), 2u);
  EXPECT_NE(log.sources[0], log.sources[1]);
  EXPECT_EQ(log.engineGoneFirst, std::vector<bool>{true});
}

}  // namespace
