// Opening a page as the page document does it: read, decode, switch the DOCTYPE, encode scripts, parse, validate, transform to the design form.
//
//   bench_pagedoc [benchmark flags]    runs the benchmark
//   bench_pagedoc --write-decks=DIR    writes the decks (page-5k.wml, page-500k.wml) for run_pagedoc.sh
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Decks.h"
#include "model/Catalogue.h"
#include "model/MunderDoc.h"
#include "model/PageEntry.h"
#include "model/ProjectEntryTypes.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/Registry.h"
#include "registry/RegistryHives.h"

namespace {

// A page entry of the WAP 1.1 platform in the benchmark's project folder.
class BenchEntry : public IPageEntry {
 public:
  explicit BenchEntry(std::string path) : path_(std::move(path)) {}
  CProjectItem* GetItem() override { return nullptr; }
  DWORD GetType() override { return kTypePageEntry; }
  std::string GetPlatformID() override { return "wap:1.1"; }
  BOOL IsInUnpublishedDeviceNode() override { return FALSE; }
  std::string GetFullPath() override { return path_; }
  std::string GetProjectRelativePath() override { return path_.substr(path_.rfind('/') + 1); }
  std::string GetParentPathWithSlash() override { return path_.substr(0, path_.rfind('/') + 1); }
  std::string GetAbsoluteLinkedPath() override { return {}; }
  void SetOpenDocument(CMunderDoc*) override {}
  HRESULT GenerateLinkedPageMarkup(std::string&) override { return E_NOTIMPL; }
  HRESULT ConvertImage() override { return E_NOTIMPL; }
  HRESULT CopyLinkedFile() override { return E_NOTIMPL; }

 private:
  std::string path_;
};

LONG SetText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

// The staged install folder with the benchmark's design publisher added to
// the machine hive's overlay, a private configuration and project folder,
// the fake shell and the catalogue loaded as start-up loads it.
struct World {
  World() {
    if (const char* install = std::getenv("TELLMAR_INSTALL_DIR"); install == nullptr || *install == '\0') {
      ::setenv("TELLMAR_INSTALL_DIR", TELLMAR_STAGE_DIR, 1);
    }
    char pattern[] = "/tmp/tellmar-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    folder = pattern;
    ::setenv("TELLMAR_CONFIG_DIR", folder.c_str(), 1);
    tellmar::RegistryReset();
    shell = std::make_unique<FakeShell>();
    shell->app.projectPath = folder + "/Bench.zpj";
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Transformers\\Publishers\\~designwindow:1.0", 0,
                       nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
      return;
    }
    SetText(key, "XSLTemplate", TELLMAR_BENCH_DIR "/design.xsl");
    SetText(key, "DefaultExtension", ".html");
    SetText(key, "DisplayName", "Design Publisher");
    SetText(key, "PlatformID", kDesignWindowPlatform);
    RegCloseKey(key);
    ok = catalogue.LoadPlatforms() && catalogue.LoadTransformers() && bench::WriteDecks(folder, "page", true) == 0;
    shell->app.catalogue = &catalogue;
  }
  ~World() {
    shell.reset();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }

  std::string folder;
  std::unique_ptr<FakeShell> shell;
  CCatalogue catalogue;
  bool ok = false;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_OpenPage(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ok) {
    state.SkipWithError("The catalogue or the decks could not be set up.");
    return;
  }
  const auto size = static_cast<std::size_t>(state.range(0));
  BenchEntry entry(world.folder + (size == bench::kSmall ? "/page-5k.wml" : "/page-500k.wml"));
  for (auto _ : state) {
    CMunderDoc doc;
    if (!doc.OpenEntry(&entry, entry.GetFullPath()) || !doc.GetXmlDocument().IsValid()) {
      state.SkipWithError("The page did not open valid.");
      break;
    }
    CXmlDocument design;
    if (!doc.TransformToDesign(doc.GetXmlDocument(), design)) {
      state.SkipWithError("The transform to the design form failed.");
      break;
    }
    benchmark::DoNotOptimize(design.GetRootElement());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_OpenPage)->Arg(bench::kSmall)->Arg(bench::kLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kWriteDecks = "--write-decks=";
  if (argc == 2 && std::strncmp(argv[1], kWriteDecks, std::strlen(kWriteDecks)) == 0) {
    return bench::WriteDecks(argv[1] + std::strlen(kWriteDecks), "page", true);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
