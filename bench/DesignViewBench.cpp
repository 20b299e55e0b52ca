// One character typed in the design view, from the key to the committed page text and the source view shown again.
#include <benchmark/benchmark.h>

#include "Decks.h"
#include "DesignViewWorld.h"

namespace {

// A key typed at the caret (the end of the first card's first paragraph),
// the design view's commit as the idle work runs it (read back, HTML Tidy,
// the design importer, the document's re-parse and undo step) and the
// source view loading and tokenizing the new text.
void BM_DesignViewKeystroke(benchmark::State& state) {
  bench::PageWorld& world = bench::ThePageWorld();
  static const tellmar::com::ComPtr<IHtmlTidy> tidy = bench::MakeHtmlTidy();
  if (!world.ok || !tidy) {
    state.SkipWithError("The world could not be made.");
    return;
  }
  world.shell->app.htmlTidy = tidy.Get();
  const std::string path = world.folder + "/design-" + std::to_string(state.range(0)) + ".all";
  bench::WriteDeck(path, static_cast<std::size_t>(state.range(0)), false);
  bench::DesignViewPage page(path);
  if (!page.Load()) {
    state.SkipWithError("The page did not show in the design view.");
    return;
  }
  for (auto _ : state) {
    page.editor.KeyDown('X', {});
    page.editor.KeyPress(U'x', {});
    page.design.CommitContent();
    page.layout.Update();
    if (page.design.IsContentChanged()) {
      state.SkipWithError("The keystroke was not committed.");
      break;
    }
  }
  state.counters["source_bytes"] = static_cast<double>(page.sourceLength);
}
BENCHMARK(BM_DesignViewKeystroke)
    ->Arg(5 * 1024)
    ->Arg(50 * 1024)
    ->Arg(500 * 1024)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
