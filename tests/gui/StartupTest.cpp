// Starts the real program on the test display and checks its main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ChildProcess.h"
#include "XWindowProbe.h"

using namespace std::chrono_literals;

TEST(Startup, MainWindowOpensWithProductCaptionAndCloses) {
  tellmar::test::XWindowProbe probe;
  ASSERT_TRUE(probe.Connected()) << "no X display: run under xvfb-run";

  tellmar::test::ChildProcess program;
  ASSERT_TRUE(program.Start({TELLMAR_PROGRAM}));

  // Polls for up to 30 seconds, since the program needs time to start; 0 stands for no window.
  unsigned long window = probe.WaitForWindow("Tellmar", 30s);
  ASSERT_NE(window, 0u) << "the main window did not appear";

  std::this_thread::sleep_for(500ms);  // let the first paint land
  const auto shot = std::filesystem::path(TELLMAR_BINARY_DIR) / "screenshots" / "startup.png";
  std::filesystem::create_directories(shot.parent_path());
  EXPECT_TRUE(probe.SavePng(window, shot.string()));
  EXPECT_GT(std::filesystem::file_size(shot), 0u);

  // Closing goes through the window, so the program's own shutdown runs. An empty status means it
  // was still running after 20 seconds, and the assertion must come before the status is
  // dereferenced.
  ASSERT_TRUE(probe.RequestClose(window));
  auto status = program.Wait(20s);
  ASSERT_TRUE(status.has_value()) << "the program did not close";
  EXPECT_EQ(*status, 0);
}
