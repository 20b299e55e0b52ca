// A one-character edit committed to a page: the undo step, the re-parse with validation, the views told.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "Decks.h"
#include "model/MarkupCommit.h"
#include "model/UndoStore.h"
#include "model/XmlDocument.h"

namespace {

// The page document's side of a commit, over a real DOM: the raw form is the
// text itself (the deck has no scripts), views and previews cost nothing.
class BenchPage : public IMarkupPage {
 public:
  std::string RawForm(const std::string& text, IMunderView*) override { return text; }
  std::string EditingForm(const std::string& raw) override { return raw; }
  HRESULT StoreAndParse(const std::string& text) override {
    markup = text;
    return xml.LoadXml(markup, TRUE);
  }
  bool IsWellFormed() override { return xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed(); }
  bool GetDomXml(std::string& out) override { return SUCCEEDED(xml.GetXml(out)); }
  void UpdateAllViews(IMunderView*, std::intptr_t, void*) override {}
  void ScheduleRefresh() override {}
  void ClearPropertiesExplorer() override {}
  IMunderView* GetDesignView() const override { return nullptr; }
  bool IsDesignViewActive() override { return true; }
  void SendToSourceView(const std::string&) override {}
  void SetModified(BOOL) override {}

  CXmlDocument xml;
  std::string markup;
};

// Types a letter after the caret marker and takes it back again, each as a
// committed edit: every iteration is one keystroke's commit.
void BM_CommitOneCharacter(benchmark::State& state) {
  if (const char* install = std::getenv("TELLMAR_INSTALL_DIR"); install == nullptr || *install == '\0') {
    ::setenv("TELLMAR_INSTALL_DIR", TELLMAR_STAGE_DIR, 1);
  }
  const std::string deck = bench::MakeDeck(static_cast<std::size_t>(state.range(0)), true);
  BenchPage page;
  CUndoStore undo;
  CMarkupCommit commit(page, undo);
  if (!commit.SetMarkup(deck, nullptr, kMarkupSelection, FALSE) || !page.xml.IsValid()) {
    state.SkipWithError("The deck does not parse and validate.");
    return;
  }
  const std::size_t caret = deck.find("<?ZORVEKTELLMAR_CARET");
  const std::string typed = deck.substr(0, caret) + "x" + deck.substr(caret);
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    if (!commit.SetMarkup(odd ? typed : deck, nullptr, kMarkupEdit, FALSE)) {
      state.SkipWithError("A commit did not parse.");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(deck.size()));
}
BENCHMARK(BM_CommitOneCharacter)->Arg(bench::kSmall)->Arg(bench::kLarge)->Unit(benchmark::kMillisecond);

// The undo step alone: the raw text compared with the base and recorded.
void BM_RecordUndoStep(benchmark::State& state) {
  const std::string deck = bench::MakeDeck(static_cast<std::size_t>(state.range(0)));
  const std::size_t middle = deck.find("Welcome", deck.size() / 2);
  const std::string typed = deck.substr(0, middle) + "x" + deck.substr(middle);
  CUndoStore undo;
  undo.ResetBaseline(deck);
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    benchmark::DoNotOptimize(undo.RecordStep(odd ? typed : deck, nullptr));
  }
}
BENCHMARK(BM_RecordUndoStep)->Arg(bench::kSmall)->Arg(bench::kLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
