// Keystrokes in the editing core (no layout) on design pages from 5 KB to 5 MB, and loading pages full of entities.
#include <benchmark/benchmark.h>

#include <string>

#include "DesignPages.h"
#include "SizeGrowth.h"

namespace {

using namespace bench;

// One typed character in the middle of the page: the event, the edit, the
// undo record, the pointers. The characters are taken back every 64 keys
// (not timed), so that the paragraph keeps its size.
void BM_TypeCharacter(benchmark::State& state) {
  Editor e(state.range(0));
  const long caret = e.MiddleCaret();
  e.editor.GetSelection().SetCaret(caret);
  int typed = 0;
  for (auto _ : state) {
    e.editor.KeyPress(U'x', {});
    if (++typed == 64) {
      state.PauseTiming();
      for (; typed > 0; --typed) e.editor.KeyDown(keys::kBack, {});
      state.ResumeTiming();
    }
  }
  state.counters["bytes"] = static_cast<double>(Page(state.range(0)).size());
}
BENCHMARK(BM_TypeCharacter)->Apply(OverPageSizes)->Unit(benchmark::kMicrosecond);

// Backspace in the middle of the page, the character typed again untimed.
void BM_DeleteCharacter(benchmark::State& state) {
  Editor e(state.range(0));
  e.editor.GetSelection().SetCaret(e.MiddleCaret());
  for (auto _ : state) {
    e.editor.KeyDown(keys::kBack, {});
    state.PauseTiming();
    e.editor.KeyPress(U'x', {});
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteCharacter)->Apply(OverPageSizes)->Unit(benchmark::kMicrosecond);

// Enter in the middle of a paragraph: the paragraph splits in two. Undone
// untimed.
void BM_SplitParagraph(benchmark::State& state) {
  Editor e(state.range(0));
  const long caret = e.MiddleCaret();
  for (auto _ : state) {
    state.PauseTiming();
    e.editor.GetSelection().SetCaret(caret);
    state.ResumeTiming();
    e.editor.KeyPress(U'\r', {});
    state.PauseTiming();
    (void)e.editor.Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SplitParagraph)->Apply(OverPageSizes)->Unit(benchmark::kMicrosecond);

// A page of `bytes` bytes that is one run of text full of entity
// references, as a page laid out with &nbsp; is.
std::string EntityPage(std::size_t bytes) {
  std::string page =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE html [<!ENTITY nbsp \"&#160;\"><!ENTITY copy \"&#169;\">]>\n"
      "<html><head><title>t</title></head><body><p>";
  while (page.size() < bytes) page += "word&nbsp;&nbsp;&copy;\n";
  return page + "</p></body></html>\n";
}

void BM_LoadEntityPage(benchmark::State& state) {
  const std::string page = EntityPage(static_cast<std::size_t>(state.range(0)));
  BenchHost host;
  HtmlEditor editor(host);
  for (auto _ : state) {
    if (!editor.LoadXml(page).ok()) {
      state.SkipWithError("The page did not load.");
      break;
    }
    host.Run();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_LoadEntityPage)->Apply(OverPageSizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithGrowth(argc, argv); }
