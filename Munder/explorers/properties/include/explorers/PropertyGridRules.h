// The property grid's rules without a window: list choices, moving the current row, the splitter and editor places.
#pragma once

#include <string>
#include <vector>

namespace tellmar::properties {

/// The entries of a value list: each text before a '|' of `values` (text
/// after the last '|' is no choice), then `current` when it is not empty
/// and not listed yet (compared without case), then an empty choice.
/// `selected` gets the index of the entry equal to `current`, or -1.
std::vector<std::string> ValueChoices(const std::string& values, const std::string& current, int* selected);

/// The current row after Up (`up`) or Down among `count` rows; never past
/// the first or the last.
int MoveCurrentRow(int current, int count, bool up);

/// The first visible row that shows `row` in a view of `visible` rows that
/// began at `top`: a row above the view becomes the top one, a row below it
/// the bottom one.
int ScrollTopFor(int row, int top, int visible);

/// The column splitter at `x` in a grid `width` wide: kept 10 pixels from
/// either side.
int ClampSplitter(int x, int width);

/// Where a row's editors go, within the row's rectangle [left, right) x
/// [top, bottom) and the column splitter.
struct EditorPlaces {
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Box field;   ///< text or link field
  Box combo;   ///< value list (its closed part)
  Box browse;  ///< "..." button
  Box color;   ///< colour button
};
EditorPlaces PlaceEditors(int kind, int left, int top, int right, int bottom, int splitter);

/// The drop-down list's first shown entry: the selection stands fourth.
inline int PathBoxTopIndex(int selection) { return selection > 3 ? selection - 3 : 0; }

}  // namespace tellmar::properties
