// The tools module's trace, off unless TELLMAR_TRACE is set.
#include "Trace.h"

#include <cstdio>
#include <cstdlib>

namespace tellmar::mundertools {

void Trace(std::string_view line) {
  const char* on = std::getenv("TELLMAR_TRACE");
  if (!on || !*on) return;
  std::fprintf(stderr, "MunderTools: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace tellmar::mundertools
