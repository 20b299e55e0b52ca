// A clock for tests: it stands still until the test moves it.
#pragma once

#include <cstdint>

#include "model/services/MonotonicClock.h"

class FakeClock : public IMonotonicClock {
 public:
  std::uint64_t NowMilliseconds() override { return now; }
  void Advance(std::uint64_t milliseconds) { now += milliseconds; }

  std::uint64_t now = 1000;
};
