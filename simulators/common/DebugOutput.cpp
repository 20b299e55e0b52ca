// Trace output of the simulators.
#include "simcommon/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tellmar::sim {

namespace {

DebugOutputSink& Sink() {
  static DebugOutputSink sink;
  return sink;
}

}  // namespace

void DebugOutput(std::string_view text) {
  if (const DebugOutputSink& sink = Sink()) {
    sink(text);
    return;
  }
  static const bool toStderr = std::getenv("TELLMAR_SIMULATOR_TRACE") != nullptr;
  if (toStderr) std::fwrite(text.data(), 1, text.size(), stderr);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace tellmar::sim
