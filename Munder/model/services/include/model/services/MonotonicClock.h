// Milliseconds of a clock that only goes forward, for deadlines that must survive any uptime.
#pragma once

#include <cstdint>

/// A monotonic millisecond clock; 64 bits, so it never wraps in practice.
class IMonotonicClock {
 public:
  virtual ~IMonotonicClock() = default;
  virtual std::uint64_t NowMilliseconds() = 0;
};

/// The system's steady clock.
IMonotonicClock& SteadyClock();
