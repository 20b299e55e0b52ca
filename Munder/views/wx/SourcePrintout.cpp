// Printing the source view's text in its colours, cut into pages between lines.
#include "views/wx/SourcePrintout.h"

#include <algorithm>

#include "views/PrintPages.h"

// Prints the editor's text page by page, and keeps one set of print settings for the whole
// program. Preparing measures the text without drawing and stores each page's start in starts_,
// which the page count and the drawing then read. Both passes take their rectangles from
// SetUpPage, so the pages break where they were measured.
wxPrintData& ProgramPrintData() {
  static wxPrintData data;
  return data;
}

CSourcePrintout::CSourcePrintout(wxStyledTextCtrl& editor, const wxString& title)
    : wxPrintout(title), editor_(editor) {}

bool CSourcePrintout::SetUpPage(wxRect& page, wxRect& text) {
  MapScreenSizeToPage();
  page = GetLogicalPageRect();
  int ppiX = 0, ppiY = 0;
  GetPPIScreen(&ppiX, &ppiY);
  const auto margin = [](int ppi) { return static_cast<int>(kMarginMillimetres * (ppi > 0 ? ppi : 96) / 25.4); };
  text = page;
  // Deflate trims both sides, so the quarter cap leaves at least about half the page: a width of
  // 400 loses at most 100 on each side.
  text.Deflate(std::min(margin(ppiX), page.width / 4), std::min(margin(ppiY), page.height / 4));
  return !text.IsEmpty();
}

void CSourcePrintout::OnPreparePrinting() {
  // One page from position 0 stands if nothing can be measured.
  starts_ = {0};
  wxDC* dc = GetDC();
  wxRect page, text;
  if (dc == nullptr || !SetUpPage(page, text)) return;
  const long length = editor_.GetLength();
  starts_ = PaginateText(length, [&](long start) {
    return static_cast<long>(
        editor_.FormatRange(false, static_cast<int>(start), static_cast<int>(length), dc, dc, text, page));
  });
}

bool CSourcePrintout::HasPage(int page) { return page >= 1 && page <= static_cast<int>(starts_.size()); }

void CSourcePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *pageFrom = 1;
  *maxPage = *pageTo = static_cast<int>(starts_.size());
}

bool CSourcePrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  wxRect pageRect, text;
  if (dc == nullptr || !HasPage(page) || !SetUpPage(pageRect, text)) return false;
  const auto index = static_cast<std::size_t>(page - 1);
  // The last page runs to the text's end: with starts 0 and 900 and length 1500, page 2 covers 900
  // to 1500.
  const long end = index + 1 < starts_.size() ? starts_[index + 1] : editor_.GetLength();
  editor_.FormatRange(true, static_cast<int>(starts_[index]), static_cast<int>(end), dc, dc, text, pageRect);
  return true;
}
