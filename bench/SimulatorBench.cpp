// Showing a deck in the first simulator: reading the skin, parsing the deck, laying its cards out and painting the screen.
//
//   bench_simulator DECK...              shows each deck once (the whole process is what run_simulator.sh times)
//   bench_simulator --write-decks=DIR    writes the decks (deck-typical.wml, deck-8k.wml) for run_simulator.sh
//   bench_simulator --benchmark_...      the same work in process, under Google Benchmark
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Decks.h"
#include "com/Stream.h"
#include "simcommon/BrowserEngine.h"
#include "xml/Document.h"

namespace {

// A phone of 128 x 160 pixels drawn in DejaVu Sans, with a title bar, two
// soft keys and a scroll bar, and a character set as wide as its glyphs.
constexpr const char* kSkin = R"(<skin><display>
  <x>128</x><y>160</y><devicex>128</devicex><devicey>160</devicey>
  <fgcolor red="0" green="0" blue="0"/><bgcolor red="255" green="255" blue="255"/>
  <titlebararea><x>128</x><y>16</y><xoffset>0</xoffset><yoffset>0</yoffset>
    <fgcolor red="255" green="255" blue="255"/><bgcolor red="0" green="0" blue="0"/><font name="DejaVu Sans" height="12" size="12"/></titlebararea>
  <browserarea><x>122</x><y>128</y><xoffset>0</xoffset><yoffset>16</yoffset></browserarea>
  <scrollbararea><x>6</x><y>128</y><xoffset>122</xoffset><yoffset>16</yoffset></scrollbararea>
  <softbuttons><font name="DejaVu Sans" height="12" size="12"/><fgcolor red="255" green="255" blue="255"/><bgcolor red="0" green="0" blue="128"/>
    <drawstyle>1</drawstyle><presentationstyle>1</presentationstyle>
    <softbutton1><x>64</x><y>16</y><xoffset>0</xoffset><yoffset>144</yoffset><align>0</align></softbutton1>
    <softbutton2><x>64</x><y>16</y><xoffset>64</xoffset><yoffset>144</yoffset><align>2</align></softbutton2></softbuttons>
  </display><parser>
  <xdevicebrowser>120</xdevicebrowser><cxprefix>7</cxprefix><supportbold>1</supportbold><supportitalics>1</supportitalics>
  <supportunderline>1</supportunderline><supportimages>1</supportimages><supportaccesskeys>1</supportaccesskeys>
  <highlightmode>1</highlightmode><font name="DejaVu Sans" height="11"/><characterset width="7" height="13"/>
</parser><name>Bench phone</name></skin>)";

constexpr std::size_t kTypical = 1500;
constexpr std::size_t kLargest = 8192;

// The deck the benchmark calls typical, and the largest deck the simulator shows.
std::string TypicalDeck() { return bench::MakeDeck(kTypical, true); }
std::string LargestDeck() {
  std::size_t size = kLargest;
  std::string deck = bench::MakeDeck(size, true);
  while (deck.size() > kLargest) deck = bench::MakeDeck(size -= 100, true);
  return deck;
}

struct Simulator {
  tellmar::xml::Document skin;
  CBrowserEngine engine;

  bool SetUp() {
    auto parsed = tellmar::xml::Document::Parse(kSkin);
    if (!parsed) return false;
    skin = *parsed;
    (void)engine.Screen().LoadSkin(skin.Root());
    return SUCCEEDED(engine.SetupParser(skin.Root()));
  }
  // Parses, lays out and paints the deck; false when it did not show.
  bool Show(const std::string& deck, const std::string& url) {
    tellmar::com::ComPtr<IStream> stream;
    if (FAILED(tellmar::com::CreateMemoryStream(deck.data(), deck.size(), stream.GetAddressOf()))) return false;
    return engine.LoadStream(stream.Get(), url) == S_OK && engine.CurrentUrl() == url &&
           engine.Screen().CurrentCard() != nullptr;
  }
};

void BM_ShowDeck(benchmark::State& state) {
  const std::string deck = state.range(0) == 0 ? TypicalDeck() : LargestDeck();
  Simulator sim;
  if (!sim.SetUp()) {
    state.SkipWithError("The simulator could not be set up.");
    return;
  }
  for (auto _ : state) {
    if (!sim.Show(deck, "/bench/deck.wml")) {
      state.SkipWithError("The deck was not shown.");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(deck.size()));
}
BENCHMARK(BM_ShowDeck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int WriteDecks(const std::string& folder) {
  for (const auto& [name, text] :
       {std::pair{"deck-typical.wml", TypicalDeck()}, std::pair{"deck-8k.wml", LargestDeck()}}) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "Cannot write %s/%s\n", folder.c_str(), name);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kWriteDecks = "--write-decks=";
  if (argc == 2 && std::strncmp(argv[1], kWriteDecks, std::strlen(kWriteDecks)) == 0) {
    return WriteDecks(argv[1] + std::strlen(kWriteDecks));
  }
  if (argc >= 2 && std::strncmp(argv[1], "--benchmark", 11) != 0) {
    if (!std::getenv("TELLMAR_INSTALL_DIR")) setenv("TELLMAR_INSTALL_DIR", TELLMAR_STAGE_DIR, 0);
    Simulator sim;
    if (!sim.SetUp()) {
      std::fprintf(stderr, "The simulator could not be set up.\n");
      return 1;
    }
    for (int i = 1; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      if (!in || !sim.Show(text.str(), argv[i])) {
        std::fprintf(stderr, "%s was not shown.\n", argv[i]);
        return 1;
      }
    }
    return 0;
  }
  if (!std::getenv("TELLMAR_INSTALL_DIR")) setenv("TELLMAR_INSTALL_DIR", TELLMAR_STAGE_DIR, 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
