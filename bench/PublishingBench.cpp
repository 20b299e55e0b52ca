// Publishing many small files: to a folder, and to an FTP server on loopback.
//
//   bench_publishing [benchmark options]
//   bench_publishing --write-files=DIR   writes the same files under DIR and ends
//   bench_publishing --files=DIR --to-folder=TARGET
//   bench_publishing --files=DIR --to-ftp=PORT
//                                        publishes the files under DIR once, as a
//                                        whole process, to the folder TARGET or
//                                        anonymously to the loopback FTP server
//                                        on PORT (below "pub"), and ends: 0 when
//                                        every entry was published
//
// The files: 2,000 files of a WAP site below a device node, in nested folders
// (10 sections of 4 subsections of 50 files): decks, server-script pages and
// small images of sizes spread as on a real site (from a few hundred bytes to
// tens of KiB).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FtpTestServer.h"
#include "model/testing/FolderPublishing.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSections = 10;
constexpr int kSubsections = 4;
constexpr int kFilesPerFolder = 50;
constexpr int kFiles = kSections * kSubsections * kFilesPerFolder;

// Sizes drawn from a fixed seed: every run writes the same site.
void WriteFiles(const fs::path& root) {
  std::mt19937 random(53);
  const char* kinds[] = {".wml", ".wmls", ".asp", ".wbmp", ".gif"};
  for (int section = 0; section < kSections; ++section) {
    for (int sub = 0; sub < kSubsections; ++sub) {
      const fs::path folder = root / ("section" + std::to_string(section)) / ("part" + std::to_string(sub));
      fs::create_directories(folder);
      for (int n = 0; n < kFilesPerFolder; ++n) {
        // Mostly a few KiB, now and then tens of KiB.
        const std::size_t size = 200 + random() % (random() % 8 == 0 ? 40000 : 4000);
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(' ' + random() % 95);
        std::ofstream(folder / ("file" + std::to_string(n) + kinds[n % 5]), std::ios::binary) << bytes;
      }
    }
  }
}

// The files, once, and their entries in tree order.
struct Site {
  // The files written into a folder of their own, or those WriteFiles wrote
  // under `files` already.
  explicit Site(const fs::path& files = {}) : source(files.empty() ? Written() : files), publishing(source.string()) {}
  ~Site() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  fs::path Written() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "tlm-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    WriteFiles(root / "Node");
    return root / "Node";
  }
  CPublishingInfo& NodeInfo() { return publishing.NodeInfo(); }
  bool Publish() { return publishing.Publish(); }

  fs::path root;
  fs::path source;
  CFolderPublishing publishing;
};

Site& TheSite() {
  static Site site;
  return site;
}

void BM_PublishToFolder(benchmark::State& state) {
  Site& site = TheSite();
  const fs::path target = site.root / "target";
  site.NodeInfo().publishByFTP = FALSE;
  site.NodeInfo().pathPublishDir = target.string();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
    if (!site.Publish()) state.SkipWithError("an entry failed");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_PublishToFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PublishToFtp(benchmark::State& state) {
  Site& site = TheSite();
  tellmar::test::FtpServerOptions options;
  options.allowAnonymous = true;
  tellmar::test::FtpTestServer server(options);
  if (!server.Start()) {
    state.SkipWithError(server.Error().c_str());
    return;
  }
  site.NodeInfo().publishByFTP = TRUE;
  site.NodeInfo().useAnonymous = TRUE;
  site.NodeInfo().ftpHost = "127.0.0.1";
  site.NodeInfo().ftpPort = server.Port();
  site.NodeInfo().ftpPublishDir = "pub";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(server.Root() / "pub");
    state.ResumeTiming();
    if (!site.Publish()) state.SkipWithError("an entry failed");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_PublishToFtp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

// One publishing pass as a whole process (see the head of the file).
int PublishOnce(const std::string& files, const std::string& folder, const std::string& port) {
  Site site(files);
  CPublishingInfo& info = site.NodeInfo();
  if (!folder.empty()) {
    info.pathPublishDir = folder;
  } else {
    info.publishByFTP = TRUE;
    info.useAnonymous = TRUE;
    info.ftpHost = "127.0.0.1";
    info.ftpPort = std::atoi(port.c_str());
    info.ftpPublishDir = "pub";
  }
  if (site.Publish()) return 0;
  // Say why: the first few failures with their messages, then how many.
  int failed = 0;
  for (const auto& item : site.publishing.Items()) {
    if (item->result == 0) continue;
    if (++failed <= 5) {
      std::fprintf(stderr, "Not published: %s: %s\n", item->destination.c_str(),
                   item->message.empty() ? "(no message)" : item->message.c_str());
    }
  }
  std::fprintf(stderr, "%d of %zu entries were not published.\n", failed, site.publishing.Items().size());
  return 1;
}

int main(int argc, char** argv) {
  std::string files, folder, port;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--write-files=", 14) == 0) {
      WriteFiles(fs::path(argv[i] + 14));
      return 0;
    }
    if (std::strncmp(argv[i], "--files=", 8) == 0) files = argv[i] + 8;
    if (std::strncmp(argv[i], "--to-folder=", 12) == 0) folder = argv[i] + 12;
    if (std::strncmp(argv[i], "--to-ftp=", 9) == 0) port = argv[i] + 9;
  }
  // The modules (the network module among them) are found where a clean
  // build stages them, as the program finds its own beside itself; a folder
  // named in the environment still wins.
  ::setenv("TELLMAR_MODULE_DIR", TELLMAR_STAGE_DIR, 0);
  if (!files.empty()) return PublishOnce(files, folder, port);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
