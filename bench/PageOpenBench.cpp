// Opening a page as the page document does it: read, decode, switch the DOCTYPE, encode scripts, parse, validate, transform to the design form.
//
//   bench_pagedoc [benchmark flags]    runs the benchmark
//   bench_pagedoc --write-decks=DIR    writes the decks (page-5k.wml, page-500k.wml) for run_pagedoc.sh
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "Decks.h"
#include "PageWorld.h"
#include "model/page/MunderDoc.h"

namespace {

void BM_OpenPage(benchmark::State& state) {
  bench::PageWorld& world = bench::ThePageWorld();
  if (!world.ok) {
    state.SkipWithError("The catalogue or the decks could not be set up.");
    return;
  }
  const auto size = static_cast<std::size_t>(state.range(0));
  bench::BenchEntry entry(world.DeckPath(size));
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
BENCHMARK(BM_OpenPage)->Apply(bench::EveryDeckSize<benchmark::internal::Benchmark>)->Unit(benchmark::kMicrosecond);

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
