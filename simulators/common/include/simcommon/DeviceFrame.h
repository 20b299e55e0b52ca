// The phone around the screen: skin pictures, buttons that answer the mouse, the draw modes and the key dispatch.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Geometry.h"
#include "canvas/Picture.h"
#include "com/Unknown.h"
#include "xml/Node.h"

class CSimulatorBrowser;
class CScreen;

/// Draws a simulator control: the skin picture with its buttons and the
/// screen inside it (draw mode 1), the screen alone (0), or the card's
/// bitmaps for inspection (2). It reads the user-interface section of the
/// skin description, follows the mouse over the buttons and turns a click on
/// one into a key for DispatchKey.
///
/// The control has no window of its own: every part of its picture that
/// changes is reported through the invalidator, without erasing.
class CDeviceFrame {
 public:
  static constexpr int kDrawScreen = 0;
  static constexpr int kDrawDevice = 1;
  static constexpr int kDrawCardBitmaps = 2;

  // Key codes of the dispatch (also the codes of the skin's buttons).
  static constexpr int kKeyBack = 8;
  static constexpr int kKeyAccept = 13;
  static constexpr int kKeyLeft = 37;
  static constexpr int kKeyUp = 38;
  static constexpr int kKeyRight = 39;
  static constexpr int kKeyDown = 40;
  static constexpr int kKeyOptions = 92;

  /// Told the rectangle to draw again; null means the whole control.
  using Invalidator = std::function<void(const tellmar::canvas::Rect*)>;

  struct Button {
    tellmar::canvas::Rect region;  ///< in the control's coordinates, right and bottom excluded
    int keyCode = 0;
  };

  CDeviceFrame() = default;
  CDeviceFrame(const CDeviceFrame&) = delete;
  CDeviceFrame& operator=(const CDeviceFrame&) = delete;
  ~CDeviceFrame();

  /// Reads the display offset, the three skin pictures and the buttons.
  /// E_POINTER when the node, engine or screen is null or there is no
  /// invalidator. A normal picture that cannot be read ends the load with
  /// its error (the offset stays read; no picture, no button); a missing or
  /// broken over or pressed picture is passed over.
  /// The second simulator's way of finding its buttons: the first node
  /// //buttons/button selects and every element after it among its
  /// siblings, whatever its name.
  void SetButtonsFromSiblings(bool on) { buttonsFromSiblings_ = on; }
  HRESULT LoadSkin(const tellmar::xml::Node& userInterface, CSimulatorBrowser* engine, CScreen* screen,
                   Invalidator invalidate);
  /// Draws by the draw mode into `dc` within `bounds`.
  int Draw(tellmar::canvas::Canvas& dc, const tellmar::canvas::Rect& bounds);

  int OnMouseMove(int x, int y, int flags);
  int OnButtonDown(int x, int y, int flags);
  int OnButtonUp(int x, int y, int flags);

  /// Acts on a key code (BACK, ACCEPT, the arrows, the digits, OPTIONS);
  /// every other code is ignored. Writes "Keydown : NAME" for each it knows.
  int DispatchKey(int key);
  /// Marks the screen's part of the control for drawing again.
  int InvalidateScreen();

  int DrawMode() const { return drawMode_; }
  void SetDrawMode(int mode) { drawMode_ = mode; }
  /// The size draw mode 1 shows: the normal picture's, or, without one, the
  /// screen at the display offset.
  tellmar::canvas::Size SkinSize() const;
  /// Where the screen's top-left corner lies in the skin picture.
  tellmar::canvas::Size DisplayOffset() const { return displayOffset_; }
  const std::vector<Button>& Buttons() const { return buttons_; }
  int Hovered() const { return hovered_; }
  int Pressed() const { return pressed_; }

 private:
  int FirstButtonAt(int x, int y) const;
  void InvalidateButton(int index);
  void DrawPictureIn(tellmar::canvas::Canvas& dc, const tellmar::canvas::Rect& bounds, IPicture* picture,
                     const tellmar::canvas::Rect* clip) const;
  void CopyScreen(tellmar::canvas::Canvas& dc, int x, int y) const;
  void DrawCardBitmaps(tellmar::canvas::Canvas& dc, int x, int y) const;
  int ScreenWidth() const;
  int ScreenHeight() const;

  std::vector<Button> buttons_;
  int hovered_ = -1;
  int pressed_ = -1;
  int skinWidth_ = 0;
  int skinHeight_ = 0;
  tellmar::com::ComPtr<IPicture> normal_;
  tellmar::com::ComPtr<IPicture> over_;
  tellmar::com::ComPtr<IPicture> pressedPicture_;
  tellmar::canvas::Size displayOffset_;
  int lastX_ = 0;
  int lastY_ = 0;
  int lastFlags_ = 0;
  int drawMode_ = kDrawDevice;
  CScreen* screen_ = nullptr;
  CSimulatorBrowser* engine_ = nullptr;
  bool buttonsFromSiblings_ = false;
  Invalidator invalidate_;
};
