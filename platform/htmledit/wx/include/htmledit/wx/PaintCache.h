// The pixels an editing window last painted, kept to repaint from.
#pragma once

#include <wx/gdicmn.h>
#include <wx/region.h>

#include <functional>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace tellmar::htmledit {

/// What an editing window drew, kept for the areas the toolkit alone asks
/// again (a scroll bar's indicator fading in and out over the text at every
/// frame, the caret's blink over text the window does not draw again): those
/// are copied back rather than laid out and drawn anew, which walks every line
/// the area touches.
class PaintCache {
 public:
  PaintCache() = default;
  PaintCache(const PaintCache&) = delete;
  PaintCache& operator=(const PaintCache&) = delete;
  ~PaintCache();

  /// The window's pixels in `rect` (all of them with null) are about to change.
  void Forget(const wxRect* rect);

  /// Paints `region` of a window of `size` on `cr`: copied from the kept
  /// pixels when they hold all of it, else drawn by `draw` (on `cr`) and kept.
  /// Returns whether `draw` ran.
  bool Paint(cairo_t* cr, const wxSize& size, const wxRegion& region, const std::function<void()>& draw);

  /// Whether the kept pixels hold all of `rect`.
  bool Holds(const wxRect& rect) const;
  /// Copies the kept pixels of `region` over `cr`; they must hold it.
  void CopyTo(cairo_t* cr, const wxRegion& region) const;

 private:
  cairo_surface_t* pixels_ = nullptr;
  wxSize size_;
  wxRegion held_;
};

}  // namespace tellmar::htmledit
