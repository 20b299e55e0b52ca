// Where a resizable dialog was last: its rectangle as the user profile keeps it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/Geometry.h"

namespace tellmar::ui {

/// The section of the user profile that holds one entry per dialog, named by
/// its caption.
inline constexpr const char* kDialogPositionsSection = "DialogPositions";

/// "left top right bottom", decimal, single blanks.
std::string FormatDialogRect(const Rect& rect);

/// Where to put a dialog whose saved text is `saved`: nothing when the text
/// is not four integers of a non-empty rectangle. The size is kept between
/// `minimum` and the work area; a dialog that would start off the work area
/// (a screen since removed) is moved back onto it.
std::optional<Rect> PlaceDialog(std::string_view saved, Size minimum, const Rect& workArea);

/// `rect` made no larger than the work area and moved onto it.
Rect KeepWithin(const Rect& rect, const Rect& workArea);

/// A window of `size` centred over `over`, kept within the work area.
Rect CentreOver(Size size, const Rect& over, const Rect& workArea);

}  // namespace tellmar::ui
