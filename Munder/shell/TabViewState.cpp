// The document tab bar's bookkeeping: one tab per page window, its title, whether its window is shown, the selected tab.
#include "shell/TabViewState.h"

#include <algorithm>

// Keeps one entry per page window, looked up by window, plus the index of the selected tab, which
// removals keep in step with the vector. IdleUpdate refreshes the titles and the selection, and
// returns true when the active window or the last visible page has gone since the previous call.
// TabToolTip stands apart and only shortens a title.
int CTabViewState::AddTab(Window window) {
  tabs_.push_back({window, std::string(), true});
  return GetCount() - 1;
}

bool CTabViewState::RemoveTab(Window window) {
  const int index = FindTab(window);
  if (index < 0) return false;
  tabs_.erase(tabs_.begin() + index);
  // With tab 3 selected, removing tab 1 makes it 2; removing tab 3 itself leaves none selected.
  if (selected_ == index) {
    selected_ = -1;
  } else if (selected_ > index) {
    --selected_;
  }
  return true;
}

int CTabViewState::FindTab(Window window) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (tabs_[static_cast<size_t>(i)].window == window) return i;
  }
  return -1;
}

void CTabViewState::SetVisibleFlag(Window window, bool visible) {
  const int index = FindTab(window);
  if (index >= 0) tabs_[static_cast<size_t>(index)].visible = visible;
}

int CTabViewState::CountVisible() const {
  return static_cast<int>(std::count_if(tabs_.begin(), tabs_.end(), [](const Tab& tab) { return tab.visible; }));
}

bool CTabViewState::IdleUpdate(Window active, const std::function<std::string(Window)>& titleOf) {
  if (active == nullptr) {
    controlShown_ = false;
    if (!hadActiveWindow_) return false;
    hadActiveWindow_ = false;
    pagesWereVisible_ = false;
    return true;
  }
  hadActiveWindow_ = true;
  controlShown_ = true;
  for (Tab& tab : tabs_) {
    if (titleOf) tab.title = titleOf(tab.window);
  }
  SelectTab(active);
  if (CountVisible() != 0) {
    pagesWereVisible_ = true;
    return false;
  }
  // True comes once per disappearance: the next idle call finds the flag already cleared.
  if (!pagesWereVisible_) return false;
  pagesWereVisible_ = false;
  return true;
}

std::string TabToolTip(const std::string& documentTitle) {
  constexpr size_t kLimit = 79;
  std::string text = documentTitle.empty() ? std::string("A new unsaved file") : documentTitle;
  if (text.size() <= kLimit) return text;
  // The size exceeds 79 here, so text[79] exists; a two-byte character at 78 and 79 moves the cut
  // to 78.
  size_t cut = kLimit;
  // Back to the start of a character: never half a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}
