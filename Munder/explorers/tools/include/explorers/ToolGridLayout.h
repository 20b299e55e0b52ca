// Where the Tools Explorer puts its group box, its tool grid and each tool in the grid.
#pragma once

#include <string>

#include "ui/Geometry.h"

/// The icon grid of the Tools Explorer: tools in rows of equal cells of
/// kToolCellSize, left to right and then down, as many to a row as the width
/// holds (at least one). A cell holds the icon's area at its top and the label
/// below it. Coordinates are those of the grid's whole content (not scrolled).
class CToolGridLayout {
 public:
  static constexpr int kToolCellSize = 55;
  static constexpr int kIconSize = 24;
  /// The icon's area: the cell's width, this tall; the icon sits centred in it.
  static constexpr int kIconAreaHeight = 32;

  CToolGridLayout(int width, int count);

  int Columns() const { return columns_; }
  int Count() const { return count_; }
  /// The height of the whole content (every row).
  int ContentHeight() const;
  /// The cell of tool `index`.
  tellmar::ui::Rect Cell(int index) const;
  /// The icon's area of tool `index` (the top of its cell).
  tellmar::ui::Rect IconArea(int index) const;
  /// Where the 24 x 24 icon of tool `index` is drawn.
  tellmar::ui::Point IconOrigin(int index) const;
  /// The raised or sunken frame of a hot tool: its icon area narrowed by 7
  /// pixels left and right and 1 pixel top and bottom.
  tellmar::ui::Rect HotFrame(int index) const;
  /// The label's area of tool `index` (the cell below the icon's area).
  tellmar::ui::Rect LabelArea(int index) const;
  /// The tool under `point`, or -1 beside the tools (also in the empty cells
  /// of the last row).
  int HitTest(tellmar::ui::Point point) const;

 private:
  int columns_;
  int count_;
};

/// Where the bar's two children go in a bar of `cx` x `cy`: the group box at
/// the top over the whole width (its list drops down in a window of its own);
/// the grid 5 pixels in from the sides and the bottom, below the box.
struct ToolsBarPlacement {
  tellmar::ui::Rect groupBox;
  tellmar::ui::Rect grid;
};
/// `boxHeight` is the group box's own height, `frameHeight` the system's
/// fixed-frame height.
ToolsBarPlacement PlaceToolsBarChildren(int cx, int cy, int boxHeight, int frameHeight);

/// True once the pointer, pressed at `pressed`, has left the drag start
/// rectangle (`dragWidth` x `dragHeight`, centred on `pressed`) at `now`.
bool IsDragStart(tellmar::ui::Point pressed, tellmar::ui::Point now, int dragWidth, int dragHeight);

/// The tooltip of a tool: its info tip cut to its first 79 characters (never
/// inside a UTF-8 sequence).
std::string ToolTipText(const std::string& infoTip);
