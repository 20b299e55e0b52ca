// The part of a window a paint event draws again, as the rectangles themselves.
#pragma once

#include <wx/region.h>

class wxWindow;

namespace tellmar::ui {

/// Within a paint handler of `window`: the part to draw again. The toolkit's
/// update region is the box round all of it, so two windows drawn at once
/// far apart (a view and a simulator after a commit) would expose everything
/// between them; the paint context's clip holds the rectangles themselves.
/// Elsewhere, or where the clip is no list of rectangles, the update region.
wxRegion ExposedRegion(wxWindow& window);

}  // namespace tellmar::ui
