// Fuzz target: page files decoded into text and encoded back in their own format, as text and as bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/text/PageEncoding.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = AsText(data, size);
  std::string text;
  PageTextFormat format;
  if (DecodePageText(bytes, text, format) != 0) return 0;
  // The encoder itself: the text it writes reads back as the same text.
  PageTextFormat encoderOnly = format;
  encoderOnly.decodedFrom.reset();
  std::string encoded;
  Check(EncodePageText(text, encoderOnly, encoded) == 0, "a decoded page encodes again");
  std::string again;
  PageTextFormat againFormat;
  Check(DecodePageText(encoded, again, againFormat) == 0, "a written page decodes");
  Check(again == text, "a page written unchanged reads back as the same text");
  Check(againFormat == format, "a page written unchanged keeps its format");
  // And a page saved with no edit is the same file.
  std::string saved;
  Check(EncodePageText(text, format, saved) == 0 && saved == bytes, "a page written unchanged keeps its bytes");
  return 0;
}
