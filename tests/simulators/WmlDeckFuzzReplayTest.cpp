// Replays the WML deck fuzz target over its corpus: the decks of fixtures/decks and the inputs of fixtures/fuzz-wml.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SimulatorTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

TEST(WmlDeckFuzzCorpus, EveryInputKeepsTheTargetsProperties) {
  int inputs = 0;
  for (const char* folder : {"decks", "fuzz-wml"}) {
    for (const auto& entry : fs::directory_iterator(simtest::FixturePath(folder))) {
      if (entry.path().extension() == ".dump") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      const std::string input = bytes.str();
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 10);
}

}  // namespace
