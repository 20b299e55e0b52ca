// A corpus of decks, each with the layout it must give (fixtures/decks/NAME.wml and NAME.dump).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineTestSupport.h"
#include "simcommon/ModelDump.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> DeckNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(simtest::FixturePath("decks"))) {
    if (entry.path().extension() == ".wml") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What a deck gives: the cards with every line's geometry, then what the screen shows.
std::string Layout(const std::string& deck) {
  simtest::EngineFixture f;
  const HRESULT hr = f.Load(deck, "/site/deck.wml");
  std::string out = tellmar::sim::DumpDeck(f.engine.Deck());
  out += "load " + std::to_string(hr) + " url \"" + f.engine.CurrentUrl() + "\"\n";
  out += "screen " + tellmar::sim::DumpScreenState(f.engine.Screen()) + "\n";
  return out;
}

class DeckCorpus : public ::testing::TestWithParam<std::string> {};

// With TELLMAR_UPDATE_GOLDENS=1 the dumps are written instead: review every
// changed one before committing it.
TEST_P(DeckCorpus, GivesItsExpectedLayout) {
  const fs::path folder = simtest::FixturePath("decks");
  const std::string actual = Layout(ReadFile(folder / (GetParam() + ".wml")));
  const fs::path expected = folder / (GetParam() + ".dump");
  const char* update = std::getenv("TELLMAR_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    std::ofstream(expected, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(expected)) << "no " << expected << "; run with TELLMAR_UPDATE_GOLDENS=1 and review it";
  EXPECT_EQ(actual, ReadFile(expected));
}

INSTANTIATE_TEST_SUITE_P(Decks, DeckCorpus, ::testing::ValuesIn(DeckNames()), [](const auto& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

}  // namespace
