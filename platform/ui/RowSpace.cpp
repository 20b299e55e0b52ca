// How the bars of one dock row share its length when the row grows or shrinks.
#include "ui/RowSpace.h"

#include <algorithm>

namespace tellmar::ui {

namespace {

void ClearKeepSize(std::vector<RowBar>& row, std::size_t end) {
  for (std::size_t i = 0; i < end; ++i) row[i].keepSize = false;
}

// One pass of the one-pixel-at-a-time sharing; true when any bar moved.
bool DealOnePass(std::vector<RowBar>& row, std::size_t end, int& difference) {
  bool changed = false;
  for (std::size_t i = 0; i < end && difference != 0; ++i) {
    RowBar& bar = row[i];
    if (!bar.sizing || bar.keepSize) continue;
    if (difference < 0 && bar.length <= bar.minLength) continue;
    const int step = difference > 0 ? 1 : -1;
    bar.length += step;
    difference -= step;
    changed = true;
  }
  return changed;
}

}  // namespace

RowSpaceResult NegotiateSpace(std::vector<RowBar>& row, std::size_t self, int total) {
  RowSpaceResult result;
  std::size_t end = row.size();
  result.breakBefore = end;

  // The bars that fit by their minima stay in the row.
  int running = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    running += row[i].sizing ? row[i].minLength : row[i].length;
    if (running <= total) continue;
    if (i < self) {
      result.breakBefore = i + 1;
      return result;
    }
    if (i == self) {
      row[self].length = row[self].minLength;
      return result;
    }
    result.breakBefore = end = i;
    break;
  }

  int actual = 0;
  int available = total;
  int thickness = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (row[i].sizing) {
      actual += row[i].length;
      thickness = std::max(thickness, row[i].thickness);
    } else {
      available -= row[i].length;
    }
  }
  int difference = available - actual;

  if (end == 1) {
    if (difference != 0 && row[0].sizing) {
      row[0].keepSize = false;
      row[0].length += difference;
    }
    return result;
  }

  for (std::size_t i = 0; i < end; ++i) {
    if (row[i].sizing) row[i].thickness = std::max(thickness, row[i].minThickness);
  }
  // Each pass either moves a pixel or clears the keep-size flags, so two
  // passes in a row that move nothing mean nobody can take the rest.
  bool stuck = false;
  while (difference != 0) {
    const bool changed = DealOnePass(row, end, difference);
    if (!changed || difference == 0) ClearKeepSize(row, end);
    if (changed) {
      stuck = false;
    } else if (stuck) {
      break;
    } else {
      stuck = true;
    }
  }
  ClearKeepSize(row, end);
  return result;
}

}  // namespace tellmar::ui
