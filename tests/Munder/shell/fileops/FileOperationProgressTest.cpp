// The progress of file operations: when the window shows, what it says, and Cancel stopping the work.
#include "shell/FileOperationProgress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "model/project/ProjectPaths.h"
#include "model/testing/ScopedShellServices.h"
#include "shell/GioFileOperations.h"

namespace {

using namespace std::chrono_literals;
using tellmar::FileOperationProgress;
using tellmar::testing::TempDir;

// Records what a window would show; says "stop" after `stopAfter` updates.
struct FakeView : tellmar::IFileOperationProgressView {
  void Show(const std::string& title) override { calls.push_back("show " + title); }
  bool Update(const std::string& text) override {
    calls.push_back("update " + text);
    return --stopAfter != 0;
  }
  void Hide() override { calls.push_back("hide"); }
  std::vector<std::string> calls;
  int stopAfter = -1;
};

class Progress : public ::testing::Test {
 protected:
  FileOperationRequest Request(FileOperationKind kind, WORD flags = 0, std::string title = "") {
    FileOperationRequest request;
    request.kind = kind;
    request.flags = FileOperationFlags::FromShellFlags(flags);
    request.progressTitle = std::move(title);
    return request;
  }

  FakeView view;
  std::chrono::steady_clock::time_point now{};
  FileOperationProgress progress{view, [this] { return now; }};
};

TEST_F(Progress, ShowsOnlyOperationsThatLastAndAreNotSilent) {
  // Quick: done before the delay, no window at all.
  progress.Begin(Request(FileOperationKind::Copy));
  EXPECT_TRUE(progress.Step("/p/a.wml"));
  now += FileOperationProgress::kShowDelay - 1ms;
  EXPECT_TRUE(progress.Step("/p/b.wml"));
  progress.End();
  EXPECT_TRUE(view.calls.empty());

  // Long: shown at the first step after the delay, hidden at the end.
  progress.Begin(Request(FileOperationKind::Delete));
  now += FileOperationProgress::kShowDelay;
  EXPECT_TRUE(progress.Step("/p/f/c.gif"));
  EXPECT_TRUE(progress.Step("/c.gif"));
  progress.End();
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"show Deleting...", "update c.gif\nin /p/f", "update c.gif\nin /", "hide"}));

  // Silent: never shown, however long.
  view.calls.clear();
  progress.Begin(Request(FileOperationKind::Move, FOF_SILENT, "Moving files"));
  now += 10s;
  EXPECT_TRUE(progress.Step("/p/a.wml"));
  progress.End();
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(Progress, TitlesAndSimpleProgress) {
  const struct {
    FileOperationKind kind;
    const char* title;
    const char* shown;
  } cases[] = {
      {FileOperationKind::Copy, "", "Copying..."},
      {FileOperationKind::Move, "", "Moving..."},
      {FileOperationKind::Rename, "", "Renaming..."},
      {FileOperationKind::Delete, "Removing the device node", "Removing the device node"},
  };
  for (const auto& c : cases) {
    progress.Begin(Request(c.kind, 0, c.title));
    EXPECT_EQ(progress.Title(), c.shown);
  }
  progress.Begin(Request(FileOperationKind::Copy, FOF_SIMPLEPROGRESS));
  EXPECT_EQ(progress.TextFor("/p/a.wml"), "") << "simple progress shows the title only";
}

TEST_F(Progress, CancelInTheWindowStopsTheOperation) {
  FakeShell shell;
  TempDir dir("progress");
  for (const char* name : {"a", "b", "c"}) dir.Write(std::string("project/f/") + name + ".wml", name);
  tellmar::GioFileOperations gio([&](const std::string& path) { return IsPathInsideFolder(path, dir / "project"); });
  tellmar::ProgressFileOperations operations(gio, progress);
  // The clock runs on by the delay at every look, so the window shows at once.
  FileOperationProgress slow(view, [this] { return now += FileOperationProgress::kShowDelay; });
  tellmar::ProgressFileOperations slowOperations(gio, slow);
  view.stopAfter = 2;

  FileOperationRequest request = Request(FileOperationKind::Copy, FOF_NOCONFIRMATION);
  request.sources = {dir / "project/f"};
  request.destinations = {dir / "project/g"};
  const FileOperationOutcome outcome = slowOperations.Execute(request);
  EXPECT_TRUE(outcome.aborted);
  EXPECT_NE(outcome.result, 0);
  ASSERT_GE(view.calls.size(), 3u);
  EXPECT_EQ(view.calls.front(), "show Copying...");
  EXPECT_EQ(view.calls.back(), "hide");
  EXPECT_EQ(view.calls.size(), 4u) << "nothing more after the stop";
  EXPECT_FALSE(slow.Shown());

  // The same service keeps working afterwards, without a window for a quick run.
  view.calls.clear();
  request.destinations = {dir / "project/h"};
  EXPECT_EQ(operations.Execute(request).result, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "project/h/c.wml"));
  EXPECT_TRUE(view.calls.empty());
}

}  // namespace
