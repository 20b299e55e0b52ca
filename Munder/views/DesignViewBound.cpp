#include "views/DesignViewBound.h"

#include "model/page/MunderDoc.h"

namespace {

// 140002 as "140,002".
std::string Grouped(std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// Bytes as the user reads a file size, rounded up so that a page just past
// the bound never reads as the bound itself: "5.2 MB", "1 MB", "740 KB".
std::string FileSize(std::size_t bytes) {
  constexpr std::size_t kMega = std::size_t{1} << 20;
  if (bytes < kMega) return std::to_string((bytes + 1023) / 1024) + " KB";
  const std::size_t tenths = (bytes * 10 + kMega - 1) / kMega;
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " MB";
}

}  // namespace

std::optional<std::string> PageBeyondDesignView(CMunderDoc& page, const DesignViewBound& bound) {
  if (page.GetMarkupLength() > bound.bytes) {
    return "It is " + FileSize(page.GetMarkupLength()) + ", more than the " + FileSize(bound.bytes) +
           " the design view shows.";
  }
  // Counted again only where a commit changed the page.
  const std::size_t elements = page.GetXmlDocument().CountElements();
  if (elements > bound.elements) {
    return "It has " + Grouped(elements) + " elements, more than the " + Grouped(bound.elements) +
           " the design view shows.";
  }
  return std::nullopt;
}
