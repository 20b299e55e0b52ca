// Where the colour popup's entries and boxes lie, which cell a point hits, and where the popup opens on the screen.
#include "ui/ColorPopupLayout.h"

#include <algorithm>

namespace tellmar::ui {

ColorPopupLayout::ColorPopupLayout(int margin, Size defaultText, Size customText, PopupEntries entries)
    : margin_(std::max(margin, 0)), entries_(entries) {
  const int m = margin_;
  boxSize_ = 16;
  if (boxSize_ - 2 * m - 2 < 5) boxSize_ = 2 * m + 7;

  window_ = {kPaletteColumns * boxSize_ + 2 * m, kPaletteRows * boxSize_ + 2 * m};
  gridOrigin_ = {m, m};

  if (!entries_.hasDefault && !entries_.hasCustom) return;

  // Both entries are as tall as the taller text and as wide as the window;
  // a text wider than the grid widens the window first.
  const Size text{std::max(defaultText.cx, customText.cx), std::max(defaultText.cy, customText.cy)};
  const int entryHeight = text.cy + 5 * m + 2;
  window_.cx = std::max(window_.cx, text.cx + 2 * m);
  const int entryWidth = window_.cx - 2 * m;

  if (entries_.hasDefault) {
    defaultArea_ = Rect::FromSize(m, m, entryWidth, entryHeight);
    gridOrigin_.y = defaultArea_.bottom + m;
    window_.cy += entryHeight + 2 * m;
  }
  if (entries_.hasCustom) {
    // Where the window ended so far, then the entry and two margins.
    customArea_ = Rect::FromSize(m, window_.cy, entryWidth, entryHeight);
    window_.cy += entryHeight + 2 * m;
  }
}

Rect ColorPopupLayout::CellRect(int cell) const {
  if (cell == kDefaultCell) return defaultArea_;
  if (cell == kCustomCell) return customArea_;
  if (cell < 0 || cell >= kPaletteColors) return {};
  return Rect::FromSize(gridOrigin_.x + (cell % kPaletteColumns) * boxSize_,
                        gridOrigin_.y + (cell / kPaletteColumns) * boxSize_, boxSize_, boxSize_);
}

int ColorPopupLayout::HitTest(Point p) const {
  if (entries_.hasCustom && customArea_.Contains(p)) return kCustomCell;
  if (entries_.hasDefault && defaultArea_.Contains(p)) return kDefaultCell;
  const int dx = p.x - gridOrigin_.x;
  const int dy = p.y - gridOrigin_.y;
  if (dx < 0 || dy < 0) return kNoCell;
  const int column = dx / boxSize_;
  const int row = dy / boxSize_;
  if (column >= kPaletteColumns || row >= kPaletteRows) return kNoCell;
  const int cell = row * kPaletteColumns + column;
  return cell < kPaletteColors ? cell : kNoCell;
}

Rect PlacePopup(const Rect& button, Size size, const Rect& screen) {
  Rect r = Rect::FromSize(button.left, button.bottom, size.cx, size.cy);
  if (r.right > screen.right) r.Offset(screen.right - r.right, 0);
  if (r.left < screen.left) r.Offset(screen.left - r.left, 0);
  if (r.bottom > screen.bottom) r.Offset(0, button.top - size.cy - r.top);
  return r;
}

}  // namespace tellmar::ui
