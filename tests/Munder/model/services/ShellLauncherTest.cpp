/*
 * Tests the launcher that hands files to the desktop's xdg-open, from the check on what may be
 * opened to a real start. CheckLaunchable is tried on files in a temporary folder, then
 * environment expansion on fixed strings, then a whole launch against a script put first on PATH.
 * That script leaves its arguments in a file, which the test waits for and reads back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "model/services/ShellLauncher.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text,
               fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
  std::ofstream(path) << text;
  fs::permissions(path, perms);
}

TEST(CheckLaunchable, RefusesProgramsAndDesktopEntries) {
  tellmar::testing::TempDir dir;
  const fs::path base = dir.path();
  WriteFile(base / "logo.gif", "GIF89a");
  WriteFile(base / "run.sh", "#!/bin/sh\n", fs::perms::owner_all);
  WriteFile(base / "Evil.DESKTOP", "[Desktop Entry]\n");
  // The link has an ordinary name but is refused, so the check must look at the target rather than
  // the link's own name; the capitals show that the extension is matched without regard to case.
  fs::create_symlink(base / "Evil.DESKTOP", base / "innocent.txt");
  fs::create_directory(base / "Images");
  struct Case {
    const char* name;
    DWORD result;
  } cases[] = {
      {"logo.gif", 0},         {"Images", 0},           {"run.sh", EPERM},
      {"Evil.DESKTOP", EPERM}, {"innocent.txt", EPERM}, {"missing.gif", ENOENT},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckLaunchable((base / c.name).string()), c.result) << c.name;
}

TEST(ExpandEnvironmentPath, ExpandsBothFormsAndKeepsUnknownNames) {
  tellmar::testing::ScopedEnvironment environment;
  environment.Set("TELLMAR_TEST_SITE", "/srv/site");
  EXPECT_EQ(ExpandEnvironmentPath("%TELLMAR_TEST_SITE%/a.gif"), "/srv/site/a.gif");
  EXPECT_EQ(ExpandEnvironmentPath("${TELLMAR_TEST_SITE}/b%TELLMAR_TEST_NOT_SET%c"),
            "/srv/site/b%TELLMAR_TEST_NOT_SET%c");
  EXPECT_EQ(ExpandEnvironmentPath("/x/100%.gif"), "/x/100%.gif");
  EXPECT_EQ(ExpandEnvironmentPath("/x/$(TELLMAR_TEST_SITE)"), "/x/$(TELLMAR_TEST_SITE)");
}

// A stand-in "xdg-open" on PATH records its arguments: the path arrives as
// one argument, never read by a shell.
TEST(CXdgOpenLauncher, StartsXdgOpenWithTheFileAsOneArgument) {
  tellmar::testing::TempDir dir;
  const fs::path bin = dir.path() / "bin";
  fs::create_directory(bin);
  const fs::path record = dir.path() / "args";
  // Writes to a temporary name and then renames it, so the wait loop below cannot find a
  // half-written record.
  WriteFile(bin / "xdg-open",
            "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + record.string() + ".tmp'\nmv '" +
                record.string() + ".tmp' '" + record.string() + "'\n",
            fs::perms::owner_all);
  const fs::path page = dir.path() / "a b;$(touch x).gif";
  WriteFile(page, "GIF89a");
  CXdgOpenLauncher launcher;
  DWORD result = 0;
  {
    // bin goes first so the script is found before a real xdg-open; the rest of PATH stays because
    // the script needs mv.
    tellmar::testing::ScopedEnvironment environment;
    environment.Set("PATH", bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
    result = launcher.Launch(page.string());
  }
  ASSERT_EQ(result, 0u);
  // Waits at most 500 times 10 ms, about 5 seconds.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(args, "[" + page.string() + "]");
  EXPECT_FALSE(fs::exists(dir.path() / "x"));
  EXPECT_EQ(launcher.Launch((bin / "xdg-open").string()), static_cast<DWORD>(EPERM));
}

}  // namespace
