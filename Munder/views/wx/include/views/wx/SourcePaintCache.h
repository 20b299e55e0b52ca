// The pixels the source editor last painted, kept to repaint from.
#pragma once

#include <wx/gdicmn.h>
#include <wx/region.h>

#include <functional>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

/// What the editor control drew, kept for the areas the toolkit alone asks
/// again (a scroll bar's indicator fading in and out over the text, the
/// caret's blink): those are copied back rather than laid out and drawn anew,
/// which the editor does for every line the area touches, from end to end.
class CSourcePaintCache {
 public:
  CSourcePaintCache() = default;
  CSourcePaintCache(const CSourcePaintCache&) = delete;
  CSourcePaintCache& operator=(const CSourcePaintCache&) = delete;
  ~CSourcePaintCache();

  /// The editor's pixels in `rect` (all of them with null) are about to change.
  void Forget(const wxRect* rect);

  /// Paints `region` of a window of `size` on `cr`: copied from the kept
  /// pixels when they hold all of it, else drawn by `draw` (on `cr`) and kept.
  /// Returns whether `draw` ran.
  bool Paint(cairo_t* cr, const wxSize& size, const wxRegion& region, const std::function<void()>& draw);

 private:
  cairo_surface_t* pixels_ = nullptr;
  wxSize size_;
  wxRegion held_;
};
