// How long a test waits at most for something it expects: one setting for the
// whole suite. Tests wait for events (a window mapped, a file written) and end
// as soon as they come; a limit only decides when a wait has failed, so the
// limits are generous, and a slow machine stretches them all at once with
// TELLMAR_TEST_TIME_SCALE (a whole number, default 1), which CTest's own time
// limits follow too.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tellmar::test {

/// The factor from TELLMAR_TEST_TIME_SCALE, read once; 1 when unset. A value
/// that is not a whole number from 1 up is named on stderr and taken as 1.
inline int TimeScale() {
  static const int scale = [] {
    const char* text = std::getenv("TELLMAR_TEST_TIME_SCALE");
    if (text == nullptr || *text == '\0') return 1;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > 1000) {
      std::fprintf(stderr, "TELLMAR_TEST_TIME_SCALE=%s is not a whole number from 1 to 1000; taken as 1\n", text);
      return 1;
    }
    return static_cast<int>(value);
  }();
  return scale;
}

/// `limit` stretched by the suite's time scale.
inline std::chrono::milliseconds Scaled(std::chrono::milliseconds limit) { return limit * TimeScale(); }

}  // namespace tellmar::test
