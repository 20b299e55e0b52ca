// The phone around the screen: skin pictures, buttons that answer the mouse, the draw modes and the key dispatch.
#include "simcommon/DeviceFrame.h"

#include <algorithm>
#include <string>

#include "simcommon/SimulatorBrowser.h"
#include "simcommon/DebugOutput.h"
#include "simcommon/Screen.h"
#include "simcommon/SkinReader.h"

using tellmar::canvas::Canvas;
using tellmar::canvas::Rect;
using tellmar::canvas::Size;

namespace {

// Skin pictures keep their size in HIMETRIC; the frame works in pixels.
int PictureSide(IPicture* picture, bool width) {
  OLE_XSIZE_HIMETRIC himetric = 0;
  // A picture that cannot tell its size counts as 0 pixels.
  if (FAILED(width ? picture->get_Width(&himetric) : picture->get_Height(&himetric))) return 0;
  return tellmar::canvas::PixelsFromHimetric(himetric);
}

// An empty name marks a key the frame does not handle; DispatchKey drops such a key before it
// traces or runs anything.
std::string KeyName(int key) {
  switch (key) {
    case CDeviceFrame::kKeyBack: return "BACK";
    case CDeviceFrame::kKeyAccept: return "ACCEPT";
    case CDeviceFrame::kKeyLeft: return "LEFT";
    case CDeviceFrame::kKeyUp: return "UP";
    case CDeviceFrame::kKeyRight: return "RIGHT";
    case CDeviceFrame::kKeyDown: return "DOWN";
    case CDeviceFrame::kKeyOptions: return "OPTIONS";
    default:
      if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
      return {};
  }
}

void TraceKey(const std::string& name) { tellmar::sim::DebugOutput("Keydown : " + name + "\n"); }

// The focus rests on a line of the card (not on none, nor past the last line).
bool LineFocused(const CScreen& screen, const CCardCanvas& card) {
  const int focus = screen.Focus();
  return focus != -1 && focus != card.ElementCount();
}

// The focused line's task, when it has one.
const CTask* FocusedTask(const CScreen& screen, const CCardCanvas& card) {
  const CCardElement* line = card.Element(screen.Focus());
  return line ? line->task.get() : nullptr;
}

}  // namespace

CDeviceFrame::~CDeviceFrame() = default;

HRESULT CDeviceFrame::LoadSkin(const tellmar::xml::Node& userInterface, CSimulatorBrowser* engine, CScreen* screen,
                               Invalidator invalidate) {
  // All four are checked before the first is stored, so a refused call leaves the frame as it was.
  if (!userInterface || !engine || !screen || !invalidate) return E_POINTER;
  engine_ = engine;
  screen_ = screen;
  invalidate_ = std::move(invalidate);

  (void)ReadSkinPosition(userInterface, "//displayoffsetx", displayOffset_.cx);
  (void)ReadSkinPosition(userInterface, "//displayoffsety", displayOffset_.cy);

  tellmar::com::ComPtr<IPicture> normal;
  HRESULT hr = ReadSkinPicture(userInterface, "//imagenormal", normal.GetAddressOf());
  if (hr == S_FALSE) hr = E_FAIL;  // a skin without its picture has nothing to draw
  if (FAILED(hr)) return hr;
  // Both sides are measured before the move below empties the local pointer. DrawPictureIn renders
  // the hover and pressed pictures at this size too, so all three line up.
  skinWidth_ = PictureSide(normal.Get(), true);
  skinHeight_ = PictureSide(normal.Get(), false);
  normal_ = std::move(normal);

  // The hover and pressed pictures are optional: any result but S_OK, S_FALSE included, leaves the
  // pointer null, and DrawPictureIn then draws nothing for it.
  if (ReadSkinPicture(userInterface, "//imageover", over_.GetAddressOf()) != S_OK) over_.Reset();
  if (ReadSkinPicture(userInterface, "//imagepressed", pressedPicture_.GetAddressOf()) != S_OK) pressedPicture_.Reset();

  // A button element gives its key code as its text and its region as attributes in skin pixels.
  // The order in which buttons are added matters to the hit tests where regions overlap.
  const auto addButton = [this](const tellmar::xml::Node& node) {
    using tellmar::sim::ParseSkinInteger;
    const auto at = [&node](const char* name) {
      return tellmar::sim::ClampSkinPosition(ParseSkinInteger(node.GetAttribute(name)));
    };
    Button button;
    button.keyCode = ParseSkinInteger(node.Text());
    button.region = Rect{at("x1"), at("y1"), at("x2"), at("y2")};
    buttons_.push_back(button);
  };
  // Two ways to collect buttons: from the first match on, each element sibling whatever its name,
  // or else just the elements that the path itself selects.
  if (buttonsFromSiblings_) {
    // Text and comments between the elements are no buttons.
    auto first = userInterface.SelectSingleNode("//buttons/button");
    // Without a first button the loop starts from an empty node and does not run; the skin still
    // loads, with no buttons.
    for (tellmar::xml::Node node = first.ok() ? *first : tellmar::xml::Node(); node; node = node.NextSibling()) {
      if (node.Type() == tellmar::xml::NodeType::Element) addButton(node);
    }
    return S_OK;
  }
  auto nodes = userInterface.SelectNodes("//buttons/button");
  if (nodes.ok()) {
    for (const tellmar::xml::Node& node : *nodes) addButton(node);
  }
  return S_OK;
}

int CDeviceFrame::ScreenWidth() const { return screen_ ? screen_->Display().width : 0; }
int CDeviceFrame::ScreenHeight() const { return screen_ ? screen_->Display().height : 0; }

// Without a picture the size reaches from the origin to the far corner of the screen: an offset of
// 10 and a screen 96 wide give 106.
Size CDeviceFrame::SkinSize() const {
  if (normal_) return {skinWidth_, skinHeight_};
  return {displayOffset_.cx + ScreenWidth(), displayOffset_.cy + ScreenHeight()};
}

// The clip is in skin coordinates and is shifted by the corner of the bounds: with bounds at
// 100,50, a region 10,20 to 30,40 becomes 110,70 to 130,90. The picture is still rendered whole,
// so the part that shows through the clip lies exactly over the same part of the normal picture.
void CDeviceFrame::DrawPictureIn(Canvas& dc, const Rect& bounds, IPicture* picture, const Rect* clip) const {
  if (!picture) return;
  const Rect saved = dc.ClipBox();
  if (clip) {
    Rect area{bounds.left + clip->left, bounds.top + clip->top, bounds.left + clip->right, bounds.top + clip->bottom};
    dc.SelectClipRect(area);
  }
  (void)picture->Render(&dc, bounds.left, bounds.top, skinWidth_, skinHeight_);
  // Draw goes on with the same canvas: without this the screen copied next would be cut to the
  // button's region.
  if (clip) dc.SelectClipRect(saved);
}

void CDeviceFrame::CopyScreen(Canvas& dc, int x, int y) const {
  if (!screen_ || !screen_->Surface()) return;
  dc.BitBlt(x, y, ScreenWidth(), ScreenHeight(), *screen_->Surface(), 0, 0, tellmar::canvas::SRCCOPY);
}

// Lays the card's three bitmaps side by side, then the scroll strip if there is one. For a page 96
// wide they start at x, x + 96 and x + 192, and the strip at x + 288.
void CDeviceFrame::DrawCardBitmaps(Canvas& dc, int x, int y) const {
  const CCardCanvas* card = screen_ ? screen_->CurrentCard() : nullptr;
  if (!card) return;
  const int width = card->PageWidth();
  const int rows = card->ClearHeight();
  const Canvas* bitmaps[] = {&card->LayoutBitmap(), &card->ComposedBitmap(), &card->HighlightBitmap()};
  for (int i = 0; i < 3; ++i) dc.BitBlt(x + i * width, y, width, rows, *bitmaps[i], 0, 0, tellmar::canvas::SRCCOPY);
  if (const Canvas* strip = screen_->ScrollStrip()) {
    dc.BitBlt(x + 3 * width, y, strip->Width(), strip->Height(), *strip, 0, 0, tellmar::canvas::SRCCOPY);
  }
}

int CDeviceFrame::Draw(Canvas& dc, const Rect& bounds) {
  switch (drawMode_) {
    case kDrawScreen: CopyScreen(dc, bounds.left, bounds.top); break;
    case kDrawDevice:
      // Painted from back to front: the phone, the hovered button, the pressed button over it, and
      // the screen last, so that no button picture covers it.
      DrawPictureIn(dc, bounds, normal_.Get(), nullptr);
      if (hovered_ >= 0) DrawPictureIn(dc, bounds, over_.Get(), &buttons_[hovered_].region);
      if (pressed_ >= 0) DrawPictureIn(dc, bounds, pressedPicture_.Get(), &buttons_[pressed_].region);
      CopyScreen(dc, bounds.left + displayOffset_.cx, bounds.top + displayOffset_.cy);
      break;
    case kDrawCardBitmaps: DrawCardBitmaps(dc, bounds.left, bounds.top); break;
    default: {
      // The old alignment is kept and set again below, as the canvas belongs to the caller.
      const UINT align = dc.SetTextAlign(tellmar::canvas::TA_CENTER | tellmar::canvas::TA_BASELINE);
      dc.TextOut((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2, "Invalid Drawmode");
      dc.SetTextAlign(align);
      break;
    }
  }
  return 0;
}

// The lowest index wins where regions overlap, so the hovered button can differ from the one
// OnButtonDown presses there.
int CDeviceFrame::FirstButtonAt(int x, int y) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].region.Contains(x, y)) return static_cast<int>(i);
  }
  return -1;
}

void CDeviceFrame::InvalidateButton(int index) {
  // Index -1 means no button and is let through quietly, so OnMouseMove can pass the old and the
  // new hover without checking them.
  if (index < 0 || !invalidate_) return;
  invalidate_(&buttons_[index].region);
}

int CDeviceFrame::OnMouseMove(int x, int y, int flags) {
  lastX_ = x;
  lastY_ = y;
  lastFlags_ = flags;
  // While a button is pressed the hover stays frozen; the position above is still recorded.
  if (drawMode_ != kDrawDevice || pressed_ != -1) return 0;
  const int found = FirstButtonAt(x, y);
  if (found == hovered_) return 0;
  // Called on both sides of the change: first for the button that loses the hover picture, then
  // for the one that gains it.
  InvalidateButton(hovered_);
  hovered_ = found;
  InvalidateButton(hovered_);
  return 0;
}

int CDeviceFrame::OnButtonDown(int x, int y, int flags) {
  // Where regions overlap, the last button that holds the point stays pressed.
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (!buttons_[i].region.Contains(x, y)) continue;
    pressed_ = static_cast<int>(i);
    // Runs for each button under the point, not just for the one that ends up pressed.
    InvalidateButton(pressed_);
    lastFlags_ = flags;
  }
  return 0;
}

int CDeviceFrame::OnButtonUp(int x, int y, int flags) {
  if (pressed_ != -1) {
    // The key goes wherever the mouse was released.
    if (DispatchKey(buttons_[pressed_].keyCode) >= 0) InvalidateScreen();
    // Needs the index, so it comes before the reset. The reset in turn comes before OnMouseMove,
    // which would return early with a button still pressed and leave the hover where it was at the
    // press.
    InvalidateButton(pressed_);
    pressed_ = -1;
    OnMouseMove(x, y, flags);
  }
  return 0;
}

// The area follows the draw mode as Draw places the screen: at the origin when drawn alone, at the
// display offset inside the phone. Other modes request no repaint here.
int CDeviceFrame::InvalidateScreen() {
  if (!invalidate_) return 0;
  if (drawMode_ == kDrawScreen) {
    const Rect rect = Rect::FromSize(0, 0, ScreenWidth(), ScreenHeight());
    invalidate_(&rect);
  } else if (drawMode_ == kDrawDevice) {
    const Rect rect = Rect::FromSize(displayOffset_.cx, displayOffset_.cy, ScreenWidth(), ScreenHeight());
    invalidate_(&rect);
  }
  return 0;
}

// Returns 0 on each path, for unhandled keys too, so OnButtonUp asks for a screen repaint after
// any button.
int CDeviceFrame::DispatchKey(int key) {
  const std::string name = KeyName(key);
  if (name.empty() || !engine_ || !screen_) return 0;
  TraceKey(name);
  CScreen& screen = *screen_;
  // May be null: BACK and the arrows do not look at it, while ACCEPT, OPTIONS and the digits
  // return without it.
  CCardCanvas* card = screen.CurrentCard();

  switch (key) {
    case kKeyBack: {
      const CTask back(CTask::kPrev);
      (void)engine_->RunTask(&back);
      InvalidateScreen();
      return 0;
    }
    case kKeyAccept:
    case kKeyOptions: {
      if (!card) return 0;
      // A focused line answers with its own task, or with nothing when it has none.
      const bool lineFocused = LineFocused(screen, *card);
      const CTask* task = lineFocused ? FocusedTask(screen, *card) : nullptr;
      if (!lineFocused) {
        // ACCEPT takes the first soft key whatever its type (a card that keeps
        // one key per type: its accept key), OPTIONS the options key.
        const CSoftKey* softKey = key == kKeyOptions     ? card->SoftKeyOfKind(CSoftKey::kOptions)
                                  : card->SoftKeyCount() ? card->SoftKey(0)
                                                         : card->SoftKeyOfKind(CSoftKey::kAccept);
        if (softKey) task = softKey->task.get();
      }
      // OPTIONS repaints and traces even when it finds no task; ACCEPT does nothing then.
      if (!task && key == kKeyAccept) return 0;
      if (task) (void)engine_->RunTask(task);
      InvalidateScreen();
      // A second trace line for the same key, after the one written before the switch: an ACCEPT
      // that ran a task, or any OPTIONS with a card, shows up twice.
      TraceKey(name);
      return 0;
    }
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown: {
      // Exactly one of the four tests below matches and replaces this value.
      HRESULT hr = E_FAIL;
      if (key == kKeyLeft) hr = screen.PreviousOption();
      if (key == kKeyUp) hr = screen.FocusPrevious();
      if (key == kKeyRight) hr = screen.NextOption();
      if (key == kKeyDown) hr = screen.FocusNext();
      // Any success code repaints, S_FALSE included; a failed move leaves the picture alone.
      if (hr >= 0) {
        (void)screen.Paint();
        InvalidateScreen();
      }
      return 0;
    }
    default: {  // the digits: access keys
      if (!card) return 0;
      // KeyName has let only '0' to '9' come this far, so the index is 0 to 9: '7' is 55, less 48
      // for '0' gives 7.
      if (const CTask* task = card->AccessKeyTask(key - '0')) {
        (void)engine_->RunTask(task);
        InvalidateScreen();
      }
      return 0;
    }
  }
}
