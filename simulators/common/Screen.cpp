// The screen: reading the display section, the drawing surface, clearing and what is shown.
#include "simcommon/Screen.h"

#include <algorithm>

#include "canvas/FontLibrary.h"
#include "canvas/Picture.h"
#include "com/Unknown.h"
#include "simcommon/SkinReader.h"

using tellmar::canvas::Canvas;
using tellmar::canvas::Font;
using tellmar::canvas::FontDesc;
using tellmar::canvas::kBlack;
using tellmar::canvas::kWhite;
using tellmar::xml::Node;

// A null library means the shared one. A library passed in is used again whenever a skin is
// loaded, so it has to outlive the screen.
CScreen::CScreen(tellmar::canvas::FontLibrary* fonts)
    : fonts_(fonts ? fonts : &tellmar::canvas::FontLibrary::Shared()) {}

CScreen::~CScreen() = default;

// Reads the sections straight into display_ and stops at the first failure. What was read by then
// stays, but FinishLoad has not run, so the previous surface and selection are still in place.
HRESULT CScreen::LoadSkin(const Node& display) {
  if (display.IsNull()) return E_POINTER;
  DisplaySection& d = display_;
  HRESULT hr = S_OK;
  if (FAILED(hr = ReadSkinSize(display, "//x", d.width))) return hr;
  if (FAILED(hr = ReadSkinSize(display, "//y", d.height))) return hr;
  if (FAILED(hr = ReadSkinSize(display, "//devicex", d.deviceWidth))) return hr;
  if (FAILED(hr = ReadSkinSize(display, "//devicey", d.deviceHeight))) return hr;
  // A device size of zero in either direction makes the skin unusable, while the screen's own
  // width and height are not tested here.
  if (d.deviceWidth == 0 || d.deviceHeight == 0) return E_FAIL;

  // Set before each read, so that a read which leaves the colour alone gives black on white and
  // not the colours of a skin loaded earlier.
  d.foreground = kBlack;
  if (FAILED(hr = ReadSkinColor(display, "//fgcolor", d.foreground))) return hr;
  d.background = kWhite;
  if (FAILED(hr = ReadSkinColor(display, "//bgcolor", d.background))) return hr;

  if (FAILED(hr = LoadStatusBar(display, SkinAttributes::kExactlyThree))) return hr;

  if (FAILED(hr = LoadSoftKeys(display))) return hr;

  if (FAILED(hr = LoadTitleBar(display, "height", SkinAttributes::kExactlyThree))) return hr;

  if (FAILED(hr = LoadScrollBar(display))) return hr;

  // Set even when the skin has no browser area, so that these colours do not carry over from an
  // earlier skin.
  d.browserForeground = kBlack;
  d.browserBackground = kWhite;
  if (FAILED(hr = LoadBrowserArea(display))) return hr;
  if (d.browserArea.shown) {
    if (FAILED(hr = ReadSkinColor(display, "//browserarea/fgcolor", d.browserForeground))) return hr;
    if (FAILED(hr = ReadSkinColor(display, "//browserarea/bgcolor", d.browserBackground))) return hr;
  }

  FinishLoad();
  return S_OK;
}

// A skin without the area is valid: the result is S_OK with `shown` false and the old geometry
// wiped.
HRESULT CScreen::LoadBrowserArea(const Node& node) {
  display_.browserArea = SkinArea{};
  if (!SkinHasNode(node, "//browserarea")) return S_OK;
  display_.browserArea.shown = true;
  return ReadAreaGeometry(node, "browserarea", display_.browserArea);
}

// Runs last in a load because it needs the final sizes. The surface must exist before Clear, which
// otherwise does nothing, and Paint comes after both. A negative width or height is clamped to an
// empty surface.
void CScreen::FinishLoad() {
  // Only the screen's own rectangle is ever shown; a surface the size of the
  // largest screen would cost every simulator megabytes to clear.
  surface_ = std::make_unique<Canvas>(std::clamp(display_.width, 0, kSurfaceWidth),
                                      std::clamp(display_.height, 0, kSurfaceHeight));
  ResetSelection();
  atEnd_ = false;
  Clear();
  Paint();
}

// The skin's x and y are a width and a height, while xoffset and yoffset give the left and top
// position. For "browserarea" the first query is "//browserarea//x"; `area` may itself be a path,
// as LoadSoftKeys passes.
HRESULT CScreen::ReadAreaGeometry(const Node& node, const std::string& area, SkinArea& out) {
  const std::string prefix = "//" + area + "//";
  HRESULT hr = S_OK;
  if (FAILED(hr = ReadSkinSize(node, prefix + "x", out.width))) return hr;
  if (FAILED(hr = ReadSkinSize(node, prefix + "y", out.height))) return hr;
  if (FAILED(hr = ReadSkinPosition(node, prefix + "xoffset", out.left))) return hr;
  return ReadSkinPosition(node, prefix + "yoffset", out.top);
}

// Without a status bar only the area is reset; the two status colours keep their earlier values,
// so `shown` has to be checked before using them.
HRESULT CScreen::LoadStatusBar(const Node& node, SkinAttributes rule) {
  DisplaySection& d = display_;
  d.statusBar = SkinArea{};
  if (!SkinHasNode(node, "//statusbararea")) return S_OK;
  d.statusBar.shown = true;
  HRESULT hr = S_OK;
  if (FAILED(hr = ReadAreaGeometry(node, "statusbararea", d.statusBar))) return hr;
  if (FAILED(hr = ReadSkinColor(node, "//statusbararea/fgcolor", d.statusForeground, rule))) return hr;
  return ReadSkinColor(node, "//statusbararea/bgcolor", d.statusBackground, rule);
}

// The caller names the attribute that holds the font height and the rule for reading attributes;
// both are passed on to the skin readers.
HRESULT CScreen::LoadTitleBar(const Node& node, std::string_view heightAttribute, SkinAttributes rule) {
  DisplaySection& d = display_;
  d.titleBar = SkinArea{};
  if (!SkinHasNode(node, "//titlebararea")) return S_OK;
  d.titleBar.shown = true;
  HRESULT hr = S_OK;
  if (FAILED(hr = ReadAreaGeometry(node, "titlebararea", d.titleBar))) return hr;
  if (FAILED(hr = ReadSkinColor(node, "//titlebararea/fgcolor", d.titleForeground, rule))) return hr;
  if (FAILED(hr = ReadSkinColor(node, "//titlebararea/bgcolor", d.titleBackground, rule))) return hr;
  if (FAILED(hr = ReadSkinFont(node, "//titlebararea//font", d.titleFont.face, d.titleFont.height, heightAttribute,
                               rule))) {
    return hr;
  }
  // Made only after all the reads have succeeded, so a failed load keeps the previous font object
  // even though d.titleFont may have changed.
  titleFont_ = MakeFont(d.titleFont);
  return S_OK;
}

// When the skin has no soft keys, only the three `shown` flags are cleared; fonts, colours and
// geometry stay from before and mean nothing until the flags are set again.
HRESULT CScreen::LoadSoftKeys(const Node& node) {
  DisplaySection& d = display_;
  if (!SkinHasNode(node, "//softbuttons")) {
    d.softKeysShown = false;
    d.leftKey.shown = false;
    d.rightKey.shown = false;
    return S_OK;
  }
  HRESULT hr = S_OK;
  if (FAILED(hr = ReadSkinFont(node, "//softbuttons//font", d.softKeyFont.face, d.softKeyFont.height))) return hr;
  if (FAILED(hr = ReadSkinColor(node, "//softbuttons/fgcolor", d.softKeyForeground))) return hr;
  if (FAILED(hr = ReadSkinColor(node, "//softbuttons/bgcolor", d.softKeyBackground))) return hr;
  if (FAILED(hr = ReadSkinInt(node, "//softbuttons//drawstyle", d.drawStyle))) return hr;
  if (FAILED(hr = ReadSkinInt(node, "//softbuttons/presentationstyle", d.presentationStyle))) return hr;
  // Both keys are read the same way, each from its own path into its own area. A key is marked as
  // shown only after its geometry and alignment are in, and softKeysShown follows once both have
  // succeeded.
  for (const auto& [name, key] :
       {std::pair{"softbuttons//softbutton1", &d.leftKey}, std::pair{"softbuttons//softbutton2", &d.rightKey}}) {
    if (FAILED(hr = ReadAreaGeometry(node, name, *key))) return hr;
    if (FAILED(hr = ReadSkinInt(node, std::string("//") + name + "//align", key->align))) return hr;
    key->shown = true;
  }
  softKeyFont_ = MakeFont(d.softKeyFont);
  d.softKeysShown = true;
  return S_OK;
}

HRESULT CScreen::LoadScrollBar(const Node& node) {
  SkinArea& bar = display_.scrollBar;
  bar = SkinArea{};
  // Dropped before the check below, so that a skin without a scroll bar does not keep the pictures
  // of the previous one.
  strip_.reset();
  if (!SkinHasNode(node, "//scrollbararea")) return S_OK;
  bar.shown = true;
  if (const HRESULT hr = ReadAreaGeometry(node, "scrollbararea", bar); FAILED(hr)) return hr;

  // Bands beyond the drawing surface could never be shown.
  const int width = std::clamp(bar.width, 0, kSurfaceWidth);
  const int height = std::clamp(bar.height, 0, kSurfaceHeight);
  // One canvas holds the bands stacked from top to bottom in the order of kBands. With a height of
  // 20 they start at 0, 20, 40 and 60, so code that draws from the strip must use the same order
  // and the clamped height.
  strip_ = std::make_unique<Canvas>(width, kScrollBands * height);
  static constexpr const char* kBands[kScrollBands] = {"//scrollbararea//imagetop", "//scrollbararea//imagemiddle",
                                                       "//scrollbararea//imagebottom",
                                                       "//scrollbararea//imagenoscroll"};
  for (int band = 0; band < kScrollBands; ++band) {
    // A band whose picture is missing or broken stays as it was made.
    tellmar::com::ComPtr<IPicture> picture;
    // Compared with S_OK and not tested with FAILED, so that other success codes also skip the
    // band. One bad picture does not fail the skin.
    if (ReadSkinPicture(node, kBands[band], picture.GetAddressOf()) != S_OK || !picture) continue;
    (void)picture->Render(strip_.get(), 0, band * height, width, height);
  }
  return S_OK;
}

// The height is negated, so 12 becomes -12; in the Windows font convention a negative height asks
// for the character height and not the cell height.
std::unique_ptr<Font> CScreen::MakeFont(const SkinFont& font) const {
  return fonts_->CreateFont(FontDesc{font.face, -font.height, tellmar::canvas::FW_NORMAL, false, false});
}

// Erases pixels only: the card, focus and scroll position are kept, and nothing is painted until
// Paint is called.
HRESULT CScreen::Clear() {
  // A skin that never made the surface leaves nothing to clear.
  if (!surface_) return S_OK;
  surface_->FillRect(tellmar::canvas::Rect{0, 0, display_.width, display_.height}, display_.background);
  return S_OK;
}

// Here -1 stands for no line. Nothing is redrawn, so FinishLoad follows it with Clear and Paint.
HRESULT CScreen::ResetSelection() {
  card_ = nullptr;
  firstVisible_ = -1;
  lastVisible_ = -1;
  focus_ = -1;
  anchor_ = kAnchorTop;
  return S_OK;
}

// Starts the card at its top with no line focused. The card and these fields are set before
// ScrollTo, and Paint comes last so that it shows the position ScrollTo settled on. Only Paint's
// result is returned.
HRESULT CScreen::ShowCard(CCardCanvas* card) {
  card_ = card;
  focus_ = -1;
  firstVisible_ = 0;
  anchor_ = kAnchorTop;
  ScrollTo(-1, kAnchorTop, -1);
  return Paint();
}

// Null when no card is shown, so callers must test the result.
CCardElement* CScreen::FocusedLine() const { return card_ ? card_->Element(focus_) : nullptr; }

int CScreen::LineCount() const { return card_ ? card_->ElementCount() : 0; }

// A missing card and an index for which the card has no element both give 0, so heights can be
// added up without checking each line first.
int CScreen::LineHeight(int index) const {
  const CCardElement* line = card_ ? card_->Element(index) : nullptr;
  return line ? line->height : 0;
}
