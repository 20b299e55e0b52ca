// Painting the second simulator's screen: lines one by one, labels in the status bar, the plain scroll band.
#include "olduin/NokiaScreen.h"

#include "simcommon/SavedTextState.h"

using tellmar::sim::SavedTextState;

// Draws the card's lines, the status bar with its two labels, and the scroll band. PaintCardLines
// works out scrollState_ from the window and its anchor, and PaintScrollBar only picks the
// matching band, so the lines have to be painted first for the band to be current. PaintStatusBar
// has SetLabels choose the labels from the focus just before it draws them.
void CNokiaScreen::PaintCardLines() {
  const int count = LineCount();
  // An empty screen shows the band of nothing to scroll, not the last card's.
  if (!card_) scrollState_ = kNoScrolling;
  if (!card_ || firstVisible_ < 0 || firstVisible_ >= count || lastVisible_ < 0 || lastVisible_ >= count) return;
  atEnd_ = false;
  const CCardElement& last = *card_->Element(lastVisible_);
  const int height = AreaHeight();

  // composedTop counts from the top of the card, so this asks whether the card down to the last
  // visible line is shorter than the area. In an area of 40, a line from 30 to 39 passes, but one
  // ending exactly at 40 does not.
  if (last.composedTop + last.height < height) {
    scrollState_ = kNoScrolling;
  } else if (anchor_ == kAnchorTop) {
    scrollState_ = firstVisible_ == 0 ? kScrollAtTop : kScrollInMiddle;
  } else {
    scrollState_ = lastVisible_ == count - 1 ? kScrollAtBottom : kScrollInMiddle;
  }

  // A line cut at either end of the browser area never paints over the bars beside it.
  surface_->SelectClipRect(display_.browserArea.Bounds());
  // Drawing upwards from the bottom edge needs enough lines to reach the top; a shorter card is
  // drawn from the top instead.
  if (anchor_ == kAnchorBottom && last.layoutTop + last.height >= height) {
    int y = height;
    for (int i = lastVisible_; i >= 0 && y > 0; --i) {
      y -= LineHeight(i);
      DrawLine(y, i, i == focus_);
      // Set only when a line meets the edge exactly: in an area of 40, lines of 10 reach 0, lines
      // of 12 end at -8.
      if (y == 0) atEnd_ = true;
    }
  } else {
    int y = 0;
    for (int i = firstVisible_; i < count && y < height; ++i) {
      DrawLine(y, i, i == focus_);
      y += LineHeight(i);
      if (y == height) atEnd_ = true;
    }
  }
  surface_->RemoveClip();
}

void CNokiaScreen::PaintStatusBar() {
  const SkinArea& bar = display_.statusBar;
  SavedTextState saved(*surface_);
  surface_->SelectFont(statusFont_.get());
  surface_->SetTextColor(display_.statusForeground);
  surface_->SetBkColor(display_.statusBackground);
  surface_->FillRect(bar.Bounds(), display_.statusBackground);
  SetLabels();
  surface_->SetTextAlign(tellmar::canvas::TA_LEFT | tellmar::canvas::TA_TOP);
  surface_->TextOut(bar.left, bar.top, leftLabel_);
  surface_->SetTextAlign(tellmar::canvas::TA_RIGHT | tellmar::canvas::TA_TOP);
  surface_->TextOut(bar.left + bar.width, bar.top, rightLabel_);
}

void CNokiaScreen::SetLabels() {
  leftLabel_ = "OK";
  rightLabel_.clear();
  if (!card_) return;
  const int count = LineCount();
  if (focus_ >= 0 && focus_ < count) {
    if (const CCardElement* line = card_->Element(focus_); line && line->selectable) {
      leftLabel_ = line->title;
      rightLabel_ = line->secondLabel;
    }
    return;
  }
  // The focus stands just before the first line or just after the last, so the card's own soft
  // keys give the labels.
  if (focus_ == -1 || focus_ == count) {
    if (const CSoftKey* accept = card_->SoftKeyOfKind(CSoftKey::kAccept)) leftLabel_ = accept->label;
    if (const CSoftKey* options = card_->SoftKeyOfKind(CSoftKey::kOptions)) rightLabel_ = options->label;
  }
}

void CNokiaScreen::PaintScrollBar() {
  const SkinArea& bar = display_.scrollBar;
  surface_->FillRect(bar.Bounds(), display_.background);
  if (!strip_) return;
  // The strip holds kScrollBands bands of equal height, one below the other, with scrollState_ as
  // the index.
  const int band = strip_->Height() / kScrollBands;
  surface_->BitBlt(bar.left, bar.top, bar.width, bar.height, *strip_, 0, scrollState_ * band, tellmar::canvas::SRCCOPY);
}
