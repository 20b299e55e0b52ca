// Laying out design pages of 5 KB to 5 MB from scratch, and again after a keystroke as the window does.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "DesignPages.h"
#include "SizeGrowth.h"
#include "htmledit/HtmlLayout.h"
#include "htmledit/TextBackend.h"

namespace {

using namespace bench;

std::unique_ptr<ITextBackend> Backend(const benchmark::State& state) {
  if (state.range(1) == 0) return std::make_unique<FixedTextBackend>();
  return MakePangoTextBackend();
}

// Each size with fixed text metrics and with Pango.
void OverSizesAndBackends(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({PageSizes(), {0, 1}})->ArgNames({"size", "pango"});
}

// A new layout of the whole page: styles, boxes, measuring every run, lines.
void BM_LayoutFromScratch(benchmark::State& state) {
  Editor e(state.range(0));
  auto text = Backend(state);
  for (auto _ : state) {
    HtmlLayout layout(e.editor, *text);
    layout.SetViewportSize(800, 600);
    layout.Update();
    benchmark::DoNotOptimize(layout.ContentHeight());
  }
  state.counters["bytes"] = static_cast<double>(Page(state.range(0)).size());
}
BENCHMARK(BM_LayoutFromScratch)->Apply(OverSizesAndBackends)->Unit(benchmark::kMillisecond);

// What the window does after a key: the layout brought up to date, the
// caret scrolled into view, the scroll bars set to the page's size.
void AfterKey(HtmlLayout& layout) {
  layout.ScrollCaretIntoView();
  benchmark::DoNotOptimize(layout.ContentHeight());
  benchmark::DoNotOptimize(layout.ContentWidth());
}

// One typed character in the middle of the page, then the window's work
// (the character is taken back untimed).
void BM_RelayoutAfterTyping(benchmark::State& state) {
  Editor e(state.range(0));
  auto text = Backend(state);
  HtmlLayout layout(e.editor, *text);
  layout.SetViewportSize(800, 600);
  e.editor.GetSelection().SetCaret(e.MiddleCaret());
  AfterKey(layout);
  const LayoutStats before = layout.Stats();
  for (auto _ : state) {
    e.editor.KeyPress(U'x', {});
    AfterKey(layout);
    state.PauseTiming();
    e.editor.KeyDown(keys::kBack, {});  // keeps the page the same size
    AfterKey(layout);
    state.ResumeTiming();
  }
  const LayoutStats after = layout.Stats();
  // The paragraph and the task's inline block in it.
  state.counters["boxes made/edit"] =
      static_cast<double>(after.blocksBuilt - before.blocksBuilt) / (2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RelayoutAfterTyping)->Apply(OverSizesAndBackends)->Unit(benchmark::kMicrosecond);

// A typed character, then Down to the next line (the line moves after
// an edit), with the window's work after each key.
void BM_LineDownAfterTyping(benchmark::State& state) {
  Editor e(state.range(0));
  FixedTextBackend text;
  HtmlLayout layout(e.editor, text);
  layout.SetViewportSize(800, 600);
  const long caret = e.MiddleCaret();
  AfterKey(layout);
  for (auto _ : state) {
    e.editor.GetSelection().SetCaret(caret);
    e.editor.KeyPress(U'x', {});
    AfterKey(layout);
    e.editor.KeyDown(keys::kDown, {});
    AfterKey(layout);
    state.PauseTiming();
    e.editor.GetSelection().SetCaret(caret + 1);
    e.editor.KeyDown(keys::kBack, {});
    AfterKey(layout);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LineDownAfterTyping)->Apply(OverPageSizes)->Unit(benchmark::kMicrosecond);

// Painting one screenful (800 x 600) of the 500 KB page in the middle.
void BM_PaintViewport(benchmark::State& state) {
  Editor e(500 * 1024);
  auto text = MakePangoTextBackend();
  HtmlLayout layout(e.editor, *text);
  layout.SetViewportSize(800, 600);
  layout.SetScrollPosition(0, layout.ContentHeight() / 2);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    layout.Paint(cr, {0, 0, 800, 600}, {});
    cairo_destroy(cr);
  }
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_PaintViewport)->Unit(benchmark::kMillisecond);

// Copying the whole 500 KB page with the layout's style answers installed
// (the editing core asks them per node).
void BM_CopyAll(benchmark::State& state) {
  Editor e(500 * 1024);
  std::unique_ptr<ITextBackend> text = std::make_unique<FixedTextBackend>();
  std::unique_ptr<HtmlLayout> layout;
  if (state.range(0)) layout = std::make_unique<HtmlLayout>(e.editor, *text);
  (void)e.editor.ExecCommand("SelectAll");
  for (auto _ : state) {
    benchmark::DoNotOptimize(e.editor.ExecCommand("Copy"));
  }
}
BENCHMARK(BM_CopyAll)->Arg(0)->Arg(1)->ArgNames({"layout"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithGrowth(argc, argv); }
