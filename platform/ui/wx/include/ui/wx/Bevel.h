// Raised and sunken three-dimensional frames in the system's colours, shared by the colour picker and the caption buttons.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "ui/ColorRef.h"

namespace tellmar::ui {

/// A one-pixel frame just inside `rect`: `topLeft` along the top and left
/// sides, `bottomRight` along the bottom and right.
void DrawFrame3d(wxDC& dc, const wxRect& rect, const wxColour& topLeft, const wxColour& bottomRight);
/// A one-pixel raised frame (highlight over shadow).
void DrawRaisedFrame(wxDC& dc, const wxRect& rect);
/// A one-pixel sunken frame (shadow over highlight).
void DrawSunkenFrame(wxDC& dc, const wxRect& rect);
/// The two-pixel raised edge of a popup window.
void DrawRaisedEdge(wxDC& dc, const wxRect& rect);

/// A stored colour as a toolkit colour and back.
inline wxColour ToWxColour(COLORREF color) { return wxColour(RedOf(color), GreenOf(color), BlueOf(color)); }
inline COLORREF FromWxColour(const wxColour& color) { return MakeColor(color.Red(), color.Green(), color.Blue()); }

}  // namespace tellmar::ui
