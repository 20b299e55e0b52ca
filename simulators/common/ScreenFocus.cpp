// The screen's window of lines: placing it, moving the focus up and down, stepping through rows.
#include "simcommon/Screen.h"

#include <algorithm>

namespace {

bool Selectable(const CCardCanvas* card, int index) {
  const CCardElement* line = card ? card->Element(index) : nullptr;
  return line && line->selectable;
}

}  // namespace

HRESULT CScreen::ScrollTo(int index, BYTE anchor, int focus) {
  if (rules_.resetRow) row_ = 0;
  const int count = LineCount();
  if (index >= 0) {
    anchor_ = anchor;
    // Positions kept from an earlier state of the deck may lie past its end now.
    if (count > 0) index = std::min(index, count - 1);
    if (anchor_ == kAnchorTop) {
      firstVisible_ = index;
    } else {
      lastVisible_ = index;
    }
    if (focus >= 0) focus_ = focus;
  }
  focus_ = std::clamp(focus_, -1, std::max(count, 0));
  const int height = AreaHeight();

  if (anchor_ == kAnchorTop) {
    if (count > 0) firstVisible_ = std::clamp(firstVisible_, 0, count - 1);
    lastVisible_ = count - 1;
    int sum = 0;
    for (int i = std::max(firstVisible_, 0); i < count; ++i) {
      sum += LineHeight(i);
      if (sum == height || (sum > height && rules_.partlyShownLineCounts)) {
        lastVisible_ = i;
        break;
      }
      if (sum > height) {
        lastVisible_ = i - 1;
        break;
      }
    }
    return S_OK;
  }

  if (count > 0) lastVisible_ = std::clamp(lastVisible_, 0, count - 1);
  int sum = 0;
  for (int i = lastVisible_; i >= 0 && i < count; --i) {
    sum += LineHeight(i);
    if (sum == height || (sum > height && rules_.partlyShownLineCounts)) {
      firstVisible_ = i;
      return S_OK;
    }
    if (sum > height) {
      firstVisible_ = i + 1;
      return S_OK;
    }
  }
  if (rules_.partlyShownLineCounts) {
    // Not placed again: the card is not painted until a key moves the window.
    firstVisible_ = -1;
    return S_OK;
  }
  // The lines up to the first do not fill the area: show the card from its top.
  return ScrollTo(0, kAnchorTop, focus);
}

void CScreen::RestoreWindow(int line, BYTE anchor, int focus) {
  const int lines = LineCount();
  if (lines <= 0) return;
  const BYTE side = anchor == kAnchorBottom ? kAnchorBottom : kAnchorTop;
  const int kept = std::clamp(focus, -1, lines);
  focus_ = kept;
  (void)ScrollTo(std::clamp(line, 0, lines - 1), side, kept);
}

HRESULT CScreen::FocusPrevious() {
  if (!card_) return E_POINTER;
  // A flip of the anchor over lines that fill the area exactly moves on at once.
  for (int pass = 0; pass < 2; ++pass) {
    // Only lines in the window can take the focus.
    int i = std::min(focus_ - 1, lastVisible_);
    for (; i >= firstVisible_ && i >= 0; --i) {
      if (Selectable(card_, i)) {
        focus_ = i;
        row_ = 0;
        return S_OK;
      }
    }
    if (i == -1 && focus_ != -1) {
      focus_ = -1;
      if (rules_.resetRow) row_ = 0;
      return S_OK;
    }
    if (anchor_ == kAnchorTop) {
      if (firstVisible_ <= 0) return E_FAIL;
      row_ = 0;
      return ScrollWindowUp();
    }
    row_ = 0;
    anchor_ = kAnchorTop;
    if (!atEnd_) break;
  }
  return S_OK;
}

HRESULT CScreen::FocusNext() {
  if (!card_) return E_POINTER;
  const int count = LineCount();
  for (int pass = 0; pass < 2; ++pass) {
    int i = std::max(focus_ + 1, firstVisible_);
    for (; i <= lastVisible_ && i < count; ++i) {
      if (Selectable(card_, i)) {
        focus_ = i;
        row_ = 0;
        return S_OK;
      }
    }
    const int next = lastVisible_ + 1;
    if (next > count) return E_FAIL;
    if (next == count && focus_ != -1) {
      focus_ = count;
      if (rules_.resetRow) row_ = 0;
      return S_OK;
    }
    if (anchor_ == kAnchorBottom) {
      if (lastVisible_ >= count - 1) return E_FAIL;
      row_ = 0;
      return ScrollWindowDown();
    }
    row_ = 0;
    anchor_ = kAnchorBottom;
    if (!atEnd_) break;
  }
  return S_OK;
}

HRESULT CScreen::ScrollWindowUp() {
  --firstVisible_;
  FollowFocusTo(firstVisible_, firstVisible_ + 1);
  return ScrollTo(firstVisible_, kAnchorTop, focus_);
}

HRESULT CScreen::ScrollWindowDown() {
  ++lastVisible_;
  FollowFocusTo(lastVisible_, lastVisible_ - 1);
  return ScrollTo(lastVisible_, kAnchorBottom, focus_);
}

void CScreen::FollowFocusTo(int line, int from) {
  if (Selectable(card_, line) && focus_ == from) focus_ = line;
}

HRESULT CScreen::NextOption() {
  const CCardElement* line = FocusedLine();
  if (!line || !line->select) return E_FAIL;
  if (++row_ >= line->rowCount) row_ = 0;
  return S_OK;
}

HRESULT CScreen::PreviousOption() {
  const CCardElement* line = FocusedLine();
  if (!line || !line->select) return E_FAIL;
  if (--row_ < 0) row_ = std::max(line->rowCount - 1, 0);
  return S_OK;
}
