// Fuzz target: the simulators' Base64 decoder, on any text and on the text of any bytes.
//
// What must hold: the decoder never gives more bytes than its length formula;
// text of the alphabet alone gives exactly that many; the text of any bytes,
// broken by line ends and blanks anywhere, decodes to those bytes; the stream
// holds what the bytes are.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "com/Bstr.h"
#include "simcommon/Base64Decoder.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

namespace {

std::string Encode(std::string_view bytes, std::string_view breaks) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t next = 0;
  const auto put = [&](char c) {
    // A break before a character wherever the input says so.
    if (!breaks.empty() && (static_cast<unsigned char>(breaks[next++ % breaks.size()]) & 7) == 0) out += "\r\n ";
    out += c;
  };
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) put(k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=');
  }
  return out;
}

bool OnlyAlphabet(std::string_view text) {
  for (const char c : text.substr(0, text.find('='))) {
    const bool letter =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!letter) return false;
  }
  return true;
}

std::string StreamBytes(IStream* stream) {
  std::string out;
  Check(stream && SUCCEEDED(tellmar::com::ReadStreamToEnd(stream, &out)), "a decoded stream reads");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const CBase64Decoder decoder;
  const std::string_view text = AsText(data, size);

  const std::string decoded = decoder.DecodeToBytes(text);
  ULONG length = 0;
  Check(decoder.GetDecodedLength(tellmar::com::Bstr(text).Get(), &length) == S_OK, "a length is given");
  Check(decoded.size() <= length, "no more bytes than the length formula");
  if (OnlyAlphabet(text)) Check(decoded.size() == length, "text of the alphabet gives the formula's length");
  tellmar::com::ComPtr<IStream> stream;
  Check(decoder.Decode(tellmar::com::Bstr(text).Get(), stream.GetAddressOf()) == S_OK, "any text decodes");
  Check(StreamBytes(stream.Get()) == decoded, "the stream holds the decoded bytes");

  const std::string encoded = Encode(text, text);
  Check(decoder.DecodeToBytes(encoded) == text, "the text of any bytes decodes to them");
  return 0;
}
