// Printing the source view's text in its colours, cut into pages between lines.
#pragma once

#include <wx/print.h>
#include <wx/stc/stc.h>

#include <vector>

/// The printer, paper and orientation the program prints with: chosen in
/// Print Setup, kept from one print to the next.
wxPrintData& ProgramPrintData();

/// Prints the text of a styled text editor as it is coloured there, on a
/// white ground, long lines wrapped, with a margin round every page. The
/// pages are counted before printing (`OnPreparePrinting`) on the same page
/// layout that prints them, and each page prints exactly its own range, so
/// no line is ever cut between two pages.
class CSourcePrintout final : public wxPrintout {
 public:
  /// The margin kept free round the text on every page, in millimetres.
  static constexpr double kMarginMillimetres = 15;

  CSourcePrintout(wxStyledTextCtrl& editor, const wxString& title);

  void OnPreparePrinting() override;
  bool HasPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnPrintPage(int page) override;

  /// The text position each page starts at, after `OnPreparePrinting`.
  const std::vector<long>& PageStarts() const { return starts_; }

 private:
  // Scales the printer's page to screen pixels (the editor's fonts print at
  // their size on screen) and gives the page's and the text's rectangles.
  bool SetUpPage(wxRect& page, wxRect& text);

  wxStyledTextCtrl& editor_;
  std::vector<long> starts_{0};
};
