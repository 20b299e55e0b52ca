// The tool grid's mouse: the hot tool, a press on it, and whether that ends in a click or a drag.
#pragma once

#include "ui/Geometry.h"

/// What a mouse event on the tool grid asks for.
struct ToolGridAction {
  enum Kind { None, Click, BeginDrag };
  Kind kind = None;
  int index = -1;  ///< the tool clicked or dragged
  friend bool operator==(const ToolGridAction&, const ToolGridAction&) = default;
};

/// Follows the mouse over the grid. The hot tool is the one under the
/// pointer (-1 for none); a left press on a tool, released over the same
/// tool, is a click on it; a press that moves out of the drag start
/// rectangle before its release starts a drag of the pressed tool instead.
/// Tools are never selected.
class CToolGridTracker {
 public:
  /// The drag start rectangle's size, centred on the press.
  CToolGridTracker(int dragWidth, int dragHeight) : dragWidth_(dragWidth), dragHeight_(dragHeight) {}

  /// The pointer moved to `point`, over tool `index` (-1 for none).
  ToolGridAction OnMove(int index, tellmar::ui::Point point);
  /// The left button went down at `point`, over tool `index`.
  void OnDown(int index, tellmar::ui::Point point);
  /// The left button came up over tool `index`.
  ToolGridAction OnUp(int index);
  /// The pointer left the grid: no tool is hot.
  void OnLeave();
  /// The grid lost the mouse, or its tools changed: nothing hot or pressed.
  void Cancel();

  int Hot() const { return hot_; }
  /// True while the hot tool is pressed (its frame is drawn sunken).
  bool IsPressed() const { return pressed_ >= 0 && pressed_ == hot_; }

 private:
  int dragWidth_;
  int dragHeight_;
  int hot_ = -1;
  int pressed_ = -1;
  tellmar::ui::Point pressPoint_;
};
