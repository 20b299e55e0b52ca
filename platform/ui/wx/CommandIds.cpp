// Command ids as the toolkit sees them: the high command numbers moved below its limit.
#include "ui/wx/CommandIds.h"

namespace tellmar::ui {

namespace {

constexpr UINT kHighCommands = 32768;       // up to 32999
constexpr UINT kFrameworkCommands = 57344;  // up to 59999
constexpr int kHighWxIds = 6000;
constexpr int kFrameworkWxIds = 7000;

}  // namespace

int WxIdOf(UINT command) {
  if (command >= kHighCommands && command < kHighCommands + 1000)
    return kHighWxIds + static_cast<int>(command - kHighCommands);
  if (command >= kFrameworkCommands && command < kFrameworkCommands + 3000) {
    return kFrameworkWxIds + static_cast<int>(command - kFrameworkCommands);
  }
  return static_cast<int>(command);
}

UINT CommandOf(int wxId) {
  if (wxId >= kHighWxIds && wxId < kHighWxIds + 1000) return kHighCommands + static_cast<UINT>(wxId - kHighWxIds);
  if (wxId >= kFrameworkWxIds && wxId < kFrameworkWxIds + 3000) {
    return kFrameworkCommands + static_cast<UINT>(wxId - kFrameworkWxIds);
  }
  return static_cast<UINT>(wxId);
}

}  // namespace tellmar::ui
