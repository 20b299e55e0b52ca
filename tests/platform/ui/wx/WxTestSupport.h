// Running wx windows inside a test: the application object, turning the event loop, screenshots and pixels.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace tellmar::test {

/// Turns the event loop: pending events, idle handlers, paints, sizes.
void Pump(int rounds = 20);
/// Turns the event loop until `done` holds, or `limit` (stretched by
/// TELLMAR_TEST_TIME_SCALE) passed: false then. The limit only decides when
/// a wait has failed; a short one suits a wait that may rightly not end.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));

/// Sets one of the toolkit's integer or boolean settings (as the desktop
/// would) and gives back its value before; for the test to put it back.
int SetToolkitSetting(const char* name, int value);

/// Moves the toolkit's last round of command states (update-UI events at idle
/// time) to `ago` before now: the next round may then come, or must wait.
void SetLastStatesRound(std::chrono::milliseconds ago);

/// Runs `step` once, when a modal dialog is on the screen and has painted;
/// the test then starts the dialog, and `step` must end it.
void WhenModal(std::function<void()> step);
/// Sends `window`'s child button `id` a click, as the user's would.
void Click(wxWindow* window, int id);

/// Real input through the X server, as a user's mouse and keyboard give it
/// (the test extension, driven by the xdotool command). Each waits until the
/// events are sent and then turns the event loop; false when xdotool failed.
/// A click of `count` presses of the left button at a screen point.
bool XClick(wxPoint screen, int count = 1);
/// Types `text` key by key.
bool XType(const std::string& text);
/// Presses keys by their X names, for instance "Return" or "ctrl+s".
bool XKeys(const std::string& keys);

/// Photographs the whole virtual screen into build/screenshots/<name>.png
/// and returns the picture (empty when the screen could not be read).
wxImage SaveScreenshot(const std::string& name);
/// The colour of a screen pixel in a picture from SaveScreenshot.
wxColour PixelAt(const wxImage& shot, wxPoint screen);
/// How many pixels of `area` (screen coordinates) differ between two
/// pictures from SaveScreenshot, those of `except` left out.
int DifferingPixels(const wxImage& a, const wxImage& b, const wxRect& area, const wxRect& except = wxRect());

/// The screen photographed with a caret blinking at `strip` (screen
/// coordinates): once with every pixel there in `caret`, once without.
struct BlinkShots {
  wxImage on, off;
};
/// Photographs the screen (into screenshots/<name>.png) until it has shown
/// both; none when it does not.
std::optional<BlinkShots> WatchBlink(const std::string& name, const wxRect& strip, const wxColour& caret);

}  // namespace tellmar::test

/// Colours in test messages as "#RRGGBB".
inline void PrintTo(const wxColour& colour, std::ostream* os) {
  *os << (colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString() : std::string("(none)"));
}
