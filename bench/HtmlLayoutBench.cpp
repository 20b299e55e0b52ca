// Laying out a 500 KB design page from scratch, and again after one typed character.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "htmledit/HtmlEditor.h"
#include "htmledit/HtmlLayout.h"
#include "htmledit/TextBackend.h"

namespace {

using namespace tellmar::htmledit;

class BenchHost : public IEditHost {
 public:
  void PostTask(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  std::optional<std::string> GetClipboardText() override { return std::nullopt; }
  std::optional<std::string> GetClipboardHtml() override { return std::nullopt; }
  void SetClipboard(const std::string&, const std::string&) override {}
  void Run() {
    while (!tasks.empty()) {
      auto task = std::move(tasks.front());
      tasks.pop_front();
      task();
    }
  }
  std::deque<std::function<void()>> tasks;
};

constexpr const char* kDesignCss =
    "body{margin:6px;font-family:sans-serif;font-size:10pt;color:#000000;background-color:#ffffff}"
    "p{margin:0px 0px 4px 0px} pre{margin:0px 0px 4px 0px;font-family:monospace;white-space:pre}"
    ".w-nowrap{white-space:nowrap} .w-hide{display:none}"
    ".w-lbl{color:#505050;font-size:8pt;font-weight:normal;font-style:normal;text-decoration:none}"
    "#i-wml-template{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px dashed #6070b0;"
    "background-color:#f4f5ff}"
    ".i-wml-card{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px solid #3a5a9a}"
    ".w-cardhead{display:block;margin:0px 0px 3px 0px;padding:1px 4px;background-color:#3a5a9a;color:#ffffff;"
    "font-weight:bold} .w-body{display:block}"
    "span.w-do,span.w-comment{display:inline-block;padding:0px 3px;border:1px solid #a0a0a0}"
    ".w-do{background-color:#fff3d0} .w-a,.w-anchor{color:#0000cc;text-decoration:underline}"
    ".w-table{display:table;border:1px dotted #a0a0a0} .w-tr{display:table-row}"
    ".w-td{display:table-cell;padding:1px 3px;border:1px dotted #c0c0c0}";

// A design page of about `bytes` bytes: cards of paragraphs with formatting,
// links, tasks, hidden markers and now and then a table.
std::string DesignPage(std::size_t bytes) {
  std::string page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html><head><title>deck</title><style>" +
                     std::string(kDesignCss) +
                     "</style></head>\n<body id=\"i-iml-editablearea\" contenteditable=\"true\">\n"
                     "<div id=\"i-wml-template\"><div class=\"w-lbl\" contenteditable=\"false\">Template</div></div>\n";
  for (int card = 0; page.size() < bytes; ++card) {
    const std::string n = std::to_string(card);
    page += "<div class=\"i-wml-card\" id=\"i-wml-card\" data-wml=\"card\" data-wml-id=\"c" + n +
            "\"><div class=\"w-lbl w-cardhead\" contenteditable=\"false\">Card c" + n +
            "</div><div class=\"w-body\">\n";
    for (int p = 0; p < 8; ++p) {
      page += "<p data-wml-mode=\"wrap\">Welcome to card " + n + ", paragraph " + std::to_string(p) +
              ". Some <b>bold words</b> and <i>italic ones</i> before a <span class=\"w-a\" data-wml=\"a\" "
              "contenteditable=\"false\">link to the next card<span class=\"w-hide\">go</span></span> and a task "
              "<span class=\"w-do\" contenteditable=\"false\">do: prev</span> with more text that wraps over "
              "the width of the view.<br/>A second line after a break.</p>\n";
    }
    if (card % 4 == 0) {
      page += "<div class=\"w-table\"><div class=\"w-tr\"><div class=\"w-td\">cell a" + n +
              "</div><div class=\"w-td\">cell b</div></div><div class=\"w-tr\"><div class=\"w-td\">cell c</div>"
              "<div class=\"w-td\">cell d</div></div></div>\n";
    }
    page += "</div></div>\n";
  }
  return page + "</body></html>\n";
}

const std::string& Page() {
  static const std::string page = DesignPage(500 * 1024);
  return page;
}

struct Editor {
  Editor() : editor(host) {
    (void)editor.LoadXml(Page());
    host.Run();
  }
  BenchHost host;
  HtmlEditor editor;
};

std::unique_ptr<ITextBackend> Backend(const benchmark::State& state) {
  if (state.range(0) == 0) return std::make_unique<FixedTextBackend>();
  return MakePangoTextBackend();
}

// A new layout of the whole page: styles, boxes, measuring every run, lines.
void BM_LayoutFromScratch(benchmark::State& state) {
  Editor e;
  auto text = Backend(state);
  for (auto _ : state) {
    HtmlLayout layout(e.editor, *text);
    layout.SetViewportSize(800, 600);
    layout.Update();
    benchmark::DoNotOptimize(layout.ContentHeight());
  }
  state.counters["bytes"] = static_cast<double>(Page().size());
}
BENCHMARK(BM_LayoutFromScratch)->Arg(0)->Arg(1)->ArgNames({"pango"})->Unit(benchmark::kMillisecond);

// One typed character in the middle of the page, then the layout brought up
// to date and the caret placed (what the window does before it repaints).
void BM_RelayoutAfterTyping(benchmark::State& state) {
  Editor e;
  auto text = Backend(state);
  HtmlLayout layout(e.editor, *text);
  layout.SetViewportSize(800, 600);
  layout.Update();
  Document& doc = e.editor.GetDocument();
  const auto paragraphs = doc.ElementsByTagName("p");
  const auto& middle = paragraphs[paragraphs.size() / 2];
  e.editor.GetSelection().SetCaret(doc.BeginCp(*middle) + 10);
  const LayoutStats before = layout.Stats();
  for (auto _ : state) {
    e.editor.KeyPress(U'x', {});
    layout.Update();
    benchmark::DoNotOptimize(layout.CaretRect());
    state.PauseTiming();
    e.editor.KeyDown(keys::kBack, {});  // keeps the page the same size
    layout.Update();
    state.ResumeTiming();
  }
  const LayoutStats after = layout.Stats();
  // The paragraph and the task's inline block in it.
  state.counters["boxes made/edit"] = static_cast<double>(after.blocksBuilt - before.blocksBuilt) /
                                      (2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RelayoutAfterTyping)->Arg(0)->Arg(1)->ArgNames({"pango"})->Unit(benchmark::kMicrosecond);

// The same typed character without a layout: the editing core's share.
void BM_TypingWithoutLayout(benchmark::State& state) {
  Editor e;
  Document& doc = e.editor.GetDocument();
  const auto paragraphs = doc.ElementsByTagName("p");
  e.editor.GetSelection().SetCaret(doc.BeginCp(*paragraphs[paragraphs.size() / 2]) + 10);
  for (auto _ : state) {
    e.editor.KeyPress(U'x', {});
    benchmark::DoNotOptimize(doc.Length());
    state.PauseTiming();
    e.editor.KeyDown(keys::kBack, {});
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TypingWithoutLayout)->Unit(benchmark::kMicrosecond);

// Painting one screenful (800 x 600) of the page in the middle.
void BM_PaintViewport(benchmark::State& state) {
  Editor e;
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

// Copying the whole page with the layout's style answers installed (the editing core asks them per node).
void BM_CopyAll(benchmark::State& state) {
  Editor e;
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

BENCHMARK_MAIN();
