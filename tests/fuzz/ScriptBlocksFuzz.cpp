// Fuzz target: server-script blocks replaced by their markers and put back, and the markers' Base64.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "model/text/ScriptBase64.h"
#include "model/text/ScriptLibrary.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

namespace {

// Whether the text holds the markers' own word, in any case: decoding takes
// such text for a marker, as it must take the markers it made.
bool HoldsMarkerWord(std::string_view text) {
  constexpr std::string_view kWord = "ZORVEKSCRIPT";
  for (std::size_t i = 0; i + kWord.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < kWord.size() && (text[i + k] & ~0x20) == kWord[k]) ++k;
    if (k == kWord.size()) return true;
  }
  return false;
}

// The script kinds of the install folder's "scripts.xml".
const CScriptLibrary& Library() {
  static const auto library = std::make_unique<CScriptLibrary>();
  return *library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = AsText(data, size);
  Check(!Library().IsEmpty(), "the script kinds are read");
  std::string text(input);
  std::string preDeclScripts, preDeclSpace;
  (void)Library().EncodeScriptBlocks(text, preDeclScripts, preDeclSpace);
  (void)Library().DecodeScriptBlocks(text, preDeclScripts, preDeclSpace);
  Check(text == input || HoldsMarkerWord(input), "a page encoded and decoded again is the same byte for byte");

  std::string encoded, decoded;
  CScriptBase64::Encode(input, encoded);
  Check(encoded.find_first_of("\"'<>+/= \r\n") == std::string::npos, "the Base64 variant stands in a tag");
  CScriptBase64::Decode(encoded, decoded);
  Check(decoded == input, "the Base64 variant decodes to what it encoded");
  return 0;
}
