// The navigation history of a simulator: where each go left from, so prev can come back.
#pragma once

#include <string>
#include <vector>

#include "base/HResult.h"
#include "base/WinTypes.h"

/// One entry per go taken while a deck was shown: the URL it was shown
/// under, the line the screen's window was anchored at, which end that was
/// (1 the first visible line, 0 the last) and the focused line (-1 none).
/// The stack has no limit.
class CHistoryStack {
 public:
  struct Entry {
    std::string url;
    int line = -1;
    BYTE anchor = 1;
    int focus = -1;
  };

  HRESULT Push(const std::string& url, int line, BYTE anchor, int focus);
  /// Removes the top entry and hands it out; E_FAIL when there is none.
  HRESULT Pop(std::string& url, int& line, BYTE& anchor, int& focus);
  int GetSize() const { return static_cast<int>(entries_.size()); }
  /// Entry `index` from the bottom, for tests and traces.
  const Entry& At(int index) const { return entries_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<Entry> entries_;
};
