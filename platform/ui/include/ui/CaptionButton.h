// One button of a docking bar's caption: its glyph, its states and the hit code it answers to.
#pragma once

#include "base/WinTypes.h"
#include "ui/Geometry.h"

namespace tellmar::ui {

/// Hit codes of the caption buttons: the two-state button reports 8 while it
/// shows "u" and 9 while it shows "t"; the close button reports 20.
inline constexpr int kHitTwoStateMin = 8;
inline constexpr int kHitTwoStateMax = 9;
inline constexpr int kHitClose = 20;
/// The side of a caption button's square.
inline constexpr int kCaptionButtonSize = 11;

}  // namespace tellmar::ui

/// A caption button: pushed while the left button is held over it, raised
/// while the mouse hovers over it, and, for the two-state button, which of
/// its two states it shows. The glyph names its picture: "r" the close
/// cross, "t" and "u" the two states.
struct CCaptionButton {
  BOOL pushed = FALSE;
  BOOL raised = FALSE;
  BOOL alternate = FALSE;
  tellmar::ui::Point origin;
  char glyph = 'r';

  /// For the two-state button: state 9 shows "t" and sets the alternate
  /// flag, any other state shows "u" and clears it.
  void SetState(int state) {
    alternate = state == tellmar::ui::kHitTwoStateMax ? TRUE : FALSE;
    glyph = alternate ? 't' : 'u';
  }
  /// The hit code the two-state button reports now.
  int TwoStateHitCode() const { return alternate ? tellmar::ui::kHitTwoStateMax : tellmar::ui::kHitTwoStateMin; }
};
