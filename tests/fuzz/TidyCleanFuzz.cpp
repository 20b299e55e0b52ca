// Fuzz target: HTML Tidy cleaning the design view's HTML into XHTML, configured as the
// program configures it (its options and the install folder's Tidy configuration).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "TidyCleaner.h"
#include "base/AppPaths.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

namespace {

tellmar::components::TidyCleaner& Cleaner() {
  static tellmar::components::TidyCleaner* cleaner = [] {
    auto* made = new tellmar::components::TidyCleaner();
    for (const auto& [name, value] :
         {std::pair{"output-xhtml", "yes"}, {"wrap", "0"}, {"doctype", "omit"}, {"indent", "no"}}) {
      Check(made->SetOption(name, value) == S_OK, "the program's Tidy options");
    }
    Check(made->LoadConfig(tellmar::InstallFolder() + "/tidy/design.cfg") == S_OK,
          "the install folder's Tidy configuration");
    return made;
  }();
  return *cleaner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string cleaned;
  const HRESULT hr = Cleaner().Clean(AsText(data, size), &cleaned);
  Check(hr == S_OK || hr == E_FAIL, "cleaned or refused");
  Check(hr != S_OK || !cleaned.empty(), "a cleaning gives XHTML");
  Check(hr == S_OK || cleaned.empty(), "a refusal gives nothing");
  return 0;
}
