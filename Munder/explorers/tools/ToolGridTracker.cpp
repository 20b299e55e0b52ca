// The tool grid's mouse: the hot tool, a press on it, and whether that ends in a click or a drag.
#include "explorers/ToolGridTracker.h"

#include "explorers/ToolGridLayout.h"

ToolGridAction CToolGridTracker::OnMove(int index, tellmar::ui::Point point) {
  hot_ = index;
  if (pressed_ >= 0 && IsDragStart(pressPoint_, point, dragWidth_, dragHeight_)) {
    const int dragged = pressed_;
    pressed_ = -1;
    return {ToolGridAction::BeginDrag, dragged};
  }
  return {};
}

void CToolGridTracker::OnDown(int index, tellmar::ui::Point point) {
  hot_ = index;
  pressed_ = index;
  pressPoint_ = point;
}

ToolGridAction CToolGridTracker::OnUp(int index) {
  const int pressed = pressed_;
  pressed_ = -1;
  hot_ = index;
  if (pressed >= 0 && pressed == index) return {ToolGridAction::Click, index};
  return {};
}

void CToolGridTracker::OnLeave() { hot_ = -1; }

void CToolGridTracker::Cancel() {
  hot_ = -1;
  pressed_ = -1;
}
