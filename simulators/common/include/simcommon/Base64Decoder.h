// Base64 text (RFC 2045 alphabet) into bytes and memory streams, for the pictures of skin descriptions.
#pragma once

#include <string>
#include <string_view>

#include "com/Bstr.h"
#include "com/Stream.h"

/// Decodes Base64 as skin descriptions carry it: characters outside the
/// alphabet (line breaks, blanks, anything else) are skipped, and decoding
/// stops at the first '='. Made on the stack where a picture is decoded.
class CBase64Decoder {
 public:
  CBase64Decoder();

  /// The bytes `text` decodes to at most: n = the characters before the first
  /// '=' (all when there is none); (n / 4) x 3, plus 2 when n mod 4 is 3,
  /// plus 1 when n mod 4 is 2. S_OK.
  HRESULT GetDecodedLength(BSTR text, ULONG* length) const;
  /// A memory stream, positioned at its start, of the decoded bytes.
  /// E_POINTER for a null `stream`; E_FAIL when memory cannot be had.
  HRESULT Decode(BSTR text, IStream** stream) const;

  /// The decoded bytes of `text` (the core of Decode).
  std::string DecodeToBytes(std::string_view text) const;

 private:
  signed char table_[256];
};
