// The navigation history: push on go, pop on prev.
#include "simcommon/HistoryStack.h"

// A last-in, first-out stack of visited places: Push adds an entry on top, and Pop moves the
// newest out, or returns E_FAIL with its outputs untouched when empty.
HRESULT CHistoryStack::Push(const std::string& url, int line, BYTE anchor, int focus) {
  entries_.push_back(Entry{url, line, anchor, focus});
  return S_OK;
}

HRESULT CHistoryStack::Pop(std::string& url, int& line, BYTE& anchor, int& focus) {
  if (entries_.empty()) return E_FAIL;
  Entry top = std::move(entries_.back());
  entries_.pop_back();
  url = std::move(top.url);
  line = top.line;
  anchor = top.anchor;
  focus = top.focus;
  return S_OK;
}
