// The simulator host bar as a docking bar: the control's picture painted, mouse and keys passed to it, the two-state caption button.
#include "simhost/wx/SimulatorBarWnd.h"

#include <cairo.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <vector>

#include "model/catalogue/SimulatorMap.h"
#include "ui/wx/DockManager.h"
#include "ui/wx/ExposedRegion.h"
#include "ui/wx/IdleDriver.h"

namespace {

// The platform's virtual-key code of a key event; 0 for keys the simulators have no code for.
WPARAM VirtualKey(const wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_BACK: return VK_BACK;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return VK_LEFT;
    case WXK_UP:
    case WXK_NUMPAD_UP: return VK_UP;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return VK_RIGHT;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return VK_DOWN;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return VK_RETURN;
    default: {
      const int code = event.GetKeyCode();
      // Letters and digits: their upper-case character is their key code.
      return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ? static_cast<WPARAM>(code) : 0;
    }
  }
}

// The character a char event carries, in the simulators' one-byte range.
WPARAM CharacterOf(const wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) return '\r';
  if (event.GetKeyCode() == WXK_BACK) return '\b';
  const wxChar unicode = event.GetUnicodeKey();
  return unicode != WXK_NONE && unicode < 256 ? static_cast<WPARAM>(unicode) : 0;
}

// How often the window takes in what the control fetched in the background.
constexpr int kWorkPollMs = 50;

}  // namespace

CSimulatorView::CSimulatorView(CSimulatorBarWnd* bar, CSimulatorBar& core)
    : wxWindow(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE), core_(core) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CSimulatorView::OnPaint, this);
  for (auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
    Bind(type, &CSimulatorView::OnMouse, this);
  Bind(wxEVT_KEY_DOWN, &CSimulatorView::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &CSimulatorView::OnKeyUp, this);
  Bind(wxEVT_CHAR, &CSimulatorView::OnChar, this);
}

void CSimulatorView::OnPaint(wxPaintEvent&) {
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) {
    wxPaintDC dc(this);
    return;
  }
  // Only the part to draw again is drawn and goes to the window: after a
  // commit that is the phone's screen, not the whole phone around it. The
  // control draws its whole area laid over pixels of that part alone.
  wxRect box = GetUpdateRegion().GetBox().Intersect(wxRect(size));
  if (box.IsEmpty()) box = wxRect(size);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(box.width) * box.height, 0x00D4D0C8);
  const ControlSurface surface{pixels.data(), box.width, box.height, box.width};
  core_.Draw(surface, ControlRect{-box.x, -box.y, size.x - box.x, size.y - box.y});
#ifdef __WXGTK3__
  // The control's 0x00RRGGBB words are cairo's RGB24 pixels as they stand:
  // they go to the toolkit's own (double-buffered) context with no image or
  // bitmap made of them at every paint.
  if (auto* cr = static_cast<cairo_t*>(GTKPaintContext())) {
    cairo_surface_t* drawn =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24,
                                            box.width, box.height, box.width * static_cast<int>(sizeof pixels[0]));
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, drawn, box.x, box.y);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(drawn);
    return;
  }
#endif
  wxAutoBufferedPaintDC dc(this);
  wxImage image(box.width, box.height, false);
  unsigned char* rgb = image.GetData();
  for (const std::uint32_t pixel : pixels) {
    rgb[0] = static_cast<unsigned char>(pixel >> 16);
    rgb[1] = static_cast<unsigned char>(pixel >> 8);
    rgb[2] = static_cast<unsigned char>(pixel);
    rgb += 3;
  }
  dc.DrawBitmap(wxBitmap(image), box.x, box.y);
}

void CSimulatorView::OnMouse(wxMouseEvent& event) {
  UINT message = WM_MOUSEMOVE;
  if (event.GetEventType() == wxEVT_LEFT_DOWN) message = WM_LBUTTONDOWN;
  if (event.GetEventType() == wxEVT_LEFT_DCLICK) message = WM_LBUTTONDBLCLK;
  if (event.GetEventType() == wxEVT_LEFT_UP) message = WM_LBUTTONUP;
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) SetFocus();
  core_.MouseMessage(message, event.LeftIsDown() ? MK_LBUTTON : 0, event.GetX(), event.GetY());
  event.Skip();
}

bool CSimulatorView::Forward(UINT message, wxKeyEvent& event) {
  const WPARAM code = message == WM_CHAR ? CharacterOf(event) : VirtualKey(event);
  return code != 0 && core_.PreTranslateKey(message, code, 0);
}

void CSimulatorView::OnKeyDown(wxKeyEvent& event) {
  // Taken by the control: no character is made of it.
  if (!Forward(WM_KEYDOWN, event)) event.Skip();
}

void CSimulatorView::OnKeyUp(wxKeyEvent& event) {
  // A navigation key acts as it is released: the phone may show another card.
  if (Forward(WM_KEYUP, event)) {
    tellmar::ui::CommandStatesMayHaveChanged();
  } else {
    event.Skip();
  }
}

void CSimulatorView::OnChar(wxKeyEvent& event) {
  if (!Forward(WM_CHAR, event)) event.Skip();
}

CSimulatorBarWnd::CSimulatorBarWnd(CSimulatorBar& core, std::function<void()> onClosed)
    : CBaseControlBar(TRUE, TRUE, TRUE), core_(core), onClosed_(std::move(onClosed)) {
  // The button first offers the screen-only view while the bar shows the whole device.
  SetCaptionButtonState(tellmar::ui::kHitTwoStateMin);
}

BOOL CSimulatorBarWnd::Create(wxWindow* parent) {
  const CSimulatorInfo* info = core_.Description();
  const wxString title = info ? wxString::FromUTF8(info->GetDisplayName()) : wxString();
  if (!CBaseControlBar::Create(title, parent, static_cast<UINT>(core_.CommandId()),
                               WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_SIZE_DYNAMIC)) {
    return FALSE;
  }
  view_ = new CSimulatorView(this, core_);
  Bind(wxEVT_SIZE, &CSimulatorBarWnd::OnBarSize, this);
  workTimer_.SetOwner(this);
  Bind(wxEVT_TIMER, &CSimulatorBarWnd::OnWorkTimer, this, workTimer_.GetId());
  // Its paint handler draws every pixel of the bar the phone leaves to be seen.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CSimulatorBarWnd::OnBarPaint, this);
  EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  return TRUE;
}

void CSimulatorBarWnd::InvalidateControl(const ControlRect* rect) {
  if (!view_) return;
  if (rect) {
    view_->RefreshRect(wxRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), false);
  } else {
    view_->Refresh(false);
  }
}

void CSimulatorBarWnd::DrawAreaChanged(int cx, int cy) {
  using tellmar::ui::BarOrientation;
  // The draw area is the bar's size wherever it is, and the least it takes. The
  // minimum goes first: the size is never set below the minimum it replaces, so a
  // smaller screen would otherwise keep the whole device's width.
  for (BarOrientation orientation : {BarOrientation::Horizontal, BarOrientation::Vertical, BarOrientation::Floating}) {
    Sizes().SetMinimum(orientation, {cx, cy});
    Sizes().Set(orientation, {cx, cy});
  }
  if (CDockManager* dock = GetDockManager()) dock->FitBarToRememberedSize(this);
  PlaceView();
  if (view_) view_->Refresh(false);
}

void CSimulatorBarWnd::WatchBackgroundWork() {
  if (!workTimer_.IsRunning()) workTimer_.Start(kWorkPollMs);
}

void CSimulatorBarWnd::OnWorkTimer(wxTimerEvent&) {
  if (!core_.DeliverFinishedWork()) workTimer_.Stop();
}

void CSimulatorBarWnd::PlaceView() {
  if (!view_) return;
  const wxSize client = GetClientSize();
  const int cx = core_.DrawAreaWidth(), cy = core_.DrawAreaHeight();
  // Centred when the bar is bigger than the draw area, else at the top left.
  view_->SetSize(client.x > cx ? (client.x - cx) / 2 : 0, client.y > cy ? (client.y - cy) / 2 : 0, cx, cy);
}

void CSimulatorBarWnd::OnBarSize(wxSizeEvent& event) {
  PlaceView();
  event.Skip();
}

void CSimulatorBarWnd::OnBarPaint(wxPaintEvent&) {
  // The phone drawn again exposes the bar under it as well: the bar's grey
  // goes only where the bar itself is to be seen, round a smaller phone.
  wxRegion bare = tellmar::ui::ExposedRegion(*this);
  if (view_ && view_->IsShown()) bare.Subtract(view_->GetRect());
  if (bare.IsEmpty()) return;
  wxPaintDC dc(this);
  dc.SetDeviceClippingRegion(bare);
  dc.SetBackground(wxBrush(wxColour(212, 208, 200)));
  dc.Clear();
}

void CSimulatorBarWnd::OnCaptionMinButton(tellmar::ui::Size* size) {
  CBaseControlBar::OnCaptionMinButton(size);
  core_.SetDrawMode(CSimulatorBar::kDrawScreen);
  if (size) *size = {core_.DrawAreaWidth(), core_.DrawAreaHeight()};
}

void CSimulatorBarWnd::OnCaptionMaxButton(tellmar::ui::Size* size) {
  CBaseControlBar::OnCaptionMaxButton(size);
  core_.SetDrawMode(CSimulatorBar::kDrawDevice);
  if (size) *size = {core_.DrawAreaWidth(), core_.DrawAreaHeight()};
}

void CSimulatorBarWnd::OnNcLButtonUp(int hitCode) {
  if (hitCode == tellmar::ui::kHitClose && onClosed_) onClosed_();
  CBaseControlBar::OnNcLButtonUp(hitCode);
}
