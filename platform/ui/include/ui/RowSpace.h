// How the bars of one dock row share its length when the row grows or shrinks.
#pragma once

#include <cstddef>
#include <vector>

namespace tellmar::ui {

/// One bar of a dock row, in row order. Lengths run along the row (widths
/// at the top and bottom, heights at the sides); the thickness is across it.
struct RowBar {
  bool sizing = true;  ///< a sizing bar; other bars keep their length
  int length = 0;
  int thickness = 0;
  int minLength = 0;      ///< lower bound of a sizing bar's length
  int minThickness = 0;   ///< lower bound of a sizing bar's thickness
  bool keepSize = false;  ///< just shown: left alone by the next sharing
};

/// What the sharing decided about the row.
struct RowSpaceResult {
  /// Where the row breaks: the index of the first bar that moves to a row of
  /// its own (with those after it), or the row's size when it does not break.
  std::size_t breakBefore = 0;
};

/// Shares `total` pixels among the bars of `row` (the index `self` is the bar
/// whose layout asks). Bars whose minima do not fit break the row before the
/// first of them; when the asking bar itself does not fit it is set to its
/// minimum and the row stays. Otherwise the difference between the room the
/// other bars leave and the sizing bars' lengths goes, one pixel at a time in
/// row order, to the sizing bars that are neither at their minimum (when
/// shrinking) nor keeping their size; a bar alone in its row takes it whole.
/// All sizing bars get the row's largest thickness, and every keep-size flag
/// is cleared once the difference is dealt out or nobody could take more.
RowSpaceResult NegotiateSpace(std::vector<RowBar>& row, std::size_t self, int total);

}  // namespace tellmar::ui
