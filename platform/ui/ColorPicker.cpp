// What the colour button and its popup tell each other and the button's parent, in which order.
#include "ui/ColorPicker.h"

namespace tellmar::ui {

// Passes colour choices from the popup to the button and on to the button's parent. The popup
// state reports moves as SelChange and finishes with one SelEndOk or SelEndCancel; the button
// state updates itself first and then notifies the parent, so a parent that asks the button during
// the call finds the new values. Once the popup has ended, its moves and further endings do
// nothing.
void ColorButtonState::OnDropDown(const ColorSink& parent) {
  popupOpen_ = true;
  parent(ColorNotification::DropDown, color_);
}

void ColorButtonState::OnPopupMessage(ColorNotification message, COLORREF color, const ColorSink& parent) {
  switch (message) {
    case ColorNotification::SelChange:
      // Without tracking the button keeps its colour while the parent still hears of the one under
      // the selection.
      if (trackSelection_) color_ = color;
      parent(ColorNotification::SelChange, color);
      break;
    case ColorNotification::SelEndOk: {
      const COLORREF before = color_;
      popupOpen_ = false;
      color_ = color;
      // What was accepted is offered as the default next time.
      defaultColor_ = color;
      parent(ColorNotification::CloseUp, color);
      parent(ColorNotification::SelEndOk, color);
      // Sent last, and only if the button's colour changes here. With tracking on, an earlier
      // SelChange may already have set this colour, and then none follows.
      if (color != before) parent(ColorNotification::SelChange, color);
      break;
    }
    case ColorNotification::SelEndCancel:
      popupOpen_ = false;
      // The popup sends its initial colour on cancel, which undoes what tracking changed.
      color_ = color;
      parent(ColorNotification::CloseUp, color);
      parent(ColorNotification::SelEndCancel, color);
      break;
    case ColorNotification::DropDown:
    case ColorNotification::CloseUp: break;
  }
}

ColorPopupState::ColorPopupState(COLORREF initial, COLORREF defaultColor, PopupEntries entries)
    : initial_(initial),
      chosen_(initial),
      default_(defaultColor),
      entries_(entries),
      chosenCell_(InitialCell(initial, entries)) {}

bool ColorPopupState::MoveTo(int cell, const ColorSink& button) {
  if (ended_ || cell == currentCell_ || cell == kNoCell) return false;
  if (cell == kDefaultCell && !entries_.hasDefault) return false;
  if (cell == kCustomCell && !entries_.hasCustom) return false;
  if (cell < kDefaultCell || cell >= kPaletteColors) return false;
  currentCell_ = cell;
  if (cell == kCustomCell) {
    // The custom entry has no colour of its own until the chooser runs, so the initial one is
    // shown and chosen_ stays as it was.
    button(ColorNotification::SelChange, initial_);
    return true;
  }
  chosen_ = cell == kDefaultCell ? default_ : PaletteColor(cell);
  button(ColorNotification::SelChange, chosen_);
  return true;
}

bool ColorPopupState::MoveBy(PopupKey key, const ColorSink& button) {
  // Before the first move the keys start from the cell of the initial colour.
  const int from = currentCell_ != kNoCell ? currentCell_ : chosenCell_;
  return MoveTo(MoveCell(from, key, entries_), button);
}

void ColorPopupState::End(bool accept, const CustomColorChooser& chooseCustom, const ColorSink& button) {
  if (ended_) return;
  // Marked first: the chooser runs a modal loop in which the popup may be
  // told to end again (the application losing the focus).
  ended_ = true;
  if (accept && currentCell_ == kCustomCell) {
    chooserOpen_ = true;
    // No chooser, or one closed without a colour, turns the acceptance into a cancel.
    std::optional<COLORREF> picked = chooseCustom ? chooseCustom(initial_) : std::nullopt;
    chooserOpen_ = false;
    if (picked) {
      chosen_ = *picked;
    } else {
      accept = false;
    }
  }
  if (!accept) chosen_ = initial_;
  button(accept ? ColorNotification::SelEndOk : ColorNotification::SelEndCancel, chosen_);
}

void ColorPopupState::Escape(const ColorSink& button) {
  if (ended_) return;
  chosen_ = initial_;
  // The empty chooser is not called, because End asks it only when accepting.
  End(false, {}, button);
}

}  // namespace tellmar::ui
