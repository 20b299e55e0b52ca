// The program's colour picker button: a swatch and a drop arrow that open the palette popup, and its notifications.
#pragma once

#include <wx/control.h>
#include <wx/event.h>

#include <string>

#include "base/WinTypes.h"
#include "ui/ColorPicker.h"

class CColorPopup;

namespace tellmar::ui {

/// A notification of a colour button to its parent: the colour, the number
/// of its message (WM_USER+1001 to +1005) and, as the event's id, the
/// button's control id. Sent, not posted, and propagated upwards.
class ColorButtonEvent : public wxCommandEvent {
 public:
  ColorButtonEvent(wxEventType type = wxEVT_NULL, int id = 0, COLORREF color = 0, unsigned message = 0)
      : wxCommandEvent(type, id), color_(color), message_(message) {}
  COLORREF GetColor() const { return color_; }
  unsigned GetMessage() const { return message_; }
  wxEvent* Clone() const override { return new ColorButtonEvent(*this); }

 private:
  COLORREF color_;
  unsigned message_;
};

wxDECLARE_EVENT(EVT_COLOR_SELCHANGE, ColorButtonEvent);     ///< WM_USER+1001: the selection changed
wxDECLARE_EVENT(EVT_COLOR_DROPDOWN, ColorButtonEvent);      ///< WM_USER+1002: the popup opened
wxDECLARE_EVENT(EVT_COLOR_CLOSEUP, ColorButtonEvent);       ///< WM_USER+1003: the popup closed
wxDECLARE_EVENT(EVT_COLOR_SELENDOK, ColorButtonEvent);      ///< WM_USER+1004: a colour was accepted
wxDECLARE_EVENT(EVT_COLOR_SELENDCANCEL, ColorButtonEvent);  ///< WM_USER+1005: the choice was cancelled
/// Asks the parent for the button's tooltip text (set with SetString).
wxDECLARE_EVENT(EVT_COLOR_NEEDTEXT, ColorButtonEvent);

}  // namespace tellmar::ui

/// A push button showing a colour swatch and a drop arrow. A click opens
/// the palette popup below it; what the user does there comes back as the
/// five notifications. The colour is a COLORREF, 0xFF000000 standing for
/// "Automatic" (the button then shows its default colour), or the text
/// "#RRGGBB".
class CColorButton : public wxControl {
 public:
  CColorButton() = default;
  CColorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~CColorButton() override;
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  COLORREF GetColor() const { return state_.GetColor(); }
  /// Stores the colour and redraws at once.
  void SetColor(COLORREF color);
  std::string GetColorString() const;
  /// "#RRGGBB"; any other text gives black.
  void SetColorString(const std::string& text);
  COLORREF GetDefaultColor() const { return state_.GetDefaultColor(); }
  void SetDefaultColor(COLORREF color);
  /// Empty texts remove the popup's entries.
  const std::string& GetDefaultText() const { return state_.GetDefaultText(); }
  const std::string& GetCustomText() const { return state_.GetCustomText(); }
  void SetDefaultText(const std::string& text) { state_.SetDefaultText(text); }
  void SetCustomText(const std::string& text) { state_.SetCustomText(text); }
  BOOL GetTrackSelection() const { return state_.GetTrackSelection() ? TRUE : FALSE; }
  void SetTrackSelection(BOOL track) { state_.SetTrackSelection(track != FALSE); }
  /// A tooltip whose text the parent gives on request (EVT_COLOR_NEEDTEXT).
  BOOL CreateToolTip();

  /// Opens the popup, as a click does.
  void OpenPopup();
  /// The open popup, or nullptr.
  CColorPopup* GetPopup() const { return popup_; }

  /// The popup's messages (SelChange, SelEndOk, SelEndCancel).
  void OnPopupMessage(tellmar::ui::ColorNotification message, COLORREF color);
  /// The popup has ended.
  void OnPopupDestroyed(CColorPopup* popup);

  bool AcceptsFocus() const override { return true; }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void Notify(tellmar::ui::ColorNotification what, COLORREF color);
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnFocus(wxFocusEvent& event);
  void OnEnter(wxMouseEvent& event);

  tellmar::ui::ColorButtonState state_;
  CColorPopup* popup_ = nullptr;
  bool pressed_ = false;
  bool spaceDown_ = false;
  bool toolTip_ = false;
};

/// Exchanges a dialog's colour value with a button: `save` reads the button
/// into the value, otherwise the value is given to the button.
void DDX_ColorButton(bool save, CColorButton& button, COLORREF& value);
