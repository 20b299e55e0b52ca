// The Base64 decoder of skin pictures.
#include "simcommon/Base64Decoder.h"

#include <new>

namespace {

// Turns Base64 text into bytes, and into a memory stream for COM callers, ignoring everything from
// the first '=' on. The constructor fills a table of 6-bit values; decoding skips characters the
// table leaves at -1, whereas the length comes from the text's size alone.
std::string_view BeforePad(std::string_view text) { return text.substr(0, text.find('=')); }

// Skipped characters count too, so this is an upper bound. "QUI=" has n = 3: no whole group, plus
// 2 bytes.
std::size_t DecodedLength(std::string_view text) {
  const std::size_t n = BeforePad(text).size();
  return n / 4 * 3 + (n % 4 == 3 ? 2 : 0) + (n % 4 == 2 ? 1 : 0);
}

}  // namespace

CBase64Decoder::CBase64Decoder() {
  for (signed char& v : table_) v = -1;
  for (int i = 0; i < 26; ++i) {
    table_['A' + i] = static_cast<signed char>(i);
    table_['a' + i] = static_cast<signed char>(26 + i);
  }
  for (int i = 0; i < 10; ++i) table_['0' + i] = static_cast<signed char>(52 + i);
  table_[static_cast<unsigned char>('+')] = 62;
  table_[static_cast<unsigned char>('/')] = 63;
}

HRESULT CBase64Decoder::GetDecodedLength(BSTR text, ULONG* length) const {
  if (!length) return E_POINTER;
  *length = static_cast<ULONG>(DecodedLength(tellmar::com::BstrView(text)));
  return S_OK;
}

std::string CBase64Decoder::DecodeToBytes(std::string_view text) const {
  const std::size_t limit = DecodedLength(text);
  std::string out;
  out.reserve(limit);
  unsigned accumulator = 0;
  int pending = 0;
  for (char c : BeforePad(text)) {
    const signed char v = table_[static_cast<unsigned char>(c)];
    if (v < 0) continue;
    // At most 12 of these bits are still needed. For "QUI=", 16 and 20 make 1044, and 1044 >> 4 is
    // 65 ('A') with 4 bits left over.
    accumulator = ((accumulator << 6) | static_cast<unsigned>(v)) & 0xFFFFFF;
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      if (out.size() == limit) break;
      out.push_back(static_cast<char>((accumulator >> pending) & 0xFF));
    }
  }
  return out;
}

HRESULT CBase64Decoder::Decode(BSTR text, IStream** stream) const {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  try {
    const std::string bytes = DecodeToBytes(tellmar::com::BstrView(text));
    const HRESULT hr = tellmar::com::CreateMemoryStream(bytes.data(), bytes.size(), stream);
    return FAILED(hr) ? E_FAIL : S_OK;
  } catch (const std::bad_alloc&) {
    // No exception may cross the COM boundary.
    return E_FAIL;
  }
}
