// The seam to the layout: hit testing, lines and element boxes, which the editor asks when it has a layout.
#pragma once

#include "htmledit/Node.h"

namespace tellmar::htmledit {

/// A rectangle in client coordinates (pixels).
struct ClientRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

/// Answers that need laid-out lines. Without one the editor moves by blocks
/// (Home/End to the block's ends, Up/Down to the neighbouring block) and
/// mouse input can only select the element it names.
class ILayoutView {
 public:
  /// The stream position nearest to a point; -1 when there is none.
  virtual long PositionAtPoint(int clientX, int clientY) = 0;
  /// The element under a point, or null.
  virtual ElementPtr ElementAtPoint(int clientX, int clientY) = 0;
  /// The position `lines` lines below (above when negative) `cp`, at the
  /// caret's horizontal place; -1 when there is no such line.
  virtual long MoveByLines(long cp, int lines) = 0;
  /// The lines one page scroll moves.
  virtual int LinesPerPage() = 0;
  /// The start (or end) of the line that holds `cp`.
  virtual long LineBoundary(long cp, bool end) = 0;
  /// An element's client box (clientLeft/Top/Width/Height).
  virtual ClientRect ElementClientRect(const Element& element) = 0;

 protected:
  ~ILayoutView() = default;
};

}  // namespace tellmar::htmledit
