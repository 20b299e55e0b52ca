// Cards added, removed and moved in the design view, and a source-view commit taken by the design view card by card.
//
// Each is timed over the program's whole path on realistic decks: the user's
// action in the editing component (laid out with Pango), the commit as the
// idle work runs it (read back, HTML Tidy, the design importer, the page's
// re-parse and undo step), the source view loading and tokenizing the new
// text, and the refresh that tells the Properties Explorer and the
// simulators. Between timed runs the edit is undone, untimed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "DesignViewWorld.h"
#include "RealisticDeck.h"
#include "explorers/ToolObjectFactory.h"
#include "explorers/ToolRegistrySeed.h"
#include "htmledit/Serializer.h"
#include "model/page/Markers.h"
#include "model/page/MarkupCommit.h"
#include "model/services/ShellServices.h"
#include "views/design/DesignCardTracker.h"

namespace {

using tellmar::htmledit::ElementPtr;

// The starter tool "Card" of the Tools Explorer.
constexpr const char* kCardTool = "{DC643108-D99B-4C91-A1B4-9EA991B95104}";

// A realistic deck of `bytes` in the all-devices node, in a design view laid
// out with Pango beside a source view; null (the state told why) when it does
// not show.
std::unique_ptr<bench::DesignViewPage> OpenDeck(benchmark::State& state, const char* kind) {
  bench::PageWorld& world = bench::ThePageWorld();
  static const tellmar::com::ComPtr<IHtmlTidy> tidy = bench::MakeHtmlTidy();
  if (!world.ok || !tidy) {
    state.SkipWithError("The world could not be made.");
    return nullptr;
  }
  world.shell->app.htmlTidy = tidy.Get();
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::string path = world.folder + "/cards-" + kind + "-" + std::to_string(bytes) + ".all";
  std::ofstream(path, std::ios::binary) << bench::MakeRealisticDeck(bytes, 7, false);
  auto page = std::make_unique<bench::DesignViewPage>(path, true);
  if (!page->Load()) {
    state.SkipWithError("The page did not show in the design view.");
    return nullptr;
  }
  page->Idle();
  return page;
}

std::vector<ElementPtr> Cards(bench::DesignViewPage& page) {
  std::vector<ElementPtr> cards;
  const ElementPtr body = page.editor.GetDocument().Body();
  if (!body) return cards;
  for (const auto& child : body->Children()) {
    if (IsDesignCard(*child)) cards.push_back(std::static_pointer_cast<tellmar::htmledit::Element>(child));
  }
  return cards;
}

std::size_t PageCards(bench::DesignViewPage& page) {
  std::string text;
  (void)page.doc.GetMarkup(text);
  std::size_t count = 0;
  for (std::size_t at = text.find("<card "); at != std::string::npos; at = text.find("<card ", at + 1)) ++count;
  return count;
}

// The edit taken back, untimed, so that every run starts from the same page.
void Undo(benchmark::State& state, bench::DesignViewPage& page) {
  state.PauseTiming();
  page.doc.UndoRedo(TRUE);
  page.RunPending();
  page.Idle();
  state.ResumeTiming();
}

// The caret at the end of the first paragraph of the card in the middle.
bool CaretInMiddleCard(bench::DesignViewPage& page) {
  const std::vector<ElementPtr> cards = Cards(page);
  if (cards.empty()) return false;
  tellmar::htmledit::Document& doc = page.editor.GetDocument();
  for (const ElementPtr& p : doc.ElementsByTagName("p")) {
    if (!p->IsInside(*cards[cards.size() / 2])) continue;
    page.editor.GetSelection().SetCaret(doc.EndTagCp(*p));
    page.RunPending();
    return true;
  }
  return false;
}

// The card in the middle selected whole, as a click on its header does, and Delete pressed.
void BM_DesignViewRemoveCard(benchmark::State& state) {
  auto page = OpenDeck(state, "remove");
  if (!page) return;
  const std::size_t before = PageCards(*page);
  for (auto _ : state) {
    const std::vector<ElementPtr> cards = Cards(*page);
    const ElementPtr& card = cards[cards.size() / 2];
    tellmar::htmledit::Document& doc = page->editor.GetDocument();
    page->editor.GetSelection().SetRange(doc.BeginCp(*card), doc.EndCp(*card));
    page->RunPending();
    (void)page->editor.KeyDown(46, {});
    page->editor.KeyUp(46, {});
    page->Idle();
    if (page->design.IsContentChanged() || PageCards(*page) != before - 1) {
      state.SkipWithError("The card was not removed.");
      break;
    }
    Undo(state, *page);
  }
}

// The Tools Explorer's Card tool clicked with the caret in the card in the
// middle. The tool's own script asks for the whole page's mark-up, and the
// insertion commits twice (the user's caret, then the caret placed for the
// tool with the mark-up), the mark-up validated against the whole page.
void BM_DesignViewCardTool(benchmark::State& state) {
  // The tools module and the starter tools, as a new user's first start has
  // them: registered into the world's configuration, so made after it.
  static const bool tools = [] {
    if (!bench::ThePageWorld().ok) return false;
    const std::string stage = TELLMAR_STAGE_DIR;
    return std::system(("'" + stage + "/tellmar-regsvr' -s '" + stage + "/MunderTools.so'").c_str()) == 0 &&
           SeedToolRegistry(stage).ok();
  }();
  auto page = OpenDeck(state, "add");
  if (!page) return;
  if (!tools) {
    state.SkipWithError("The tools module could not be registered.");
    return;
  }
  CToolObjectFactory factory;
  ShellServices services = GetShellServices();
  services.tools = &factory;
  InstallShellServices(services);
  const std::size_t before = PageCards(*page);
  for (auto _ : state) {
    state.PauseTiming();
    const bool placed = CaretInMiddleCard(*page);
    state.ResumeTiming();
    if (!placed || !page->design.GetToolInsertion().InsertToolById(kCardTool)) {
      state.SkipWithError("The card tool was not inserted.");
      break;
    }
    page->Idle();
    if (PageCards(*page) != before + 1) {
      state.SkipWithError("No card was added.");
      break;
    }
    Undo(state, *page);
  }
  services.tools = nullptr;
  InstallShellServices(services);
}

// The card in the middle dragged to the end of the last card's last
// paragraph, moved or (Ctrl held) copied: it is dropped there and comes out
// after that card.
void DragCard(benchmark::State& state, bool move) {
  auto page = OpenDeck(state, move ? "move" : "copy");
  if (!page) return;
  const std::size_t before = PageCards(*page);
  for (auto _ : state) {
    const std::vector<ElementPtr> cards = Cards(*page);
    const ElementPtr card = cards[cards.size() / 2];
    tellmar::htmledit::Document& doc = page->editor.GetDocument();
    long to = -1;
    for (const ElementPtr& p : doc.ElementsByTagName("p")) {
      if (p->IsInside(*cards.back())) to = doc.EndTagCp(*p);
    }
    page->layout.Update();
    const auto target = to >= 0 ? page->layout.PositionRect(to) : std::nullopt;
    tellmar::htmledit::DataTransfer data;
    tellmar::htmledit::MouseInput input;
    if (!target || !page->editor.GetSelection().SelectElement(card) || !page->editor.DragStart(data, input)) {
      state.SkipWithError("The card could not be dragged.");
      break;
    }
    input.clientX = target->left;
    input.clientY = target->top + target->height / 2;
    input.modifiers.ctrl = !move;
    data.dropEffect = move ? "move" : "copy";
    const bool dropped =
        page->editor.DragEnter(data, input) && page->editor.DragOver(data, input) && page->editor.Drop(data, input);
    page->editor.DragEnd(data, input);
    page->RunPending();
    page->Idle();
    std::string text;
    (void)page->doc.GetMarkup(text);
    const std::string id = "<card id=\"" + card->GetAttribute("data-wml-id").value_or("") + "\"";
    const std::string last = "<card id=\"" + cards.back()->GetAttribute("data-wml-id").value_or("") + "\"";
    const bool done = move ? text.find(id) > text.rfind(last) : PageCards(*page) == before + 1;
    if (!dropped || page->design.IsContentChanged() || !done) {
      state.SkipWithError(move ? "The card was not moved." : "The card was not copied.");
      break;
    }
    Undo(state, *page);
  }
}

void BM_DesignViewMoveCard(benchmark::State& state) { DragCard(state, true); }
void BM_DesignViewCopyCard(benchmark::State& state) { DragCard(state, false); }

// A character typed in the source view into the card in the middle: the
// source view's commit, which the design view takes card by card.
void BM_SourceCommitUpdatesDesign(benchmark::State& state) {
  auto page = OpenDeck(state, "source");
  if (!page) return;
  std::string original;
  (void)page->doc.GetMarkup(original);
  StripMarkers(original);
  const std::size_t middle = original.find("<p>", original.size() / 2);
  if (middle == std::string::npos) {
    state.SkipWithError("The deck has no paragraph in its middle.");
    return;
  }
  std::string typed = original;
  typed.insert(middle + 3, "x");
  bool edited = false;
  for (auto _ : state) {
    edited = !edited;
    const std::string& text = edited ? typed : original;
    (void)page->doc.SetMarkup(text, &page->source, kMarkupEdit, FALSE);
    page->RunPending();
    page->Idle();
    if (!page->design.GetState().IsShowingDesign()) {
      state.SkipWithError("The design view did not take the commit.");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_DesignViewRemoveCard)->Arg(5 * 1024)->Arg(50 * 1024)->Arg(500 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignViewCopyCard)->Arg(5 * 1024)->Arg(50 * 1024)->Arg(500 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignViewCardTool)->Arg(5 * 1024)->Arg(50 * 1024)->Arg(500 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignViewMoveCard)->Arg(5 * 1024)->Arg(50 * 1024)->Arg(500 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceCommitUpdatesDesign)->Arg(5 * 1024)->Arg(50 * 1024)->Arg(500 * 1024)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
