// Fuzz target: page files decoded into text and encoded back in their own format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/PageEncoding.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

namespace {

// One line-end style, or none: the text comes back byte for byte.
bool UniformLineEnds(std::string_view bytes) {
  bool lf = false, cr = false, crlf = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      crlf = true;
      ++i;
    } else if (bytes[i] == '\r') {
      cr = true;
    } else if (bytes[i] == '\n') {
      lf = true;
    }
  }
  return int(lf) + int(cr) + int(crlf) <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = AsText(data, size);
  std::string text;
  PageTextFormat format;
  if (DecodePageText(bytes, text, format) != 0) return 0;
  std::string written;
  Check(EncodePageText(text, format, written) == 0, "a decoded page encodes again");
  std::string again;
  PageTextFormat againFormat;
  Check(DecodePageText(written, again, againFormat) == 0, "a written page decodes");
  Check(again == text, "a page written unchanged reads back as the same text");
  Check(againFormat == format, "a page written unchanged keeps its format");
  Check(!UniformLineEnds(bytes) || written == bytes, "a page written unchanged keeps its bytes");
  return 0;
}
