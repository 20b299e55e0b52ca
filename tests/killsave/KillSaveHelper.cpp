// A program that saves a project, a page and a registry hive and publishes a site over and over, until it is killed.
//
//   kill_save_helper PROJECT PAGE SITE TARGET FIRST-VERSION SEED
//
// Each round writes the next version of all four, as the program saves them:
// the project through its document (every other time also closed, so that it
// is pretty-printed), the page as a page document writes it, the hive through
// the registry calls, the site's files (written into SITE first) published to
// the folder TARGET in one publishing pass. After one round, which times each kind of save, the
// program picks (from SEED) one save of the next round and a moment in it, up
// to a little past its length, and kills itself there with SIGKILL: the kill
// falls anywhere in a save, whatever the machine's speed.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "KillSaveTexts.h"
#include "model/support/FileHelpers.h"
#include "model/testing/FolderPublishing.h"
#include "model/project/ProjectDocument.h"
#include "model/text/PageFile.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/Registry.h"
#include "registry/ScopedKey.h"

namespace {

using Clock = std::chrono::steady_clock;

class Saver {
 public:
  Saver(std::string projectPath, std::string pagePath, std::string site, std::string target)
      : projectPath_(std::move(projectPath)),
        pagePath_(std::move(pagePath)),
        site_(std::move(site)),
        publishing_(site_) {
    publishing_.NodeInfo().pathPublishDir = std::move(target);
  }

  bool Open() {
    return project_.Load(projectPath_) == S_OK &&
           RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\KillSave", 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, key_.out(), nullptr) == ERROR_SUCCESS;
  }

  // Saves version `version` of one kind: 0 the project, 1 the page, 2 the hive, 3 the site.
  bool Save(int kind, long version) {
    switch (kind) {
      case 0:
        return project_.SetProjectName(killsave::ProjectName(version)) &&
               (version % 2 == 0 || (project_.Close() == S_OK && project_.Load(projectPath_) == S_OK));
      case 1: return WritePageFile(pagePath_, killsave::PageText(version), killsave::kPageFormat) == 0;
      case 3:
        for (int i = 0; i < killsave::kSiteFolders * killsave::kSiteFiles; ++i) {
          if (WriteFileAtomically(site_ + "/" + killsave::SiteFile(i), killsave::SiteText(version, i)) != 0)
            return false;
        }
        return publishing_.Publish();
      default: {
        const std::string value = killsave::HiveText(version);
        return RegSetValueEx(key_.get(), "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
      }
    }
  }

 private:
  FakeShell shell_;
  std::string projectPath_;
  std::string pagePath_;
  std::string site_;
  CFolderPublishing publishing_;
  CProjectDocument project_;
  ScopedKey key_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s PROJECT PAGE SITE TARGET FIRST-VERSION SEED\n", argv[0]);
    return 2;
  }
  Saver saver(argv[1], argv[2], argv[3], argv[4]);
  if (!saver.Open()) return 1;
  long version = std::atol(argv[5]);
  std::mt19937 random(static_cast<unsigned>(std::atol(argv[6])));

  constexpr int kKinds = 4;
  std::array<Clock::duration, kKinds> took{};
  for (int kind = 0; kind < kKinds; ++kind) {
    const auto start = Clock::now();
    if (!saver.Save(kind, version)) return 1;
    took[kind] = Clock::now() - start;
  }
  ++version;
  const int victim = static_cast<int>(random() % kKinds);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(took[victim]) * 5 / 4;
  const std::chrono::microseconds moment(
      std::uniform_int_distribution<long>(0, std::max<long>(1, span.count()))(random));

  for (;; ++version) {
    for (int kind = 0; kind < kKinds; ++kind) {
      if (kind == victim) {
        std::thread([moment] {
          std::this_thread::sleep_for(moment);
          ::kill(::getpid(), SIGKILL);
        }).detach();
      }
      if (!saver.Save(kind, version)) return 1;
    }
  }
}
