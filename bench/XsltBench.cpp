// Transforming decks through a platform publisher, as publishing and linked pages do it.
//
//   bench_xslt [benchmark flags]    runs the benchmarks
//   bench_xslt --write-decks=DIR    writes the decks (deck-5k.wml, deck-500k.wml) for run_xslt.sh
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Decks.h"
#include "model/catalogue/Catalogue.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/RegistryHives.h"
#include "xml/StyleSheet.h"

namespace {

constexpr const char* kPagePath = "/Site/Nokia/";

// The staged install folder, a private configuration folder, the fake
// shell and the catalogue loaded as start-up loads it.
struct World {
  World() {
    if (const char* install = std::getenv("TELLMAR_INSTALL_DIR"); install == nullptr || *install == '\0') {
      ::setenv("TELLMAR_INSTALL_DIR", TELLMAR_STAGE_DIR, 1);
    }
    char pattern[] = "/tmp/tellmar-bench-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) config = pattern;
    ::setenv("TELLMAR_CONFIG_DIR", config.c_str(), 1);
    tellmar::RegistryReset();
    shell = std::make_unique<FakeShell>();
    ok = catalogue.LoadPlatforms() && catalogue.LoadTransformers();
    publisher = ok ? catalogue.GetPublishers().Find("wap:1.1|nokia:1.0") : nullptr;
  }
  ~World() {
    shell.reset();
    std::error_code ec;
    if (!config.empty()) std::filesystem::remove_all(config, ec);
  }

  std::string config;
  std::unique_ptr<FakeShell> shell;
  CCatalogue catalogue;
  bool ok = false;
  CTransformerInfo* publisher = nullptr;
};

World& TheWorld() {
  static World world;
  return world;
}

// The whole transform as its callers see it: the run on a copy of the page,
// the text written, and the result parsed into its document.
void BM_PublisherTransform(benchmark::State& state) {
  World& world = TheWorld();
  if (world.publisher == nullptr) {
    state.SkipWithError("The staged catalogue did not load.");
    return;
  }
  const std::string deck = bench::MakeDeck(static_cast<std::size_t>(state.range(0)));
  CXmlDocument source;
  if (source.LoadXml(deck, FALSE) != S_OK) {
    state.SkipWithError("The deck does not parse.");
    return;
  }
  CXslTransform& transform = world.publisher->GetTransform();
  for (auto _ : state) {
    CXmlDocument result;
    if (transform.TransformWithImgReplExt(source, result, kPagePath, ".wbmp") != S_OK) {
      state.SkipWithError("The transform failed.");
      break;
    }
    benchmark::DoNotOptimize(result.GetRootElement());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(deck.size()));
}
BENCHMARK(BM_PublisherTransform)
    ->Apply(bench::EveryDeckSize<benchmark::internal::Benchmark>)
    ->Unit(benchmark::kMicrosecond);

// The XML layer's run alone (copy, transform, text), without parsing the
// result: what the re-parse costs is the difference to the above.
void BM_StyleSheetApply(benchmark::State& state) {
  const std::string sheetPath = std::string(TELLMAR_STAGE_DIR) + "/Transformers/wml11.xsl";
  auto sheetDoc = tellmar::xml::Document::ParseFile(sheetPath);
  if (!sheetDoc.ok()) {
    state.SkipWithError("The style sheet does not parse.");
    return;
  }
  auto sheet = tellmar::xml::StyleSheet::Compile(*sheetDoc);
  const std::string deck = bench::MakeDeck(static_cast<std::size_t>(state.range(0)));
  auto source = tellmar::xml::Document::Parse(deck);
  if (!sheet.ok() || !source.ok()) {
    state.SkipWithError("The style sheet or the deck does not load.");
    return;
  }
  const std::vector<tellmar::xml::StyleSheetParameter> parameters = {{"ImgReplExt", ".wbmp"},
                                                                     {"CurrentPagePath", kPagePath}};
  for (auto _ : state) {
    auto text = sheet->Apply(*source, parameters);
    if (!text.ok()) {
      state.SkipWithError("The run failed.");
      break;
    }
    benchmark::DoNotOptimize(text->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(deck.size()));
}
BENCHMARK(BM_StyleSheetApply)
    ->Apply(bench::EveryDeckSize<benchmark::internal::Benchmark>)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kWriteDecks = "--write-decks=";
  if (argc == 2 && std::strncmp(argv[1], kWriteDecks, std::strlen(kWriteDecks)) == 0) {
    return bench::WriteDecks(argv[1] + std::strlen(kWriteDecks), "deck");
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
