// Cutting a text into printed pages, whatever lays a page out.
#include "views/PrintPages.h"

std::vector<long> PaginateText(long length, const PageLayout& layOutPage) {
  std::vector<long> starts{0};
  long start = 0;
  while (start < length) {
    const long next = layOutPage(start);
    if (next <= start) break;  // not a single line fits the page
    if (next >= length) break;
    starts.push_back(next);
    start = next;
  }
  return starts;
}
