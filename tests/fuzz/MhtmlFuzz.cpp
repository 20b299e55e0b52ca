// Fuzz target: MHTML news pages made into the one page the news window shows.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "shell/MhtmlPage.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto page = MhtmlToPage(AsText(data, size));
  if (page.ok()) {
    Check(page->size() <= kMhtmlMaxGrowth * size || page->size() <= size, "the page grew past its limit");
  } else {
    Check(!page.status().message().empty(), "a refusal says why");
  }
  return 0;
}
