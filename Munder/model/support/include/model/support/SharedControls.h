// The rules of the shared controls that hold no window: colour texts and list sorting.
#pragma once

#include <string>

#include "base/WinTypes.h"

/// A colour as 0x00BBGGRR.
using COLORREF = DWORD;
/// The colour button's value for its "Automatic" entry.
inline constexpr COLORREF kAutomaticColor = 0xFF000000;

/// The colour as "#RRGGBB" with capital hexadecimal digits.
std::string FormatColorString(COLORREF color);
/// Exactly seven characters, "#" and six hexadecimal digits, give that colour;
/// any other text gives black (0).
COLORREF ParseColorString(const std::string& text);

/// The sort state of a sortable report list: no column before the first
/// sort; a click on the sorted column turns the direction, a click on another
/// column sorts it ascending.
class CSortState {
 public:
  void Sort(int column, bool ascending) {
    column_ = column;
    ascending_ = ascending;
  }
  void OnHeaderClick(int column) { Sort(column, column == column_ ? !ascending_ : true); }
  int GetSortColumn() const { return column_; }
  bool IsSortAscending() const { return ascending_; }

 private:
  int column_ = -1;
  bool ascending_ = true;
};
