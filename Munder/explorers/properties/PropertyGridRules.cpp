// The property grid's rules: value choices, row moves, splitter limits and editor geometry.
#include "explorers/PropertyGridRules.h"

#include <strings.h>

#include <algorithm>

#include "explorers/PropertyRow.h"

namespace tellmar::properties {

std::vector<std::string> ValueChoices(const std::string& values, const std::string& current, int* selected) {
  std::vector<std::string> choices;
  for (size_t start = 0, bar; (bar = values.find('|', start)) != std::string::npos; start = bar + 1) {
    choices.push_back(values.substr(start, bar - start));
  }
  // Case is ignored here but not in the search for the selection below. With "true|false|" and a
  // current value of "TRUE", nothing is added and the selection is -1; with "maybe", it is added
  // as entry 2 and selected.
  auto listed = [&](const std::string& text) {
    return std::any_of(choices.begin(), choices.end(),
                       [&](const std::string& c) { return strcasecmp(c.c_str(), text.c_str()) == 0; });
  };
  if (!current.empty() && !listed(current)) choices.push_back(current);
  choices.emplace_back();
  if (selected != nullptr) {
    auto it = std::find(choices.begin(), choices.end(), current);
    *selected = it != choices.end() ? static_cast<int>(it - choices.begin()) : -1;
  }
  return choices;
}

int MoveCurrentRow(int current, int count, bool up) {
  // An empty grid must leave here, since std::clamp is undefined when its upper bound, here -1, is
  // below the lower one.
  if (count <= 0) return 0;
  int next = up ? current - 1 : current + 1;
  return std::clamp(next, 0, count - 1);
}

int ScrollTopFor(int row, int top, int visible) {
  if (row < top) return row;
  // With top 5 and 5 visible rows, row 12 gives 12 - 5 + 1 = 8, so rows 8 to 12 show. A view
  // without height keeps its top.
  if (visible > 0 && row >= top + visible) return row - visible + 1;
  return top;
}

int ClampSplitter(int x, int width) {
  constexpr int kMargin = 10;
  // Below 20 pixels the two margins would cross and std::clamp would get reversed bounds, so the
  // splitter goes to the middle.
  if (width <= 2 * kMargin) return width / 2;
  return std::clamp(x, kMargin, width - kMargin);
}

// Fills every box whatever the kind; the kind only decides how much of the field's right end is
// left free for a button. With the splitter at 100 and the right edge at 200, the field starts at
// 103 and is 97 wide for kRowEdit, 57 for kRowColor and 81 for the rest.
EditorPlaces PlaceEditors(int kind, int left, int top, int right, int bottom, int splitter) {
  EditorPlaces places;
  const int buttonWidth = kind == kRowColor ? 40 : 16;
  const int reserve = kind == kRowEdit ? 0 : buttonWidth;
  places.field = {splitter + 3, top + 3, std::max(0, right - reserve - (splitter + 3)),
                  std::max(0, bottom - 2 - (top + 3))};
  places.combo = {splitter, top, std::max(0, right - splitter), bottom - top};
  // A button starts at the splitter when the value cell is narrower than it.
  const int browseLeft = std::max(splitter, right - 16);
  places.browse = {browseLeft, top, right - browseLeft, std::max(0, bottom - 3 - top)};
  const int colorLeft = std::max(splitter, right - 40);
  places.color = {colorLeft, top, right - colorLeft, bottom - top};
  (void)left;
  return places;
}

}  // namespace tellmar::properties
