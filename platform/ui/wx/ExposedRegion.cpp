// The part of a window a paint event draws again, read from the paint context's clip.
#include "ui/wx/ExposedRegion.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include <cairo.h>
#endif

#include <cmath>

namespace tellmar::ui {

wxRegion ExposedRegion(wxWindow& window) {
#ifdef __WXGTK3__
  if (auto* cr = static_cast<cairo_t*>(window.GTKPaintContext())) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    const bool listed = list->status == CAIRO_STATUS_SUCCESS;
    wxRegion region;
    for (int i = 0; listed && i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      // Fractional clip edges round outward, so no partly covered pixel is lost: x 10.4 with width
      // 5.2 ends at 15.6 and gives left 10, width 6.
      const int left = static_cast<int>(std::floor(r.x));
      const int top = static_cast<int>(std::floor(r.y));
      region.Union(left, top, static_cast<int>(std::ceil(r.x + r.width)) - left,
                   static_cast<int>(std::ceil(r.y + r.height)) - top);
    }
    cairo_rectangle_list_destroy(list);
    // A clip that cairo cannot express as rectangles gives an error status, and the update region
    // below answers instead. An empty list that succeeded returns an empty region.
    if (listed) return region;
  }
#endif
  return window.GetUpdateRegion();
}

}  // namespace tellmar::ui
