// Hosting a control that never owns a window: it draws into a surface the host gives it and
// answers the window messages the host forwards, with the message codes of the platform.
#pragma once

#include <cstdint>

#include "com/Unknown.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Message and key codes keep their platform values, so handler tables carry over unchanged.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM VK_BACK = 8;
inline constexpr WPARAM VK_RETURN = 13;
inline constexpr WPARAM VK_LEFT = 37;
inline constexpr WPARAM VK_UP = 38;
inline constexpr WPARAM VK_RIGHT = 39;
inline constexpr WPARAM VK_DOWN = 40;

/// Mouse positions travel in lParam as two unsigned 16-bit halves, x low.
constexpr LPARAM MakeMouseLParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) | static_cast<std::uint32_t>(x & 0xFFFF));
}

/// A rectangle of the control's area; right and bottom excluded.
struct ControlRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

/// Pixels the control draws into: 32-bit 0x00RRGGBB, top-down, `stride` pixels a row. The
/// host owns them.
struct ControlSurface {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

/// The host's side: told whenever part of the control's picture changed.
struct IControlSite : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{5D0C8E41-7A2B-4C55-9E61-3F2A8B7C1D01}");

  /// Slot 3: `rect` (null for the whole control) must be drawn again; the background is
  /// never erased first.
  virtual HRESULT InvalidateRect(const ControlRect* rect) = 0;

 protected:
  ~IControlSite() = default;
};

/// The control's side.
struct IWindowlessControl : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{5D0C8E41-7A2B-4C55-9E61-3F2A8B7C1D02}");

  /// Slot 3: the site the control reports changes to (the control keeps a reference;
  /// null lets it go).
  virtual HRESULT SetSite(IControlSite* site) = 0;
  /// Slot 4: draws the control into `target` within `bounds` (the control's area in the
  /// surface's coordinates). E_POINTER for a null argument.
  virtual HRESULT Draw(const ControlSurface* target, const ControlRect* bounds) = 0;
  /// Slot 5: one window message. S_OK when the control handled it, S_FALSE when not;
  /// `*result` receives what the message's handler returns (0 when not handled).
  virtual HRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;

 protected:
  ~IWindowlessControl() = default;
};

/// The control's side for work that ends on threads of its own (pictures fetched in the
/// background). The host calls it on its own thread, from a timer, while work is under way.
struct IBackgroundWork : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{5D0C8E41-7A2B-4C55-9E61-3F2A8B7C1D04}");

  /// Slot 3: takes in what ended since the last call and reports what must be drawn again
  /// through the site. S_OK while more is on its way, S_FALSE when nothing is.
  virtual HRESULT DeliverFinishedWork() = 0;

 protected:
  ~IBackgroundWork() = default;
};

inline constexpr IID IID_IControlSite = IControlSite::kIid;
inline constexpr IID IID_IWindowlessControl = IWindowlessControl::kIid;
inline constexpr IID IID_IBackgroundWork = IBackgroundWork::kIid;
