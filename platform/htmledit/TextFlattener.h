// The document's text as the user reads it, with each character's stream position.
#pragma once

#include <string>
#include <vector>

#include "htmledit/Document.h"

namespace tellmar::htmledit {

/// Rendered text: white space collapsed as it shows, hidden content left out,
/// one LF for each BR and between blocks, U+00A0 read as a blank. `cps[i]` is
/// the stream position before character i (-1 for detached content), so a
/// match in the text maps back to markup pointers.
struct FlatText {
  std::u32string text;
  std::vector<long> cps;
  /// Stream position after the last character (for a match that ends the text).
  std::vector<long> ends;
};

/// The rendered text of the stream positions [from, to).
FlatText FlattenRange(const Document& document, long from, long to);
/// The rendered text of an element's content (works on detached elements too).
FlatText FlattenElement(const Element& element);

}  // namespace tellmar::htmledit
