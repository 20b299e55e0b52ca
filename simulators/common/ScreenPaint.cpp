// Painting the screen: the card's visible lines and focus, status bar, soft keys, scroll bar and title.
#include "simcommon/Screen.h"

#include <algorithm>

#include "simcommon/SavedTextState.h"

using tellmar::canvas::Canvas;
using tellmar::canvas::Rect;
using tellmar::canvas::Size;
using tellmar::sim::SavedTextState;

// Draws the whole display onto surface_ by copying ready-made bitmaps and then adding the parts
// the skin switches on. PaintCardLines copies the window of lines from the card's composed bitmap
// and lays the focused line over it from the highlight bitmap. It has to run before
// PaintScrollBar, because it works out the scrollState_ that picks the bar's picture. It also sets
// atEnd_, which FocusPrevious and FocusNext read at the next key press.
HRESULT CScreen::Paint(int /*unused*/) {
  if (!surface_) return S_OK;
  surface_->FillRect(display_.browserArea.Bounds(), display_.background);
  PaintCardLines();
  if (display_.statusBar.shown) PaintStatusBar();
  if (display_.softKeysShown) PaintSoftKeys();
  if (display_.scrollBar.shown) PaintScrollBar();
  if (display_.titleBar.shown) PaintTitleBar();
  return S_OK;
}

void CScreen::PaintCardLines() {
  const int count = LineCount();
  // ScrollTo can leave firstVisible_ at -1, and an empty card leaves lastVisible_ at -1. In both
  // cases only the background shows, and atEnd_ and scrollState_ keep their earlier values.
  if (!card_ || firstVisible_ < 0 || firstVisible_ >= count || lastVisible_ < 0 || lastVisible_ >= count) return;
  // Becomes true below only when the lines fill the area exactly. FocusNext and FocusPrevious then
  // go on to a second pass after flipping the anchor, since the flip alone would not move the
  // picture.
  atEnd_ = false;
  const CCardElement& last = *card_->Element(lastVisible_);
  const int lastBottom = last.composedTop + last.height;
  const int height = AreaHeight();
  const int width = AreaWidth();
  const int bx = display_.browserArea.left;
  const int by = display_.browserArea.top;

  if (display_.scrollBar.shown) {
    // lastBottom is measured from the top of the card, not of the window: three lines of 10 end at
    // 30 and fit a height of 40, so there is nothing to scroll.
    if (lastVisible_ == count - 1 && lastBottom <= height) {
      scrollState_ = kNoScrolling;
    } else if (anchor_ == kAnchorTop) {
      // With the top anchor the state is top or middle even if the last line is in the window; the
      // bottom state needs the bottom anchor.
      scrollState_ = firstVisible_ == 0 ? kScrollAtTop : kScrollInMiddle;
    } else {
      scrollState_ = lastVisible_ == count - 1 ? kScrollAtBottom : kScrollInMiddle;
    }
  }

  const Canvas& composed = card_->ComposedBitmap();
  // The last line is made to end at the area's lower edge: with lastBottom 100 and height 64 the
  // copy starts at row 36. A card shorter than the area would give a negative start, so it takes
  // the top-aligned path below.
  if (anchor_ == kAnchorBottom && lastBottom >= height) {
    surface_->BitBlt(bx, by, width, height, composed, 0, lastBottom - height, tellmar::canvas::SRCCOPY);
    // y starts at the lower edge and has each line's height taken off before use, so it is that
    // line's top when DrawLine gets it.
    int y = height;
    for (int i = lastVisible_; i >= firstVisible_; --i) {
      y -= LineHeight(i);
      if (i == focus_) DrawLine(y, i, true);
      if (y == 0) atEnd_ = true;
    }
    return;
  }
  surface_->BitBlt(bx, by, width, height, composed, 0, card_->Element(firstVisible_)->composedTop,
                   tellmar::canvas::SRCCOPY);
  int y = 0;
  for (int i = firstVisible_; i <= lastVisible_; ++i) {
    if (i == focus_) DrawLine(y, i, true);
    y += LineHeight(i);
    // Reached only if the heights add up to the area exactly; a last line that is cut off steps
    // past height and leaves atEnd_ false.
    if (y == height) atEnd_ = true;
  }
}

// Draws one line with its top y pixels below the top of the browser area. A missing surface or
// line is no error.
HRESULT CScreen::DrawLine(int y, int line, bool highlighted) {
  const CCardElement* element = card_ ? card_->Element(line) : nullptr;
  if (!surface_ || !element) return S_OK;
  const int bx = display_.browserArea.left;
  const int by = display_.browserArea.top + y;
  // Focus on a line that cannot be selected shows only if the rules ask for it; otherwise its
  // normal look is copied again.
  if (highlighted && (element->selectable || rules_.focusedLookOfAnyLine)) {
    // The highlight bitmap holds one picture per option row, stacked downwards: with highlightTop
    // 40, height 12 and row_ 2 the copy starts at 64.
    surface_->BitBlt(bx, by, AreaWidth(), element->height, card_->HighlightBitmap(), 0,
                     element->highlightTop + row_ * element->height, tellmar::canvas::SRCCOPY);
  } else {
    surface_->BitBlt(bx, by, AreaWidth(), element->height, card_->ComposedBitmap(), 0, element->composedTop,
                     tellmar::canvas::SRCCOPY);
  }
  return S_OK;
}

void CScreen::PaintStatusBar() { surface_->FillRect(display_.statusBar.Bounds(), display_.statusBackground); }

void CScreen::PaintSoftKeys() {
  SavedTextState saved(*surface_);
  surface_->SelectFont(softKeyFont_.get());
  surface_->SetBkMode(tellmar::canvas::OPAQUE);
  // SetLabels returns early without soft keys or for an unlisted style, so labels of the previous
  // card would stay if they were not emptied here.
  leftLabel_.clear();
  rightLabel_.clear();
  SetLabels();

  for (const auto& [key, label] :
       {std::pair{&display_.leftKey, &leftLabel_}, std::pair{&display_.rightKey, &rightLabel_}}) {
    const Rect box = key->Bounds();
    switch (display_.drawStyle) {
      case DisplaySection::kDrawSoftKeyBackground: surface_->FillRect(box, display_.softKeyBackground); break;
      case DisplaySection::kDrawBrowserBackground: surface_->FillRect(box, display_.browserBackground); break;
      case DisplaySection::kDrawForeground:
      case DisplaySection::kDrawForegroundToo: surface_->FillRect(box, display_.softKeyForeground); break;
      default: break;
    }
    surface_->SetTextColor(display_.softKeyForeground);
    surface_->SetBkColor(display_.softKeyBackground);
    const Size extent = surface_->GetTextExtent(*label);
    // The label never gets more room than its key: a text 50 wide on a key of 40 is clipped to 40.
    const int cx = std::min(extent.cx, key->width);
    const int cy = std::min(extent.cy, key->height);
    const int left = key->left;
    const int top = key->top;
    Rect clip;
    switch (key->align) {
      case SkinSoftKey::kAlignLeft:
        surface_->SetTextAlign(tellmar::canvas::TA_LEFT | tellmar::canvas::TA_TOP);
        clip = Rect{left, top, left + cx, top + cy};
        // ETO_OPAQUE also fills the clip box with the background colour; the other two alignments
        // leave that to the OPAQUE background mode.
        surface_->ExtTextOut(left, top, tellmar::canvas::ETO_CLIPPED | tellmar::canvas::ETO_OPAQUE, &clip, *label);
        break;
      case SkinSoftKey::kAlignCenter:
        surface_->SetTextAlign(tellmar::canvas::TA_CENTER | tellmar::canvas::TA_TOP);
        // The box is centred on the key: left 10, width 40 and cx 20 give 20 to 40, around the
        // text's anchor at 30.
        clip = Rect{left + (key->width - cx) / 2, top, left + (key->width + cx) / 2, top + cy};
        surface_->ExtTextOut(left + key->width / 2, top, tellmar::canvas::ETO_CLIPPED, &clip, *label);
        break;
      case SkinSoftKey::kAlignRight:
        surface_->SetTextAlign(tellmar::canvas::TA_RIGHT | tellmar::canvas::TA_TOP);
        clip = Rect{left + key->width - cx, top, left + key->width, top + cy};
        surface_->ExtTextOut(left + key->width, top, tellmar::canvas::ETO_CLIPPED, &clip, *label);
        break;
      default: break;  // other alignments draw no label
    }
  }
}

void CScreen::SetLabels() {
  const int keys = card_ ? card_->SoftKeyCount() : 0;
  if (keys == 0) return;
  const int style = display_.presentationStyle;
  switch (style) {
    case 1:
      leftLabel_ = card_->SoftKey(0)->label;
      // One key leaves the right label empty, two show the second key, and three or more put
      // "Menu" there.
      rightLabel_ = keys == 1 ? std::string() : keys == 2 ? card_->SoftKey(1)->label : std::string("Menu");
      break;
    case 2:
      leftLabel_ = card_->SoftKey(0)->label;
      rightLabel_ = keys >= 2 ? card_->SoftKey(1)->label : std::string();
      break;
    // Style 4 only has to get past the early return; its labels are set at the end.
    case 4: break;
    default: return;
  }
  // A focused link names itself on the left key.
  if (const CCardElement* line = FocusedLine(); line && line->selectable && !line->title.empty()) {
    leftLabel_ = line->title;
  }
  // Runs after the link's title was applied, so for this style "Options" replaces that title.
  if (style == 4) {
    leftLabel_ = "Options";
    bool hasPrev = false;
    for (int i = 0; i < keys; ++i) hasPrev = hasPrev || card_->SoftKey(i)->kind == CSoftKey::kPrev;
    rightLabel_ = hasPrev ? "Back" : "";
  }
}

void CScreen::PaintScrollBar() {
  const SkinArea& bar = display_.scrollBar;
  surface_->FillRect(bar.Bounds(), display_.background);
  if (!strip_) return;
  const int band = strip_->Height() / kScrollBands;
  // The strip stacks its pictures in bands of equal height, so with bands of 16 rows state 2
  // starts at row 32. SRCAND combines it with the background just filled, which shows through
  // where the strip is white.
  surface_->BitBlt(bar.left, bar.top, bar.width, bar.height, *strip_, 0, scrollState_ * band, tellmar::canvas::SRCAND);
}

void CScreen::PaintTitleBar() {
  const SkinArea& bar = display_.titleBar;
  surface_->FillRect(bar.Bounds(), display_.background);
  if (!card_ || card_->Title().empty()) return;
  SavedTextState saved(*surface_);
  surface_->SelectFont(titleFont_.get());
  surface_->SetTextColor(display_.titleForeground);
  surface_->SetBkColor(display_.titleBackground);
  surface_->SetBkMode(tellmar::canvas::OPAQUE);
  surface_->SetTextAlign(tellmar::canvas::TA_CENTER | tellmar::canvas::TA_TOP);
  // With TA_CENTER the x value is the middle of the text, not its left edge.
  surface_->TextOut(bar.left + bar.width / 2, bar.top, card_->Title());
}
