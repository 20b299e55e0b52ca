// The second simulator's screen: reading its display section and placing the window of lines.
#include "olduin/NokiaScreen.h"

#include <algorithm>

#include "simcommon/SkinReader.h"

using tellmar::xml::Node;

namespace {

// Reads the display section into display_ and moves the window of lines one line at a time.
// LoadSkin returns at the first value that fails to read, so the values before it stay set and
// FinishLoad does not run. The scroll methods shift both ends of the window together, without a
// range check of their own, and then pass the focus to FollowFocusTo.
constexpr SkinAttributes kByName = SkinAttributes::kByName;

}  // namespace

CNokiaScreen::CNokiaScreen(tellmar::canvas::FontLibrary* fonts) : CScreen(fonts) {
  rules_.resetRow = false;
  rules_.partlyShownLineCounts = true;
  rules_.focusedLookOfAnyLine = true;
}

CNokiaScreen::~CNokiaScreen() = default;

HRESULT CNokiaScreen::LoadSkin(const Node& display) {
  if (display.IsNull()) return E_POINTER;
  DisplaySection& d = display_;
  HRESULT hr = S_OK;
  if (FAILED(hr = ReadSkinSize(display, "//x", d.width))) return hr;
  if (FAILED(hr = ReadSkinSize(display, "//y", d.height))) return hr;
  if (FAILED(hr = ReadSkinColor(display, "//fgcolor", d.foreground, kByName))) return hr;
  if (FAILED(hr = ReadSkinColor(display, "//bgcolor", d.background, kByName))) return hr;

  // The font of an earlier load goes first, so a display without a status bar ends with none.
  statusFont_.reset();
  if (FAILED(hr = LoadStatusBar(display, kByName))) return hr;
  if (d.statusBar.shown) {
    // The soft-key labels are drawn in the status bar's font.
    if (FAILED(hr = ReadSkinFont(display, "//statusbararea//font", d.softKeyFont.face, d.softKeyFont.height, "size",
                                 kByName))) {
      return hr;
    }
    statusFont_ = MakeFont(d.softKeyFont);
  }
  if (FAILED(hr = LoadTitleBar(display, "size", kByName))) return hr;
  if (FAILED(hr = LoadScrollBar(display))) return hr;

  if (FAILED(hr = LoadBrowserArea(display))) return hr;
  d.softKeysShown = false;
  FinishLoad();
  return S_OK;
}

HRESULT CNokiaScreen::ScrollWindowUp() {
  --firstVisible_;
  --lastVisible_;
  // A window of 3 to 6 is now 2 to 5: the call gets 2, the line that came in, and 3, the old first
  // line.
  FollowFocusTo(firstVisible_, firstVisible_ + 1);
  return S_OK;
}

HRESULT CNokiaScreen::ScrollWindowDown() {
  ++firstVisible_;
  ++lastVisible_;
  FollowFocusTo(lastVisible_, lastVisible_ - 1);
  return S_OK;
}
