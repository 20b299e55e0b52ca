// 128-bit identifiers of classes, interfaces and libraries: the record, comparison,
// parsing and formatting of the "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" text form.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "com/ComTypes.h"

/// A GUID as stored and passed: the four fields of the text form, in native byte order.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
inline constexpr CLSID CLSID_NULL{};

namespace tellmar::com {

/// Length of the text form with braces (38) and without its terminating NUL.
inline constexpr std::size_t kGuidTextLength = 38;

namespace detail {
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr bool ReadHex(std::string_view text, std::size_t at, std::size_t digits, ULONGLONG& out) {
  out = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    int d = HexDigit(text[at + i]);
    if (d < 0) return false;
    out = out * 16 + static_cast<ULONGLONG>(d);
  }
  return true;
}
}  // namespace detail

/// Parses exactly "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits in either case);
/// anything else, a missing brace, a short or long text or white space included, is
/// rejected.
constexpr std::optional<GUID> ParseGuid(std::string_view text) {
  if (text.size() != kGuidTextLength || text.front() != '{' || text.back() != '}') return {};
  if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return {};
  GUID g{};
  ULONGLONG v = 0;
  if (!detail::ReadHex(text, 1, 8, v)) return {};
  g.Data1 = static_cast<DWORD>(v);
  if (!detail::ReadHex(text, 10, 4, v)) return {};
  g.Data2 = static_cast<WORD>(v);
  if (!detail::ReadHex(text, 15, 4, v)) return {};
  g.Data3 = static_cast<WORD>(v);
  constexpr std::size_t kTail[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t i = 0; i < 8; ++i) {
    if (!detail::ReadHex(text, kTail[i], 2, v)) return {};
    g.Data4[i] = static_cast<BYTE>(v);
  }
  return g;
}

/// A GUID written in the source as text, checked when the program is compiled.
consteval GUID GuidLiteral(std::string_view text) {
  auto g = ParseGuid(text);
  if (!g) throw "not a GUID in braces";  // stops compilation; never runs
  return *g;
}

/// The upper-case text form with braces, as the registry and stored data hold it.
std::string FormatGuid(const GUID& guid);

/// Hash for unordered containers keyed by GUID.
struct GuidHash {
  std::size_t operator()(const GUID& g) const noexcept;
};

}  // namespace tellmar::com

/// Parses the braced text form; E_INVALIDARG for a NULL or malformed text.
HRESULT IIDFromString(LPCOLESTR text, IID* iid);

/// Writes the braced text form and its NUL into `buffer`; returns the characters written
/// with the NUL (39), or 0 when `cchMax` is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax);
