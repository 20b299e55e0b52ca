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
// The files: 20 folders of 100 files of 1 KiB, below a device node.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FtpTestServer.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/publishing/PublishingEngine.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;
constexpr std::size_t kFileSize = 1024;

class BenchItem final : public IPublishItem {
 public:
  DWORD GetType() const override { return type; }
  std::string GetName() const override { return fs::path(path).filename().string(); }
  const std::string& GetFullPath() const override { return path; }
  std::string GetAbsoluteLinkedPath() const override { return {}; }
  std::string GetPlatformID() const override { return "bench"; }
  IPublishItem* GetOwner() override { return owner; }
  CPublishingInfo* GetPublishingInfo() override { return type & kTypeDeviceNode ? &info : nullptr; }
  const std::string& GetPublishDestination() const override { return destination; }
  void SetPublishDestination(const std::string& value) override { destination = value; }
  int GetPublishAction() const override { return action; }
  void SetPublishAction(int value) override { action = value; }
  const std::string& GetPublishMessage() const override { return message; }
  void SetPublishMessage(const std::string& value) override { message = value; }
  int GetPublishResult() const override { return result; }
  void SetPublishResult(int value) override { result = value; }

  DWORD type = 0;
  std::string path;
  BenchItem* owner = nullptr;
  CPublishingInfo info;
  std::string destination;
  int action = 0;
  std::string message;
  int result = 0;
};

// Nothing of a run's wizard is reached: the passes are called directly.
class NoDialogs : public IPublishDialogs {
 public:
  int ShowPublishDialog(IProjectTree*, std::vector<IPublishItem*>&, BOOL, BOOL, BOOL) override { return IDCANCEL; }
  int RunProgressDialog(PublishPass, CPublishingEngine&, int) override { return IDCANCEL; }
  int ShowPrePublishSummary(std::vector<IPublishItem*>&) override { return IDCANCEL; }
  void ShowPostPublishSummary(CPublishingEngine&) override {}
  CFtpPasswordAnswer AskFtpPassword(const CPublishingInfo&) override { return {}; }
};

class NoRegeneration : public IPublishRegeneration {
 public:
  int GeneratePublishedPageMarkup(IPublishItem&, std::string&) override { return 1; }
  HRESULT ConvertImageItem(IPublishItem&) override { return E_FAIL; }
  HRESULT CopyLinkedFile(IPublishItem&) override { return E_FAIL; }
  std::string GetPublisherExtension(const std::string&) override { return {}; }
};

void WriteFiles(const fs::path& root) {
  std::string bytes(kFileSize, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  for (int f = 0; f < kFolders; ++f) {
    const fs::path folder = root / ("folder" + std::to_string(f));
    fs::create_directories(folder);
    for (int n = 0; n < kFilesPerFolder; ++n) {
      std::ofstream(folder / ("file" + std::to_string(n) + ".wml"), std::ios::binary) << bytes;
    }
  }
}

// The files, once, and their entries in tree order.
struct Site {
  // The files written into a folder of its own, or those WriteFiles wrote
  // under `files` already.
  explicit Site(const fs::path& files = {}) {
    if (files.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "tlm-bench-XXXXXX").string();
      root = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
      source = root / "Node";
      WriteFiles(source);
    } else {
      source = files;
    }
    auto node = std::make_unique<BenchItem>();
    node->type = kTypeDeviceNodeEntry;
    node->path = source.string();
    node->owner = node.get();
    node->info.useProjectPublishingInfo = FALSE;
    BenchItem* nodePtr = node.get();
    items.push_back(std::move(node));
    for (int f = 0; f < kFolders; ++f) {
      const fs::path folder = source / ("folder" + std::to_string(f));
      Add(kTypeFolderEntry, folder, nodePtr);
      for (int n = 0; n < kFilesPerFolder; ++n) Add(kTypeFile, folder / ("file" + std::to_string(n) + ".wml"), nodePtr);
    }
  }
  ~Site() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  void Add(DWORD type, const fs::path& path, BenchItem* owner) {
    auto item = std::make_unique<BenchItem>();
    item->type = type;
    item->path = path.string();
    item->owner = owner;
    items.push_back(std::move(item));
  }
  CPublishingInfo& NodeInfo() { return items.front()->info; }

  // One publishing pass over every entry, as the worker runs it.
  bool Publish() {
    NoDialogs dialogs;
    NoRegeneration regeneration;
    CPublishingEngine engine(dialogs, regeneration);
    engine.SetAnonymousEmail("bench@localhost");
    auto& entries = engine.GetEntries();
    for (auto& item : items) {
      item->action = kPublishActionPublish;
      entries.push_back(item.get());
    }
    engine.ResolveDestinations(CPublishingInfo());
    engine.DialogReady(nullptr);
    engine.PublishItems(entries);
    for (auto& item : items) {
      if (item->result != 0) return false;
    }
    return true;
  }

  fs::path root;
  fs::path source;
  std::vector<std::unique_ptr<BenchItem>> items;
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
  state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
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
  state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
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
  std::fprintf(stderr, "An entry was not published.\n");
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
  if (!files.empty()) return PublishOnce(files, folder, port);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
