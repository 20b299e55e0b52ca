// GUID text form and hashing.
#include "com/Guid.h"

#include <cstdio>
#include <cstring>

namespace tellmar::com {

// Converts GUIDs to and from text and hashes them for use as keys. The text is always upper case,
// in braces, with groups of 8, 4, 4, 4 and 12 digits: 38 characters. StringFromGUID2 builds on
// this form.
std::string FormatGuid(const GUID& g) {
  char text[kGuidTextLength + 1];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.Data1),
                static_cast<unsigned>(g.Data2), static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2],
                g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return std::string(text, kGuidTextLength);
}

std::size_t GuidHash::operator()(const GUID& g) const noexcept {
  ULONGLONG a = 0;
  ULONGLONG b = 0;
  std::memcpy(&a, &g, 8);
  std::memcpy(&b, reinterpret_cast<const BYTE*>(&g) + 8, 8);
  // Multiplying one half first keeps equal halves from cancelling to zero, as a plain exclusive-or
  // would.
  return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ull));
}

}  // namespace tellmar::com

HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
  // Cleared first, so a failed parse leaves the null id rather than an old one.
  if (!iid) return E_INVALIDARG;
  *iid = IID_NULL;
  if (!text) return E_INVALIDARG;
  auto g = tellmar::com::ParseGuid(text);
  if (!g) return E_INVALIDARG;
  *iid = *g;
  return S_OK;
}

// Returns the characters written including the terminator, or 0 with the buffer untouched when it
// is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax) {
  constexpr int kNeeded = static_cast<int>(tellmar::com::kGuidTextLength) + 1;
  if (!buffer || cchMax < kNeeded) return 0;
  std::string text = tellmar::com::FormatGuid(guid);
  std::memcpy(buffer, text.c_str(), kNeeded);
  return kNeeded;
}
