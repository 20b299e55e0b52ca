// A one-character edit committed to an open page: the undo step, the re-parse with validation, the refresh scheduled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "Decks.h"
#include "PageWorld.h"
#include "model/page/Markers.h"
#include "model/page/MarkupCommit.h"
#include "model/page/MunderDoc.h"
#include "model/page/UndoStore.h"

namespace {

// The page of `size` opened, its caret placed after the first card's text;
// `typed` is that text with one letter typed at the caret.
struct OpenPage {
  explicit OpenPage(std::size_t size) : entry(bench::ThePageWorld().DeckPath(size)) {
    if (!bench::ThePageWorld().ok || !doc.OpenEntry(&entry, entry.GetFullPath())) return;
    doc.GetMarkup(text);
    const std::size_t caret = text.find(kCaretMarker.instruction);
    if (caret == std::string::npos) return;
    typed = text.substr(0, caret) + "x" + text.substr(caret);
    ok = doc.SetMarkup(text, nullptr, kMarkupSelection, FALSE) && doc.GetXmlDocument().IsValid();
  }

  bench::BenchEntry entry;
  CMunderDoc doc;
  std::string text;
  std::string typed;
  bool ok = false;
};

// A letter typed and taken back again, each committed as the idle work
// commits a view: every iteration is one keystroke's commit.
void BM_CommitOneCharacter(benchmark::State& state) {
  OpenPage page(static_cast<std::size_t>(state.range(0)));
  if (!page.ok) {
    state.SkipWithError("The page did not open valid.");
    return;
  }
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    if (!page.doc.SetMarkup(odd ? page.typed : page.text, nullptr, kMarkupEdit, FALSE)) {
      state.SkipWithError("A commit did not parse.");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.text.size()));
}
BENCHMARK(BM_CommitOneCharacter)
    ->Apply(bench::EveryDeckSize<benchmark::internal::Benchmark>)
    ->Unit(benchmark::kMillisecond);

// Undo and redo of that one-letter step, through the design view's path.
void BM_UndoRedoOneCharacter(benchmark::State& state) {
  OpenPage page(static_cast<std::size_t>(state.range(0)));
  if (!page.ok || !page.doc.SetMarkup(page.typed, nullptr, kMarkupEdit, FALSE)) {
    state.SkipWithError("The page did not open valid.");
    return;
  }
  bool undo = false;
  for (auto _ : state) {
    undo = !undo;
    page.doc.UndoRedo(undo ? TRUE : FALSE);
  }
  if (!page.doc.GetXmlDocument().IsValid()) state.SkipWithError("Undo left the page invalid.");
}
BENCHMARK(BM_UndoRedoOneCharacter)
    ->Apply(bench::EveryDeckSize<benchmark::internal::Benchmark>)
    ->Unit(benchmark::kMillisecond);

// The undo step alone: the raw text compared with the base and recorded.
void BM_RecordUndoStep(benchmark::State& state) {
  const std::string deck = bench::MakeDeck(static_cast<std::size_t>(state.range(0)));
  const std::size_t middle = bench::TextLetterAfter(deck, deck.size() / 2);
  if (middle == std::string::npos) {
    state.SkipWithError("The deck has no text in its second half.");
    return;
  }
  const std::string typed = deck.substr(0, middle) + "x" + deck.substr(middle);
  CUndoStore undo;
  undo.ResetBaseline(deck);
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    benchmark::DoNotOptimize(undo.RecordStep(odd ? typed : deck, nullptr));
  }
}
BENCHMARK(BM_RecordUndoStep)
    ->Apply(bench::EveryDeckSize<benchmark::internal::Benchmark>)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
