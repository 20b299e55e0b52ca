// Printing the laid-out page.
#include "PagePrintout.h"

#include <cairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>

#include <cmath>

namespace tellmar::htmledit {

void PagePrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  if (!dc) return;
  const wxSize paper = dc->GetSize();
  // Every block, also those no one has scrolled to yet: the pages are counted from them.
  view_.Update();
  const int width = view_.ContentWidth();
  scale_ = width > 0 && paper.x > 0 ? static_cast<double>(paper.x) / width : 1;
  slice_ = std::max(1.0, paper.y / scale_);
  pages_ = std::max(1, static_cast<int>(std::ceil(view_.ContentHeight() / slice_)));
}

void PagePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *pageFrom = 1;
  *maxPage = *pageTo = pages_;
}

bool PagePrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  wxGraphicsContext* gc = dc ? dc->GetGraphicsContext() : nullptr;
  auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
  if (!cr) return false;
  // Paint from the top of the page, whatever the view is scrolled to.
  const int scrollX = view_.ScrollX(), scrollY = view_.ScrollY();
  view_.SetScrollPosition(0, 0);
  const double top = (page - 1) * slice_;
  cairo_save(cr);
  cairo_scale(cr, scale_, scale_);
  cairo_translate(cr, 0, -top);
  view_.Paint(cr, {0, static_cast<int>(top), view_.ContentWidth(), static_cast<int>(std::ceil(slice_))},
              {false, false});
  cairo_restore(cr);
  view_.SetScrollPosition(scrollX, scrollY);
  return true;
}

}  // namespace tellmar::htmledit
