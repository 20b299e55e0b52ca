// The markers as they stand in page text, short enough to write decks with in tests.
#pragma once

#include <string>

#include "model/page/Markers.h"

namespace tellmar::test::marker_text {

inline const std::string C{kCaretMarker.instruction}, S{kStartMarker.instruction}, E{kEndMarker.instruction};

}  // namespace tellmar::test::marker_text
