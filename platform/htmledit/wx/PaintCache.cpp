// The pixels an editing window last painted, kept to repaint from.
#include "htmledit/wx/PaintCache.h"

#include <cairo.h>

namespace tellmar::htmledit {

namespace {

// The rectangles form one path, so the clip is their union; it stays on the context until the
// caller restores it.
void ClipTo(cairo_t* cr, const wxRegion& region) {
  for (wxRegionIterator it(region); it; ++it) cairo_rectangle(cr, it.GetX(), it.GetY(), it.GetW(), it.GetH());
  cairo_clip(cr);
}

// Copies `source` over `cr` within `region`, replacing what was there.
void CopyOver(cairo_t* cr, const wxRegion& region, cairo_pattern_t* source) {
  cairo_save(cr);
  ClipTo(cr, region);
  cairo_set_source(cr, source);
  // SOURCE overwrites the pixels instead of blending with them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

PaintCache::~PaintCache() {
  if (pixels_) cairo_surface_destroy(pixels_);
}

void PaintCache::Forget(const wxRect* rect) {
  if (rect) {
    held_.Subtract(*rect);
  } else {
    held_.Clear();
  }
}

bool PaintCache::Paint(cairo_t* cr, const wxSize& size, const wxRegion& region, const std::function<void()>& draw) {
  // A new size drops the kept surface and the record of what it held, so the region is drawn
  // afresh below.
  if (size != size_) {
    if (pixels_) cairo_surface_destroy(pixels_);
    pixels_ = nullptr;
    size_ = size;
    held_.Clear();
  }
  wxRegion missing(region);
  // One missing part has the whole region redrawn: with 100x100 held, a request for 100x120 lacks
  // 20 rows, yet all 120 are drawn.
  missing.Subtract(held_);
  if (pixels_ && missing.IsEmpty()) {
    CopyTo(cr, region);
    return false;
  }
  // The group catches what is drawn on `cr`, so a single run of `draw` supplies both the window
  // and the kept surface.
  cairo_push_group_with_content(cr, CAIRO_CONTENT_COLOR);
  draw();
  cairo_pattern_t* drawn = cairo_pop_group(cr);
  CopyOver(cr, region, drawn);
  if (!pixels_ && size.x > 0 && size.y > 0) {
    pixels_ = cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR, size.x, size.y);
  }
  if (pixels_) {
    cairo_t* keep = cairo_create(pixels_);
    CopyOver(keep, region, drawn);
    cairo_destroy(keep);
    held_.Union(region);
  }
  cairo_pattern_destroy(drawn);
  return true;
}

// A partly held rectangle (wxPartRegion) counts as not held.
bool PaintCache::Holds(const wxRect& rect) const { return pixels_ && held_.Contains(rect) == wxInRegion; }

// Needs `pixels_` to be set, which Paint checks before calling.
void PaintCache::CopyTo(cairo_t* cr, const wxRegion& region) const {
  cairo_pattern_t* kept = cairo_pattern_create_for_surface(pixels_);
  CopyOver(cr, region, kept);
  cairo_pattern_destroy(kept);
}

}  // namespace tellmar::htmledit
