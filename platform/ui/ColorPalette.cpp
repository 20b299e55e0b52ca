// The colour popup's cells: the 216 palette boxes, the two text entries and keyboard moves between them.
#include "ui/ColorPalette.h"

namespace tellmar::ui {

namespace {

constexpr unsigned kLevels[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
constexpr int kLastBox = kPaletteColors - 1;

bool IsBox(int cell) { return cell >= 0 && cell < kPaletteColors; }

// Where a move lands when it leaves the grid downwards or past its end.
int AfterLastBox(PopupEntries entries) {
  if (entries.hasCustom) return kCustomCell;
  if (entries.hasDefault) return kDefaultCell;
  return 0;
}

// Where a move lands when it leaves the grid upwards or before its start.
int BeforeFirstBox(PopupEntries entries) {
  if (entries.hasDefault) return kDefaultCell;
  if (entries.hasCustom) return kCustomCell;
  return kLastBox;
}

int MoveFromBox(int box, PopupKey key, PopupEntries entries) {
  const int row = box / kPaletteColumns;
  const int column = box % kPaletteColumns;
  switch (key) {
    case PopupKey::Down: {
      const int next = box + kPaletteColumns;
      return IsBox(next) ? next : AfterLastBox(entries);
    }
    case PopupKey::Up: return row > 0 ? box - kPaletteColumns : BeforeFirstBox(entries);
    case PopupKey::Right:
      // The last column wraps to the first box of the next row.
      return IsBox(box + 1) ? box + 1 : AfterLastBox(entries);
    case PopupKey::Left:
      if (column > 0 || row > 0) return box - 1;
      return BeforeFirstBox(entries);
  }
  return box;
}

}  // namespace

COLORREF PaletteColor(int box) {
  if (!IsBox(box)) return 0;
  return MakeColor(kLevels[box / 36], kLevels[(box / 6) % 6], kLevels[box % 6]);
}

int InitialCell(COLORREF color, PopupEntries entries) {
  if (color == kAutomaticColor && entries.hasDefault) return kDefaultCell;
  for (int box = 0; box < kPaletteColors; ++box) {
    if (PaletteColor(box) == color) return box;
  }
  return entries.hasCustom ? kCustomCell : kNoCell;
}

int MoveCell(int cell, PopupKey key, PopupEntries entries) {
  if (IsBox(cell)) return MoveFromBox(cell, key, entries);
  const bool forward = key == PopupKey::Down || key == PopupKey::Right;
  switch (cell) {
    case kDefaultCell:
      if (forward) return 0;
      return entries.hasCustom ? kCustomCell : kLastBox;
    case kCustomCell:
      if (forward) return entries.hasDefault ? kDefaultCell : 0;
      return kLastBox;
    default: return forward ? 0 : kLastBox;
  }
}

}  // namespace tellmar::ui
