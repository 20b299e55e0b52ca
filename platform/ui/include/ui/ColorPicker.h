// What the colour button and its popup tell each other and the button's parent, in which order.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/ColorPalette.h"

namespace tellmar::ui {

/// The colour button's notifications to its parent (the values of its
/// private messages, WM_USER+1001 to WM_USER+1005). The popup sends the
/// button the first, the fourth and the fifth.
enum class ColorNotification : unsigned {
  SelChange = 0x7E9,     ///< the selection changed
  DropDown = 0x7EA,      ///< the popup opened
  CloseUp = 0x7EB,       ///< the popup closed
  SelEndOk = 0x7EC,      ///< the selection was accepted
  SelEndCancel = 0x7ED,  ///< the selection was cancelled
};

/// Receives one notification with its colour.
using ColorSink = std::function<void(ColorNotification, COLORREF)>;

/// Runs the system colour chooser from `initial`; the colour taken, or
/// nothing when the user cancelled.
using CustomColorChooser = std::function<std::optional<COLORREF>(COLORREF initial)>;

/// The state of a colour button: its colour, what its popup offers, and the
/// turning of the popup's messages into notifications for the parent.
class ColorButtonState {
 public:
  ColorButtonState() = default;

  COLORREF GetColor() const { return color_; }
  void SetColor(COLORREF color) { color_ = color; }
  /// The colour the swatch shows: the default colour while automatic.
  COLORREF ShownColor() const { return color_ == kAutomaticColor ? defaultColor_ : color_; }

  COLORREF GetDefaultColor() const { return defaultColor_; }
  void SetDefaultColor(COLORREF color) { defaultColor_ = color; }
  const std::string& GetDefaultText() const { return defaultText_; }
  void SetDefaultText(std::string text) { defaultText_ = std::move(text); }
  const std::string& GetCustomText() const { return customText_; }
  void SetCustomText(std::string text) { customText_ = std::move(text); }
  bool GetTrackSelection() const { return trackSelection_; }
  void SetTrackSelection(bool track) { trackSelection_ = track; }
  /// Which entries a popup opened now shows: those with a text.
  PopupEntries Entries() const { return {!defaultText_.empty(), !customText_.empty()}; }

  bool IsPopupOpen() const { return popupOpen_; }
  /// The popup opened: tells the parent.
  void OnDropDown(const ColorSink& parent);
  /// One message of the popup (SelChange, SelEndOk or SelEndCancel with its
  /// colour): updates the state and tells the parent what follows from it.
  void OnPopupMessage(ColorNotification message, COLORREF color, const ColorSink& parent);

 private:
  COLORREF color_ = kAutomaticColor;
  COLORREF defaultColor_ = 0;
  std::string defaultText_ = "Automatic";
  std::string customText_ = "More Colors...";
  bool popupOpen_ = false;
  bool trackSelection_ = false;
};

/// The state of one open popup: the cell under the mouse or the keyboard,
/// the colour it will report, and its single ending.
class ColorPopupState {
 public:
  ColorPopupState(COLORREF initial, COLORREF defaultColor, PopupEntries entries);

  COLORREF InitialColor() const { return initial_; }
  COLORREF ChosenColor() const { return chosen_; }
  COLORREF DefaultColor() const { return default_; }
  PopupEntries Entries() const { return entries_; }
  /// The cell of the colour the popup opened with (-1 for none).
  int ChosenCell() const { return chosenCell_; }
  /// The cell under the mouse or the keyboard (-1 for none).
  int CurrentCell() const { return currentCell_; }
  /// True once the popup has ended; nothing more is reported after that.
  bool HasEnded() const { return ended_; }
  /// True while the custom colour chooser runs.
  bool IsChooserOpen() const { return chooserOpen_; }

  /// Makes `cell` current and tells the button (SelChange): a box gives its
  /// colour, the default entry the default colour (both become the chosen
  /// colour), the custom entry the initial colour. False when nothing moved.
  bool MoveTo(int cell, const ColorSink& button);
  /// Moves by a key, starting at the current cell, or at the chosen one
  /// before the first move.
  bool MoveBy(PopupKey key, const ColorSink& button);

  /// Ends the popup once: acceptance on the custom entry runs `chooseCustom`
  /// and becomes a cancellation when it is cancelled; cancellation reports
  /// the initial colour. Tells the button SelEndOk or SelEndCancel with the
  /// chosen colour. A second call, also from inside the chooser, does nothing.
  void End(bool accept, const CustomColorChooser& chooseCustom, const ColorSink& button);
  /// Escape: back to the initial colour, then a cancellation.
  void Escape(const ColorSink& button);

 private:
  COLORREF initial_;
  COLORREF chosen_;
  COLORREF default_;
  PopupEntries entries_;
  int chosenCell_;
  int currentCell_ = kNoCell;
  bool ended_ = false;
  bool chooserOpen_ = false;
};

}  // namespace tellmar::ui
