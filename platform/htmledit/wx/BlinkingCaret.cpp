// The caret an editing window blinks over the pixels it keeps.
#include "htmledit/wx/BlinkingCaret.h"

#include <cairo.h>
#include <dlfcn.h>
#include <wx/window.h>

#include "htmledit/wx/PaintCache.h"

namespace tellmar::htmledit {

namespace {

#ifdef __WXGTK3__
// GDK's calls for drawing on a window between frames, looked up in the
// library the toolkit loaded (its headers are not needed for so few).
struct GdkDrawing {
  void* (*windowDisplay)(void*) = nullptr;
  unsigned long (*x11DisplayType)() = nullptr;
  int (*isA)(void*, unsigned long) = nullptr;
  int (*viewable)(void*) = nullptr;
  cairo_region_t* (*visibleRegion)(void*) = nullptr;
  cairo_t* (*create)(void*) = nullptr;
  void (*flush)(void*) = nullptr;

  GdkDrawing() {
    const auto find = [](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(RTLD_DEFAULT, name));
      return call != nullptr;
    };
    const bool all = find(windowDisplay, "gdk_window_get_display") &&
                     find(x11DisplayType, "gdk_x11_display_get_type") && find(isA, "g_type_check_instance_is_a") &&
                     find(viewable, "gdk_window_is_viewable") && find(visibleRegion, "gdk_window_get_visible_region") &&
                     find(create, "gdk_cairo_create") && find(flush, "gdk_display_flush");
    if (!all) create = nullptr;
  }
};

const GdkDrawing& Gdk() {
  static const GdkDrawing calls;
  return calls;
}
#endif

// A context drawing on `window` now, outside any paint, where it reaches all
// of `rects`: on X11, the window shown and nothing over them. Null elsewhere.
cairo_t* DrawingNow([[maybe_unused]] wxWindow& window, [[maybe_unused]] std::initializer_list<const wxRect*> rects) {
#ifdef __WXGTK3__
  const GdkDrawing& gdk = Gdk();
  void* gdkWindow = window.GTKGetDrawingWindow();
  if (gdk.create == nullptr || gdkWindow == nullptr || !gdk.viewable(gdkWindow)) return nullptr;
  if (!gdk.isA(gdk.windowDisplay(gdkWindow), gdk.x11DisplayType())) return nullptr;
  cairo_region_t* visible = gdk.visibleRegion(gdkWindow);
  bool reached = visible != nullptr;
  for (const wxRect* rect : rects) {
    if (!reached || rect == nullptr) continue;
    const cairo_rectangle_int_t r{rect->x, rect->y, rect->width, rect->height};
    reached = cairo_region_contains_rectangle(visible, &r) == CAIRO_REGION_OVERLAP_IN;
  }
  if (visible != nullptr) cairo_region_destroy(visible);
  return reached ? gdk.create(gdkWindow) : nullptr;
#else
  return nullptr;
#endif
}

// Sends what was drawn on the window to the display now.
void FlushDrawing([[maybe_unused]] wxWindow& window) {
#ifdef __WXGTK3__
  Gdk().flush(Gdk().windowDisplay(window.GTKGetDrawingWindow()));
#endif
}

void DrawCaretIn(cairo_t* cr, const wxRect& strip, const BlinkingCaret::Draw& draw) {
  cairo_save(cr);
  cairo_rectangle(cr, strip.x, strip.y, strip.width, strip.height);
  cairo_clip(cr);
  draw(cr);
  cairo_restore(cr);
}

}  // namespace

void BlinkingCaret::Painted(cairo_t* cr, const std::optional<wxRect>& strip) {
  shown_ = strip;
  if (strip) DrawCaretIn(cr, *strip, draw_);
}

void BlinkingCaret::Show(wxWindow& window, const PaintCache& kept, const std::optional<wxRect>& strip) {
  if (strip == shown_) return;
  const wxRect* old = shown_ ? &*shown_ : nullptr;
  const wxRect* now = strip ? &*strip : nullptr;
  cairo_t* cr = old && !kept.Holds(*old) ? nullptr : DrawingNow(window, {old, now});
  if (cr == nullptr) {
    // The next paint draws the caret where it then is.
    for (const wxRect* rect : {old, now}) {
      if (rect) window.wxWindow::Refresh(false, rect);
    }
    return;
  }
  if (old) kept.CopyTo(cr, wxRegion(*old));
  if (now) DrawCaretIn(cr, *now, draw_);
  cairo_destroy(cr);
  FlushDrawing(window);
  shown_ = strip;
}

void BlinkingCaret::Scrolled(int dx, int dy) {
  if (shown_) shown_->Offset(dx, dy);
}

}  // namespace tellmar::htmledit
