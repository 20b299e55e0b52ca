// Fuzz target: two page texts read as trees and the second spliced into the first.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/text/MarkupSplice.h"
#include "model/text/MarkupTree.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

// The input is the original text, a byte 0x01, and the revised text (the
// original again when there is no such byte).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = AsText(data, size);
  const std::size_t cut = input.find('\x01');
  const std::string_view original = input.substr(0, cut);
  const std::string_view revised = cut == std::string_view::npos ? original : input.substr(cut + 1);
  (void)ReadMarkupTree(original, true);
  auto spliced = SpliceMarkup(original, revised);
  if (original == revised) {
    // Unchanged bytes stay as they are, whether they read or not.
    Check(spliced.ok() && *spliced == original, "a text spliced with itself stays as it is");
    return 0;
  }
  // A text that does not read, or a splice that would not read as the
  // revised text, is refused: the caller keeps the revised text.
  if (!spliced.ok()) return 0;
  Check(ReadMarkupTree(*spliced).ok(), "a spliced text reads");
  // Without markers to place, splicing the same text in again changes nothing.
  if (revised.find("<?ZORVEKTELLMAR_") == std::string_view::npos) {
    auto again = SpliceMarkup(*spliced, revised);
    Check(again.ok() && *again == *spliced, "a spliced text already reads as the revised one");
  }
  return 0;
}
