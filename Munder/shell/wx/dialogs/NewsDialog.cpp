// The splash and product-news window: the program's name drawn at once, the page put in its place once loaded.
#include "shell/wx/NewsDialog.h"

#include <wx/bmpbndl.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <filesystem>

#include "base/ProductTitle.h"
#include "shell/ProductNews.h"
#include "ui/wx/EventWait.h"

// Fills one panel, area_, with two windows in turn: waiting_, which paints the program's name, and
// later the page's view. ShowWaiting comes first and puts the window on screen without a modal
// loop; ShowPage then swaps in the view and may resize the window to suit it. OnAreaSize keeps
// both windows as large as the panel through every resize.
CNewsDialog::CNewsDialog(wxWindow* parent, const std::string& iconFile)
    : wxDialog(parent, wxID_ANY, tellmar::kProductTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // The page's area: the program's name until the page comes, then the page.
  area_ = new wxPanel(this, 1207);
  area_->Bind(wxEVT_SIZE, &CNewsDialog::OnAreaSize, this);
  waiting_ = new wxPanel(area_, wxID_ANY);
  waiting_->SetBackgroundColour(*wxWHITE);
  std::error_code error;
  const wxBitmapBundle icon = std::filesystem::is_regular_file(iconFile, error)
                                  ? wxBitmapBundle::FromSVGFile(wxString::FromUTF8(iconFile), wxSize(64, 64))
                                  : wxBitmapBundle();
  // The icon is captured by value because painting goes on long after the constructor's local has
  // gone.
  waiting_->Bind(wxEVT_PAINT, [this, icon](wxPaintEvent&) {
    wxPaintDC dc(waiting_);
    const wxSize size = waiting_->GetClientSize();
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(font.GetPointSize() * 2);
    font.MakeBold();
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(0x30, 0x4c, 0x6c));
    const wxSize text = dc.GetTextExtent(tellmar::kProductTitle);
    const wxBitmap picture = icon.IsOk() ? icon.GetBitmap(waiting_->FromDIP(wxSize(64, 64))) : wxBitmap();
    const int gap = picture.IsOk() ? waiting_->FromDIP(16) : 0;
    // Picture, gap and text are centred as one block. In a panel 400 wide, a 64 picture, a 16 gap
    // and 200 of text make 280, so the picture starts at 60 and the text at 140. Without a picture
    // both its width and the gap are 0.
    const int width = (picture.IsOk() ? picture.GetWidth() : 0) + gap + text.x;
    int x = (size.x - width) / 2;
    if (picture.IsOk()) {
      dc.DrawBitmap(picture, x, (size.y - picture.GetHeight()) / 2, true);
      x += picture.GetWidth() + gap;
    }
    dc.DrawText(tellmar::kProductTitle, x, (size.y - text.y) / 2);
  });
  sizer->Add(area_, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 8);
  sizer->Add(buttons, 0, wxEXPAND);
  SetSizer(sizer);
  // The window's own size until the page gives it one.
  SetSize(ConvertDialogToPixels(wxSize(356, 239)));
}

wxWindow* CNewsDialog::PageArea() const { return area_; }

void CNewsDialog::OnAreaSize(wxSizeEvent& event) {
  const wxSize size = area_->GetClientSize();
  waiting_->SetSize(size);
  // Null until ShowPage has been given a view, though size events arrive from the start.
  if (page_ != nullptr) page_->SetSize(size);
  event.Skip();
}

void CNewsDialog::ShowWaiting(std::chrono::milliseconds limit) {
  CentreOnParent();
  Show();
  // Drawn before the slow part (the web engine, the page) begins.
  (void)tellmar::ui::WaitUntilDrawn(*waiting_, limit);
}

void CNewsDialog::ShowPage(const NewsPageView& page) {
  // Stored before the test, so a null view leaves the waiting panel showing and OnAreaSize with
  // nothing more to size.
  page_ = page.view;
  if (page_ == nullptr) return;
  // Sized before the waiting panel is hidden, so the view already fills the area when it is
  // uncovered.
  page_->SetSize(area_->GetClientSize());
  waiting_->Hide();
  // A page without measurements is still shown, but the window keeps its present size.
  if (!page.measured) return;
  CNewsSizing sizing;
  GetSize(&sizing.windowWidth, &sizing.windowHeight);
  area_->GetClientSize(&sizing.viewWidth, &sizing.viewHeight);
  area_->GetPosition(&sizing.viewLeft, &sizing.viewTop);
  sizing.scrollWidth = page.scrollWidth;
  sizing.scrollHeight = page.scrollHeight;
  // The display this window is on, less the space taken by task bars and the like.
  const wxRect desktop = wxDisplay(this).GetClientArea();
  sizing.desktopWidth = desktop.width;
  sizing.desktopHeight = desktop.height;
  sizing.captionHeight = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this);
  // GetMetric gives -1 where the platform cannot tell, so a usual height stands in.
  if (sizing.captionHeight < 0) sizing.captionHeight = 24;
  sizing.formatContent = page.formatContent;
  const CNewsWindowSize size = NewsWindowSize(sizing);
  // The resize reaches the view through OnAreaSize. Centring has to follow it, as it works from
  // the new size.
  SetSize(size.width, size.height);
  if (size.centre) CentreOnParent();
}
