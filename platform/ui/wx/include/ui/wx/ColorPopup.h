// The colour button's palette popup: 216 colour boxes between the "Automatic" and "More Colors..." entries.
#pragma once

#include <wx/font.h>
#include <wx/popupwin.h>

#include <optional>
#include <string>

#include "ui/ColorPicker.h"
#include "ui/ColorPopupLayout.h"

class CColorButton;

/// A borderless popup below its button with the palette and the two text
/// entries. It holds the mouse while open: moving over a cell makes it
/// current, releasing the button inside the popup accepts, outside it
/// cancels. Keys reach it through its button, which keeps the focus. It
/// ends once, tells the button, and destroys itself.
class CColorPopup : public wxPopupWindow {
 public:
  /// Opens below `button` with the button's colour, default colour and
  /// entry texts.
  explicit CColorPopup(CColorButton* button);
  ~CColorPopup() override;

  const tellmar::ui::ColorPopupState& State() const { return state_; }
  const tellmar::ui::ColorPopupLayout& Layout() const { return *layout_; }

  /// The keys of the popup (arrows, Escape, Enter, Space); false for others.
  bool HandleKey(int keyCode);
  /// Makes the cell current, as the mouse over it does.
  void MoveTo(int cell);
  /// Ends with acceptance or cancellation.
  void End(bool accept);
  /// The button is going: nothing more is reported to it.
  void DetachButton() { button_ = nullptr; }

 private:
  tellmar::ui::ColorSink ToButton();
  void OnPaint(wxPaintEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnActivateApp(wxActivateEvent& event);
  void DrawCell(wxDC& dc, int cell);
  void RefreshCell(int cell);
  void UpdateToolTip();

  CColorButton* button_;
  wxFont font_;
  std::string defaultText_;
  std::string customText_;
  std::optional<tellmar::ui::ColorPopupLayout> layout_;
  tellmar::ui::ColorPopupState state_;
};
