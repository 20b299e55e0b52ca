// Painting of captions: the colour ramp behind them, their title font and their buttons.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/window.h>

#include "ui/CaptionButton.h"

namespace tellmar::ui {

/// The two ends of a caption's ramp: the system's caption colour and its
/// gradient colour, active or inactive. A gradient colour of black stands
/// for "none" and is replaced by light blue (active) or light grey.
struct CaptionColours {
  wxColour from;
  wxColour to;
};
CaptionColours GetCaptionColours(bool active);

/// Fills `rect` with the caption ramp: left to right when `horizontal`,
/// else top to bottom.
void PaintCaptionBackground(wxDC& dc, bool active, bool horizontal, const wxRect& rect);

/// The face captions are written in: "Tahoma" when it is installed, else
/// "Arial"; 8.5 points at 96 dots per inch, the same pixel size on every
/// screen.
wxFont CaptionFont(const wxWindow* window);

/// A caption button in its square: sunken while pushed, raised while the
/// mouse is over it, with its glyph in the button-text colour.
void PaintCaptionButton(wxDC& dc, const CCaptionButton& button);

}  // namespace tellmar::ui
