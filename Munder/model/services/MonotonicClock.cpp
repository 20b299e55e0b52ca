// The steady clock in milliseconds.
#include "model/services/MonotonicClock.h"

#include <chrono>

namespace {

// Reports std::chrono::steady_clock in whole milliseconds through one shared object, so the
// difference between two readings is elapsed time, unaffected by wall-clock changes.
class CSteadyClock : public IMonotonicClock {
 public:
  std::uint64_t NowMilliseconds() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
};

}  // namespace

IMonotonicClock& SteadyClock() {
  static CSteadyClock clock;
  return clock;
}
