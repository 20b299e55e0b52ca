// Printing the laid-out page: scaled to the paper's width, cut into pages.
#pragma once

#include <wx/print.h>

#include "htmledit/HtmlLayout.h"

namespace tellmar::htmledit {

/// Prints what the view shows, the page's width fitted to the paper's.
class PagePrintout final : public wxPrintout {
 public:
  explicit PagePrintout(HtmlLayout& view) : wxPrintout("Page"), view_(view) {}

  void OnPreparePrinting() override;
  bool HasPage(int page) override { return page >= 1 && page <= pages_; }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnPrintPage(int page) override;

 private:
  HtmlLayout& view_;
  int pages_ = 1;
  double scale_ = 1;
  double slice_ = 1;  // page height in layout pixels
};

}  // namespace tellmar::htmledit
