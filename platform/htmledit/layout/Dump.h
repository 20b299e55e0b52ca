// The laid-out page as text, for tests.
#pragma once

#include <string>

#include "LayoutState.h"

namespace tellmar::htmledit {

/// One box, line or fragment per line, indented by depth, in document
/// coordinates: `block TAG#id.class x y w h`, `line y h baseline`,
/// `text "shown" x w`, `br x`, `img TAG x w h`, `inline-block ...`.
std::string DumpLayout(const LayoutState& state);

}  // namespace tellmar::htmledit
