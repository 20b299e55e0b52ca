// Painting of captions: the colour ramp behind them, their title font and their buttons.
#include "ui/wx/CaptionPaint.h"

#include <wx/dcscreen.h>
#include <wx/fontenum.h>
#include <wx/settings.h>

#include "ui/wx/Bevel.h"

namespace tellmar::ui {

// Supplies the colours, font, background ramp and buttons of a caption as separate steps that
// share no state except the font face, which is looked up once. The caller paints the background
// before the buttons, since these draw only a frame and a glyph over what is there.
CaptionColours GetCaptionColours(bool active) {
  CaptionColours colours;
  if (active) {
    colours.from = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
    colours.to = wxSystemSettings::GetColour(wxSYS_COLOUR_GRADIENTACTIVECAPTION);
    // Black is taken as "no gradient colour known" and replaced by a fixed light blue; the
    // inactive branch uses grey.
    if (colours.to == *wxBLACK) colours.to = wxColour(0xA6, 0xCA, 0xF0);
  } else {
    colours.from = wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION);
    colours.to = wxSystemSettings::GetColour(wxSYS_COLOUR_GRADIENTINACTIVECAPTION);
    if (colours.to == *wxBLACK) colours.to = wxColour(0xC0, 0xC0, 0xC0);
  }
  return colours;
}

void PaintCaptionBackground(wxDC& dc, bool active, bool horizontal, const wxRect& rect) {
  if (rect.IsEmpty()) return;
  const CaptionColours colours = GetCaptionColours(active);
  dc.GradientFillLinear(rect, colours.from, colours.to, horizontal ? wxEAST : wxSOUTH);
}

wxFont CaptionFont(const wxWindow* window) {
  static const wxString face = wxFontEnumerator::IsValidFacename("Tahoma") ? "Tahoma" : "Arial";
  const wxSize dpi = window ? window->GetDPI() : wxScreenDC().GetPPI();
  // Points shrink as the resolution grows, so the pixel height stays the same: 8.5 points at 96
  // dpi and about 5.67 at 144 dpi both give about 11.3 pixels.
  const double points = 8.5 * 96.0 / (dpi.y > 0 ? dpi.y : 96);
  return wxFont(wxFontInfo(points).FaceName(face));
}

void PaintCaptionButton(wxDC& dc, const CCaptionButton& button) {
  const wxRect square(button.origin.x, button.origin.y, kCaptionButtonSize, kCaptionButtonSize);
  // Pushed wins over raised; with neither set the button has no frame.
  if (button.pushed) {
    DrawSunkenFrame(dc, square);
  } else if (button.raised) {
    DrawRaisedFrame(dc, square);
  }
  // The glyph's 7 x 7 cell, two pixels in.
  const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
  const int x = square.x + 2, y = square.y + 2;
  dc.SetPen(wxPen(ink));
  dc.SetBrush(wxBrush(ink));
  switch (button.glyph) {
    case 'r':  // the close cross, two pixels thick
      for (int d = 0; d < 2; ++d) {
        // The end points lie one past the cell because DrawLine omits them: with d = 0 the last
        // pixel is x + 6, y + 6. With d = 1 the strokes move one pixel aside and are one shorter,
        // which keeps them inside the cell.
        dc.DrawLine(x + d, y, x + 7, y + 7 - d);
        dc.DrawLine(x, y + d, x + 7 - d, y + 7);
        dc.DrawLine(x + 6 - d, y, x - 1, y + 7 - d);
        dc.DrawLine(x + 6, y + d, x - 1 + d, y + 7);
      }
      break;
    case 't': {  // pointing up
      const wxPoint up[3] = {{x, y + 5}, {x + 6, y + 5}, {x + 3, y + 2}};
      dc.DrawPolygon(3, up);
      break;
    }
    case 'u': {  // pointing down
      const wxPoint down[3] = {{x, y + 2}, {x + 6, y + 2}, {x + 3, y + 5}};
      dc.DrawPolygon(3, down);
      break;
    }
    default: break;
  }
}

}  // namespace tellmar::ui
