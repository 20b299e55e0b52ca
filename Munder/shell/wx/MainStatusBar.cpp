// The main frame's status bar: a stretching message pane and the pane whose icon tells whether the page parses.
#include "shell/wx/MainStatusBar.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <memory>

namespace shell {

namespace {

// A 16x16 round sign: a tick on green, or a cross on red.
wxBitmap DrawSign(bool good) {
  wxImage image(16, 16);
  image.InitAlpha();
  for (int i = 0; i < 16 * 16; ++i) image.GetAlpha()[i] = 0;
  wxBitmap bitmap(image, 32);
  wxMemoryDC dc(bitmap);
  std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
  if (!gc) return bitmap;
  gc->SetPen(wxPen(good ? wxColour(40, 110, 40) : wxColour(140, 20, 20)));
  gc->SetBrush(wxBrush(good ? wxColour(70, 170, 70) : wxColour(210, 50, 40)));
  gc->DrawEllipse(1, 1, 14, 14);
  gc->SetPen(wxPen(*wxWHITE, 2));
  if (good) {
    gc->StrokeLine(4.5, 8, 7, 10.5);
    gc->StrokeLine(7, 10.5, 11.5, 5);
  } else {
    gc->StrokeLine(5, 5, 11, 11);
    gc->StrokeLine(11, 5, 5, 11);
  }
  return bitmap;
}

}  // namespace

wxBitmap CMainStatusBar::GoodIcon() {
  static const wxBitmap icon = DrawSign(true);
  return icon;
}

wxBitmap CMainStatusBar::BadIcon() {
  static const wxBitmap icon = DrawSign(false);
  return icon;
}

CMainStatusBar::CMainStatusBar(wxWindow* parent) : wxStatusBar(parent, wxID_ANY) {
  // The icon pane is as wide as five blanks, and never narrower than its icon.
  const int width = std::max(GetTextExtent("     ").x, 16) + 8;
  const int widths[] = {-1, width};
  SetFieldsCount(2, widths);
  // It starts good: the bad sign is drawn only when first shown.
  iconPane_ = new wxStaticBitmap(this, wxID_ANY, GoodIcon());
  good_ = TRUE;
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    PlaceIcon();
    event.Skip();
  });
  PlaceIcon();
}

void CMainStatusBar::PlaceIcon() {
  wxRect pane;
  if (!GetFieldRect(1, pane) || pane.IsEmpty()) pane = wxRect(GetClientSize().x - 24, 0, 24, GetClientSize().y);
  const wxSize icon(16, 16);
  iconPane_->SetSize(pane.x + (pane.width - icon.x) / 2, pane.y + (pane.height - icon.y) / 2, icon.x, icon.y);
}

void CMainStatusBar::SetStatusIcon(BOOL bad) {
  if (!bad && !good_) {
    iconPane_->SetBitmap(GoodIcon());
    good_ = TRUE;
  } else if (bad && good_) {
    iconPane_->SetBitmap(BadIcon());
    good_ = FALSE;
  }
}

void CMainStatusBar::ShowParseStatus(bool good, const std::string& message) {
  SetStatusIcon(!good);
  if (good) {
    if (!paneEmptied_) SetStatusText(wxEmptyString, 0);
    paneEmptied_ = true;
  } else {
    SetStatusText(wxString::FromUTF8(message), 0);
    paneEmptied_ = false;
  }
}

}  // namespace shell
