// The colour popup's cells: the 216 palette boxes, the two text entries and keyboard moves between them.
#pragma once

#include "ui/ColorRef.h"

namespace tellmar::ui {

inline constexpr int kPaletteColors = 216;
inline constexpr int kPaletteColumns = 18;
inline constexpr int kPaletteRows = (kPaletteColors + kPaletteColumns - 1) / kPaletteColumns;

/// Cells of the popup: 0..215 are the boxes (row = cell / 18, column =
/// cell % 18); the two entries and "none" have these numbers.
inline constexpr int kDefaultCell = -3;  ///< the "Automatic" entry
inline constexpr int kCustomCell = -2;   ///< the "More Colors..." entry
inline constexpr int kNoCell = -1;

/// The colour of box `box`: the web-safe cube, red slowest, blue fastest.
COLORREF PaletteColor(int box);

/// Which of the two entries a popup shows.
struct PopupEntries {
  bool hasDefault = true;
  bool hasCustom = true;
};

/// The cell of the colour a popup opens with: the default entry for the
/// automatic value, else the first box of exactly that colour, else the
/// custom entry; -1 when the entry it would be is not shown.
int InitialCell(COLORREF color, PopupEntries entries);

/// The keys that move or end the popup.
enum class PopupKey { Down, Up, Right, Left };

/// The cell a key moves to from `cell`. From no cell the move starts at box
/// 0 (Down, Right) or at the last box (Up, Left).
int MoveCell(int cell, PopupKey key, PopupEntries entries);

}  // namespace tellmar::ui
