// Where the colour popup's entries and boxes lie, which cell a point hits, and where the popup opens on the screen.
#pragma once

#include "ui/ColorPalette.h"
#include "ui/Geometry.h"

namespace tellmar::ui {

/// The popup's client geometry, measured from the system edge width and the
/// sizes of the two entry texts (an empty text has no entry).
class ColorPopupLayout {
 public:
  ColorPopupLayout(int margin, Size defaultText, Size customText, PopupEntries entries);

  int Margin() const { return margin_; }
  int BoxSize() const { return boxSize_; }
  PopupEntries Entries() const { return entries_; }
  /// The client size the window takes.
  Size WindowSize() const { return window_; }
  /// The default and custom entry areas (empty when the entry is not shown).
  Rect DefaultArea() const { return defaultArea_; }
  Rect CustomArea() const { return customArea_; }
  /// The square of a box, or of an entry for its cell number.
  Rect CellRect(int cell) const;
  /// The cell under a client point: an entry, a box, or -1.
  int HitTest(Point p) const;

 private:
  int margin_;
  int boxSize_;
  PopupEntries entries_;
  Size window_;
  Point gridOrigin_;
  Rect defaultArea_;
  Rect customArea_;
};

/// The screen rectangle of a popup of `size` that opens below `button`
/// (its top-left corner at the button's bottom-left), kept on `screen`:
/// shifted left when it passes the right edge, right when it starts left
/// of the screen, and above the button when it passes the bottom.
Rect PlacePopup(const Rect& button, Size size, const Rect& screen);

}  // namespace tellmar::ui
