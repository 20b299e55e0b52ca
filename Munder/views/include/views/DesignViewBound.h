// How large a page the design view shows: beyond it a page is edited in the source view only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class CMunderDoc;

/// The largest page the design view lays out. Its HTML, boxes and text
/// measures take several kilobytes and tens of microseconds per element of
/// the page, all before the first paint: past these a page would hold the
/// window for seconds and take hundreds of megabytes, and past a few
/// megabytes end in the system stopping the program. Such a page is edited
/// in the source view, which shows pages of any size.
struct DesignViewBound {
  std::size_t elements = 20000;
  std::size_t bytes = std::size_t{1} << 20;
};

/// Why `page` is beyond `bound`, as a sentence for the user ("It has 140,002
/// elements, more than the 20,000 the design view shows."); nothing when the
/// design view shows it.
std::optional<std::string> PageBeyondDesignView(CMunderDoc& page, const DesignViewBound& bound = {});
