// The window-free rules of the sorted report list: sort state, owned item data and proportional column widths.
#include "ui/ListRules.h"

namespace tellmar::ui {

std::vector<int> MeasureColumnProportions(const std::vector<int>& widths, int clientWidth) {
  const double whole = clientWidth == 0 ? 1.0 : static_cast<double>(clientWidth);
  std::vector<int> proportions;
  proportions.reserve(widths.size());
  for (int width : widths) proportions.push_back(static_cast<int>(width / whole * 10000.0));
  return proportions;
}

std::vector<int> ProportionalColumnWidths(const std::vector<int>& proportions, int clientWidth) {
  std::vector<int> widths;
  widths.reserve(proportions.size());
  for (int p : proportions) {
    widths.push_back(p > 0 ? static_cast<int>(static_cast<long long>(p) * clientWidth / 10000) : 0);
  }
  return widths;
}

}  // namespace tellmar::ui
