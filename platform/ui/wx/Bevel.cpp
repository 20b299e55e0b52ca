// Raised and sunken three-dimensional frames in the system's colours, shared by the colour picker and the caption buttons.
#include "ui/wx/Bevel.h"

#include <wx/settings.h>

namespace tellmar::ui {

// Draws one-pixel frames from two colours, and builds raised, sunken and double-ringed looks by
// choosing which system colours go to which sides. A DrawLine leaves out its end point, so the
// four strokes are chained to close the corners.
void DrawFrame3d(wxDC& dc, const wxRect& rect, const wxColour& topLeft, const wxColour& bottomRight) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const int left = rect.x, top = rect.y, right = rect.GetRight(), bottom = rect.GetBottom();
  dc.SetPen(wxPen(topLeft));
  dc.DrawLine(left, bottom, left, top);
  dc.DrawLine(left, top, right, top);
  dc.SetPen(wxPen(bottomRight));
  dc.DrawLine(right, top, right, bottom);
  // Ending at left - 1 paints the left column too. For a 10 x 10 rectangle at 0,0 this covers x 9
  // down to 0, so the bottom-left corner takes the bottomRight colour.
  dc.DrawLine(right, bottom, left - 1, bottom);
}

void DrawRaisedFrame(wxDC& dc, const wxRect& rect) {
  DrawFrame3d(dc, rect, wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT),
              wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW));
}

void DrawSunkenFrame(wxDC& dc, const wxRect& rect) {
  DrawFrame3d(dc, rect, wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW),
              wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT));
}

void DrawRaisedEdge(wxDC& dc, const wxRect& rect) {
  DrawFrame3d(dc, rect, wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT),
              wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW));
  // The inner ring lies one pixel in; for a rectangle of 2 x 2 or less nothing is left and
  // DrawFrame3d returns at once.
  DrawFrame3d(dc, wxRect(rect).Deflate(1), wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT),
              wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW));
}

}  // namespace tellmar::ui
