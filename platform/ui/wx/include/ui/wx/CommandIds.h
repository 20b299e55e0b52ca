// Command ids as the toolkit sees them: the high command numbers moved below its limit.
#pragma once

#include "base/WinTypes.h"

namespace tellmar::ui {

/// The toolkit takes window and menu ids below 0x7FFF only: the commands
/// from 32768 and from 57344 on are shown to it moved into 6000-6999 and
/// 7000-9999; every other id is the same on both sides. Every menu the
/// program builds (the frame's and the views' popups) goes through these two,
/// so a command keeps one toolkit id wherever it is shown.
int WxIdOf(UINT command);
UINT CommandOf(int wxId);

}  // namespace tellmar::ui
