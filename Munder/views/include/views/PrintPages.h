// Cutting a text into printed pages, whatever lays a page out.
#pragma once

#include <functional>
#include <vector>

/// Lays out one page from a text position and returns where the next page
/// starts; the layout stops at the last whole line that fits, so a line is
/// never cut between two pages.
using PageLayout = std::function<long(long start)>;

/// Where each printed page of a text of `length` positions starts, from
/// position 0 on. An empty text still prints one (empty) page. A page on
/// which not even one line fits makes no progress: the pages end there, so
/// that printing a text on too small a page never runs without end.
std::vector<long> PaginateText(long length, const PageLayout& layOutPage);
