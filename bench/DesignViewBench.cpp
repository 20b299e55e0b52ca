// The design view in the program's own windows under a display: a page opened into both views, and one character typed in the design view, from the key to the committed page text with both windows painted again.
//
//   bench_design_view [benchmark flags]    needs a display (run_design_view.sh starts one)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "Decks.h"
#include "DesignViewWindow.h"
#include "DesignViewWorld.h"
#include "htmledit/HtmlEditor.h"
#include "views/MunderView.h"

namespace {

bool toolkit = false;

// The world with HTML Tidy, and the page of `bytes` written into it; empty when that failed.
std::string PreparePage(benchmark::State& state) {
  bench::PageWorld& world = bench::ThePageWorld();
  static const tellmar::com::ComPtr<IHtmlTidy> tidy = bench::MakeHtmlTidy();
  if (!toolkit || !world.ok || !tidy) {
    state.SkipWithError(toolkit ? "The world could not be made." : "No display.");
    return {};
  }
  world.shell->app.htmlTidy = tidy.Get();
  const std::string path = world.folder + "/design-" + std::to_string(state.range(0)) + ".all";
  if (bench::WriteDeck(path, static_cast<std::size_t>(state.range(0)), false) != 0) {
    state.SkipWithError("The page could not be written.");
    return {};
  }
  return path;
}

// A page window opened on the page: the design HTML made and loaded, laid
// out and painted, the source text loaded, coloured as it shows and painted.
void BM_DesignViewOpen(benchmark::State& state) {
  const std::string path = PreparePage(state);
  if (path.empty()) return;
  std::unique_ptr<bench::DesignViewWindow> window;
  for (auto _ : state) {
    state.PauseTiming();  // closing the last window is not opening this one
    window.reset();
    state.ResumeTiming();
    window = std::make_unique<bench::DesignViewWindow>(path);
    if (!window->Load()) {
      state.SkipWithError("The page did not show in both views.");
      break;
    }
  }
}

// A key typed at the caret (the start of the first paragraph) as the
// toolkit delivers it, the editing rules and the design view's repaint,
// then the idle work: the design view's commit (read back, HTML Tidy, the
// design importer, the page's re-parse and undo step), the source view
// taking the changed text and painting it, and the settled refresh.
void BM_DesignViewKeystroke(benchmark::State& state) {
  const std::string path = PreparePage(state);
  if (path.empty()) return;
  bench::DesignViewWindow window(path);
  if (!window.Load()) {
    state.SkipWithError("The page did not show in both views.");
    return;
  }
  // The first commit also drops the caret's marker from the text: untimed.
  window.Type(U'x');
  window.IdleSync();
  const long sourceBefore = window.SourceLength();
  for (auto _ : state) {
    const int designPaints = window.DesignPaints(), sourcePaints = window.SourcePaints();
    window.Type(U'x');
    window.IdleSync();
    if (window.Design().IsContentChanged() || window.DesignPaints() == designPaints ||
        window.SourcePaints() == sourcePaints) {
      state.SkipWithError("The keystroke was not committed and painted in both views.");
      break;
    }
  }
  if (window.SourceLength() - sourceBefore != static_cast<long>(state.iterations())) {
    state.SkipWithError("The source view does not show every typed character.");
  }
  state.counters["source_bytes"] = static_cast<double>(window.SourceLength());
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(5 * 1024)->Arg(50 * 1024)->Arg(500 * 1024); }

BENCHMARK(BM_DesignViewOpen)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignViewKeystroke)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  toolkit = bench::StartToolkit(argc, argv);
  if (!toolkit) std::fprintf(stderr, "No display: the window benchmarks are skipped (run_design_view.sh gives one).\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
