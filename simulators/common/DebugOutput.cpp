// Trace output of the simulators.
#include "simcommon/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tellmar::sim {

namespace {

// Text goes first to the calling thread's innermost keeper, and unless that keeper is muted, on to
// the one process-wide sink or, with no sink set, to stderr when TELLMAR_SIMULATOR_TRACE is in the
// environment.
DebugOutputSink& Sink() {
  static DebugOutputSink sink;
  return sink;
}

thread_local DebugOutputKeeper* tKeeper = nullptr;

}  // namespace

DebugOutputKeeper::DebugOutputKeeper(std::string* kept, bool muted) : outer_(tKeeper), kept_(kept), muted_(muted) {
  tKeeper = this;
}

// Puts the outer keeper back, so nested keepers must end in reverse order on their own thread.
DebugOutputKeeper::~DebugOutputKeeper() { tKeeper = outer_; }

void DebugOutput(std::string_view text) {
  if (DebugOutputKeeper* keeper = tKeeper) {
    keeper->kept_->append(text);
    if (keeper->muted_) return;
  }
  if (const DebugOutputSink& sink = Sink()) {
    sink(text);
    return;
  }
  static const bool toStderr = std::getenv("TELLMAR_SIMULATOR_TRACE") != nullptr;
  if (toStderr) std::fwrite(text.data(), 1, text.size(), stderr);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace tellmar::sim
