// What every simulator control is: ISimulator over a browser engine and a device frame, drawn into the host's surface.
#include "simcommon/SimulatorControl.h"

#include <algorithm>
#include <cstring>

#include "base/NoThrow.h"
#include "com/Bstr.h"
#include "xml/Document.h"

using tellmar::canvas::Canvas;
using tellmar::canvas::Rect;
using tellmar::com::BstrView;

namespace {

// Joins a browser engine and a device frame into one control that a host can embed.
// InitFromStream, InitFromFile and InitFromXML each obtain a description node and pass it to
// InitFromNode, which spreads its sections over the engine's screen, its parser and the frame.
// Afterwards decks go to the engine and window messages to the frame, while repaint requests
// travel back through Invalidate to the site. Initialisation can succeed once only; until then
// DrawOn shows a fixed text, and GetDrawArea and FetchURL fail. CSkinNode carries an already
// parsed node through the IUnknown that InitFromXML accepts.
class CSkinNode final : public tellmar::com::ComObject<ISkinNode> {
 public:
  explicit CSkinNode(tellmar::xml::Node node) : node_(std::move(node)) {}
  HRESULT GetNode(tellmar::xml::Node* node) override {
    if (!node) return E_POINTER;
    *node = node_;
    return S_OK;
  }

 private:
  tellmar::xml::Node node_;
};

// Descriptions are read as they stand: nothing is fetched for them.
tellmar::xml::Document ParseDescription(tellmar::Result<tellmar::xml::Document> parsed) {
  // A failed parse becomes an empty document, so callers have just IsNull to test.
  return parsed.ok() ? std::move(*parsed) : tellmar::xml::Document();
}

// A failing query gives an empty node, the same as a section that is not there, so callers cannot
// tell the two apart.
tellmar::xml::Node SelectSection(const tellmar::xml::Node& description, const char* xpath) {
  auto found = description.SelectSingleNode(xpath);
  return found.ok() ? *found : tellmar::xml::Node();
}

}  // namespace

// The caller receives the object's reference and must release it. On failure the output pointer is
// not written.
HRESULT CreateSkinNode(const tellmar::xml::Node& node, ISkinNode** out) {
  if (!out) return E_POINTER;
  auto object = tellmar::com::Make<CSkinNode>(node);
  if (!object) return E_OUTOFMEMORY;
  *out = object.Detach();
  return S_OK;
}

CSimulatorControlCore::CSimulatorControlCore(std::unique_ptr<CSimulatorBrowser> engine, std::string uninitialisedText)
    : engine_(std::move(engine)), uninitialisedText_(std::move(uninitialisedText)) {
  // The callback holds a bare pointer to this control, so the engine must not call it once the
  // control is gone.
  engine_->SetScreenInvalidator([this] { frame_.InvalidateScreen(); });
}

CSimulatorControlCore::~CSimulatorControlCore() = default;

void CSimulatorControlCore::ReadName(const std::string&) {}

// A null rectangle stands for the whole control. Without a site the request is dropped.
void CSimulatorControlCore::Invalidate(const Rect* rect) {
  if (!site_) return;
  if (!rect) {
    (void)site_->InvalidateRect(nullptr);
    return;
  }
  const ControlRect area{rect->left, rect->top, rect->right, rect->bottom};
  (void)site_->InvalidateRect(&area);
}

HRESULT CSimulatorControlCore::InitFromStream(IStream* pstm) {
  return tellmar::NoThrow([&]() -> HRESULT {
    // Tested before the stream is read, so a refused second call does not move the caller's
    // stream.
    if (initialised_) return E_FAIL;
    if (!pstm) return E_POINTER;
    std::string bytes;
    if (FAILED(tellmar::com::ReadStreamToEnd(pstm, &bytes))) return E_FAIL;
    tellmar::xml::Document document = ParseDescription(tellmar::xml::Document::ParseBytes(bytes));
    if (document.IsNull()) return E_FAIL;
    return InitFromNode(document.AsNode());
  });
}

HRESULT CSimulatorControlCore::InitFromFile(BSTR strFilename) {
  return tellmar::NoThrow([&]() -> HRESULT {
    if (initialised_) return E_FAIL;
    const std::string path(BstrView(strFilename));
    if (path.empty()) return E_FAIL;
    tellmar::xml::Document document = ParseDescription(tellmar::xml::Document::ParseFile(path));
    if (document.IsNull()) return E_FAIL;
    return InitFromNode(document.AsNode());
  });
}

HRESULT CSimulatorControlCore::InitFromXML(IUnknown* punk) {
  return tellmar::NoThrow([&]() -> HRESULT {
    if (initialised_ || !punk) return E_FAIL;
    tellmar::com::ComPtr<ISkinNode> source;
    // Any object that answers for ISkinNode will do, not just the ones CreateSkinNode makes.
    if (FAILED(punk->QueryInterface(ISkinNode::kIid, reinterpret_cast<void**>(source.GetAddressOf())))) return E_FAIL;
    tellmar::xml::Node node;
    if (FAILED(source->GetNode(&node)) || !node) return E_FAIL;
    return InitFromNode(node);
  });
}

// The flag is set only after ReadSections has succeeded, so a failed attempt can be repeated. The
// repaint then replaces the uninitialised text.
HRESULT CSimulatorControlCore::InitFromNode(const tellmar::xml::Node& description) {
  if (initialised_) return E_FAIL;
  if (const HRESULT hr = ReadSections(description); FAILED(hr)) return hr;
  initialised_ = true;
  Invalidate(nullptr);
  return S_OK;
}

// The results of the single sections are dropped on purpose of the flow here: a description
// without a display or parser section still initialises the control.
HRESULT CSimulatorControlCore::ReadSections(const tellmar::xml::Node& description) {
  (void)engine_->Screen().LoadSkin(SelectSection(description, "//display"));
  (void)engine_->SetupParser(SelectSection(description, "//parser"));
  if (const tellmar::xml::Node name = SelectSection(description, "//name")) ReadName(name.Text());
  LoadFrame(description);
  return S_OK;
}

tellmar::xml::Node CSimulatorControlCore::Section(const tellmar::xml::Node& description, const char* xpath) {
  return SelectSection(description, xpath);
}

// The frame gets plain pointers to the engine and its screen, which this control owns, and a
// callback that brings its repaint requests to Invalidate.
void CSimulatorControlCore::LoadFrame(const tellmar::xml::Node& description) {
  (void)frame_.LoadSkin(SelectSection(description, "//userinterface"), engine_.get(), &engine_->Screen(),
                        [this](const Rect* rect) { Invalidate(rect); });
}

// A null host is refused, so a host can be replaced through this call but not taken away.
HRESULT CSimulatorControlCore::SetHost(ISimulatorHost* psimhost) {
  if (!psimhost) return E_POINTER;
  engine_->SetHost(psimhost);
  return S_OK;
}

// The answer depends on the draw mode: the display's size, the size of the device skin, or a fixed
// layout for the remaining mode. SelectDrawMode therefore changes what this returns.
HRESULT CSimulatorControlCore::GetDrawArea(int* pcx, int* pcy) {
  if (!pcx || !pcy) return E_POINTER;
  if (!initialised_) return E_FAIL;
  const auto& display = engine_->Screen().Display();
  switch (frame_.DrawMode()) {
    case CDeviceFrame::kDrawScreen:
      *pcx = display.width;
      *pcy = display.height;
      break;
    case CDeviceFrame::kDrawDevice: {
      const tellmar::canvas::Size skin = frame_.SkinSize();
      *pcx = skin.cx;
      *pcy = skin.cy;
      break;
    }
    // A display 120 wide gives 480 by 800. The product is formed in 64 bits, so a huge width from
    // a skin is clamped rather than overflowing an int.
    default:
      *pcx = tellmar::canvas::ClampToInt(4LL * display.width);
      *pcy = 800;
      break;
  }
  return S_OK;
}

HRESULT CSimulatorControlCore::SelectDrawMode(int nDrawMode) {
  // The range test relies on the modes being consecutive numbers, with kDrawScreen lowest and
  // kDrawCardBitmaps highest.
  if (nDrawMode < CDeviceFrame::kDrawScreen || nDrawMode > CDeviceFrame::kDrawCardBitmaps) return E_FAIL;
  frame_.SetDrawMode(nDrawMode);
  Invalidate(nullptr);
  return S_OK;
}

HRESULT CSimulatorControlCore::ClearDisplay() {
  (void)engine_->Screen().Clear();
  frame_.InvalidateScreen();
  return S_OK;
}

HRESULT CSimulatorControlCore::LoadStream(IStream* pstm, BSTR strUrl) {
  return tellmar::NoThrow([&]() -> HRESULT {
    if (!pstm) return E_POINTER;
    // Keeps a reference for the length of the call, so the stream outlives whatever the engine
    // releases while loading.
    tellmar::com::ComPtr<IStream> hold(pstm);
    // A deck the engine refuses is not reported to the caller: the display is cleared and the
    // result is still S_OK.
    if (SUCCEEDED(engine_->LoadStream(pstm, std::string(BstrView(strUrl))))) {
      frame_.InvalidateScreen();
    } else {
      (void)ClearDisplay();
    }
    return S_OK;
  });
}

HRESULT CSimulatorControlCore::FetchURL(BSTR strUrl) {
  return tellmar::NoThrow([&]() -> HRESULT {
    if (!initialised_) return E_FAIL;
    std::string mimeType;
    tellmar::com::ComPtr<IStream> stream;
    const HRESULT hr = engine_->Loader().Fetch(std::string(BstrView(strUrl)), mimeType, stream.GetAddressOf());
    // Success without a stream counts as a failure too, since LoadStream needs one.
    if (FAILED(hr) || !stream) return E_FAIL;
    return LoadStream(stream.Get(), strUrl);
  });
}

// A null site detaches the control; Invalidate then does nothing.
HRESULT CSimulatorControlCore::SetSite(IControlSite* site) {
  site_ = tellmar::com::ComPtr<IControlSite>(site);
  return S_OK;
}

void CSimulatorControlCore::DrawOn(Canvas& dc, const Rect& bounds) {
  if (initialised_) {
    frame_.Draw(dc, bounds);
    return;
  }
  dc.FillRect(bounds, tellmar::canvas::kWhite);
  dc.FrameRect(bounds, tellmar::canvas::kBlack);
  const UINT align = dc.SetTextAlign(tellmar::canvas::TA_CENTER | tellmar::canvas::TA_BASELINE);
  const int mode = dc.SetBkMode(tellmar::canvas::TRANSPARENT);
  dc.TextOut((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2, uninitialisedText_);
  // The alignment and background mode go back to what the canvas had before, so the placeholder
  // leaves no settings behind.
  dc.SetBkMode(mode);
  dc.SetTextAlign(align);
}

HRESULT CSimulatorControlCore::Draw(const ControlSurface* target, const ControlRect* bounds) {
  if (!target || !bounds || !target->pixels) return E_POINTER;
  return tellmar::NoThrow([&]() -> HRESULT {
    // The control draws into a canvas of its area laid over the host's pixels, so what
    // it does not paint stays the host's.
    const int left = std::max(bounds->left, 0);
    const int top = std::max(bounds->top, 0);
    const int right = std::min(bounds->right, target->width);
    const int bottom = std::min(bounds->bottom, target->height);
    // An area wholly outside the surface is a success with nothing to draw.
    if (right <= left || bottom <= top) return S_OK;
    Canvas canvas(right - left, bottom - top);
    for (int y = top; y < bottom; ++y) {
      // Stride and left are added to the pixel pointer unscaled, so they count its elements, while
      // the length of the copy is in bytes.
      std::memcpy(canvas.Row(y - top), target->pixels + static_cast<std::size_t>(y) * target->stride + left,
                  sizeof(std::uint32_t) * (right - left));
    }
    // The full bounds are kept and only shifted: bounds from -10 to 90 on a surface 80 wide give a
    // canvas of 80 and an area from -10 to 90, so clipping does not squeeze the picture.
    const Rect area{bounds->left - left, bounds->top - top, bounds->right - left, bounds->bottom - top};
    DrawOn(canvas, area);
    // Written back only when drawing has finished; an exception in DrawOn leaves the host's pixels
    // as they were.
    for (int y = top; y < bottom; ++y) {
      std::memcpy(target->pixels + static_cast<std::size_t>(y) * target->stride + left, canvas.Row(y - top),
                  sizeof(std::uint32_t) * (right - left));
    }
    return S_OK;
  });
}

// S_OK says that work is still under way and S_FALSE that none is left. Delivery comes first, so
// the answer describes what remains after it.
HRESULT CSimulatorControlCore::DeliverFinishedWork() {
  engine_->DeliverBackgroundWork();
  return engine_->BackgroundWorkPending() ? S_OK : S_FALSE;
}

// Returns S_OK for a message it has taken and S_FALSE for one it leaves to the caller.
HRESULT CSimulatorControlCore::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  bool handled = false;
  // The low half of lParam is x and the high half is y: 0x00200010 gives x 16 and y 32.
  const int x = static_cast<int>(static_cast<std::uint32_t>(lParam) & 0xFFFF);
  const int y = static_cast<int>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFF);
  const int flags = static_cast<int>(wParam & MK_LBUTTON);
  // The four arrow keys have consecutive codes from VK_LEFT to VK_DOWN, so one range covers them.
  const bool navigationKey = wParam == VK_BACK || (wParam >= VK_LEFT && wParam <= VK_DOWN);
  switch (message) {
    case WM_MOUSEMOVE:
      frame_.OnMouseMove(x, y, flags);
      answer = 1, handled = true;
      break;
    case WM_LBUTTONDOWN:
    // Windows sends this in place of the second button-down of a quick pair, so without it every
    // other fast click would be lost.
    case WM_LBUTTONDBLCLK:
      frame_.OnButtonDown(x, y, flags);
      answer = 1, handled = true;
      break;
    case WM_LBUTTONUP:
      frame_.OnButtonUp(x, y, flags);
      answer = 1, handled = true;
      break;
    case WM_KEYDOWN:
      // Taken so that no character follows; the key acts on its key-up.
      if (navigationKey) answer = 1, handled = true;
      break;
    case WM_KEYUP:
      if (navigationKey) {
        frame_.DispatchKey(static_cast<int>(wParam));
        answer = 1, handled = true;
      }
      break;
    // Keys outside the navigation set act here as characters; their key-down and key-up are left
    // unhandled above.
    case WM_CHAR:
      frame_.DispatchKey(static_cast<int>(wParam));
      answer = 1, handled = true;
      break;
    default: break;
  }
  if (result) *result = answer;
  return handled ? S_OK : S_FALSE;
}
