// The caret an editing window blinks over the pixels it keeps.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <optional>
#include <utility>

typedef struct _cairo cairo_t;

class wxWindow;

namespace tellmar::htmledit {

class PaintCache;

/// Where a window's caret shows, drawn over the window's painted pixels (a
/// PaintCache holds them without it). A blink changes the caret's few pixels
/// straight on the window, out of the toolkit's frame cycle (a repaint
/// request costs a frame of the whole top-level window, an idle pass over
/// every window and, with no window manager, a round trip to the X server).
/// Where that cannot be done (not on X11, the window not shown, the strip
/// partly covered, its pixels not kept) the strip is repainted as usual.
class BlinkingCaret {
 public:
  /// Draws the caret on a context clipped to its strip, in the window's
  /// coordinates.
  using Draw = std::function<void(cairo_t*)>;

  explicit BlinkingCaret(Draw draw) : draw_(std::move(draw)) {}

  /// After a paint on `cr`: draws the caret at `strip` (none: hidden) and
  /// remembers that it shows there.
  void Painted(cairo_t* cr, const std::optional<wxRect>& strip);
  /// Shows the caret at `strip` now, or with none hides it: draws it, and
  /// puts back the kept pixels where it showed, on the window directly.
  void Show(wxWindow& window, const PaintCache& kept, const std::optional<wxRect>& strip);
  /// The window's pixels moved by (dx, dy), the caret's with them.
  void Scrolled(int dx, int dy);

  const std::optional<wxRect>& Shown() const { return shown_; }

 private:
  Draw draw_;
  std::optional<wxRect> shown_;
};

}  // namespace tellmar::htmledit
