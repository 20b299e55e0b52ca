// The About box: the program's name, version and picture, and a link to the maker's web site.
#include "shell/wx/AboutDialog.h"

#include <wx/bmpbndl.h>
#include <wx/button.h>
#include <wx/font.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <filesystem>
#include <system_error>

#include "base/ProductTitle.h"
#include "shell/MakerAddresses.h"

// Builds everything in the constructor: an optional picture beside the texts, with the OK button
// in a row beneath. The members version_ and link_ keep their controls reachable after
// construction. A click on the link goes to openAddress if it is set by then, and otherwise to the
// toolkit's own handling.
CAboutDlg::CAboutDlg(wxWindow* parent, const std::string& fileVersion, const std::string& iconFile)
    : wxDialog(parent, wxID_ANY, "About Tellmar") {
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  std::error_code error;
  // The error_code form reports a missing or unreadable path as false instead of throwing, so the
  // box still opens, just without a picture.
  if (std::filesystem::is_regular_file(iconFile, error)) {
    const wxBitmapBundle picture = wxBitmapBundle::FromSVGFile(wxString::FromUTF8(iconFile), wxSize(64, 64));
    if (picture.IsOk()) columns->Add(new wxStaticBitmap(this, wxID_ANY, picture), 0, wxALL, 12);
  }

  auto* texts = new wxBoxSizer(wxVERTICAL);
  auto* name = new wxStaticText(this, wxID_ANY, tellmar::kProductTitle);
  name->SetFont(name->GetFont().Bold().Scaled(1.4f));
  texts->Add(name, 0, wxBOTTOM, 6);
  version_ = new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Version " + fileVersion));
  texts->Add(version_, 0, wxBOTTOM, 10);
  const std::string_view site = shell::MakerWebSite();
  link_ = new wxHyperlinkCtrl(this, wxID_ANY,
                              wxString::FromUTF8(shell::kMakerInvitation.data(), shell::kMakerInvitation.size()),
                              wxString::FromUTF8(site.data(), site.size()));
  link_->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) {
    if (openAddress) {
      openAddress(event.GetURL().utf8_string());
    } else {
      // Skipping passes the event on to the control's default handler, which opens the browser.
      // The branch above does not skip, so the address is not opened twice.
      event.Skip();
    }
  });
  texts->Add(link_, 0);
  columns->Add(texts, 1, wxTOP | wxRIGHT | wxBOTTOM, 12);

  auto* rows = new wxBoxSizer(wxVERTICAL);
  rows->Add(columns, 1, wxEXPAND);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  rows->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  // Fitting comes before centring because the centre depends on the final size.
  SetSizerAndFit(rows);
  CentreOnParent();
}
