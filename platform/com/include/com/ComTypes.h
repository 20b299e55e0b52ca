// The scalar types of COM and automation that interfaces pass: characters, strings, truth
// values, 64-bit positions, locale and dispatch ids.
//
// Text is UTF-8 throughout, so an OLECHAR is one byte and a BSTR counts bytes.
#pragma once

#include "base/WinTypes.h"
#include "base/HResult.h"

using OLECHAR = char;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

/// A length-prefixed, NUL-terminated UTF-8 string from SysAllocString* (com/Bstr.h).
/// NULL is a valid BSTR and means "no string", which callers tell apart from "".
using BSTR = OLECHAR*;

using VARIANT_BOOL = SHORT;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

using SCODE = LONG;
using LCID = DWORD;
using DISPID = LONG;
using DOUBLE = double;
using FLOAT = float;

/// A signed 64-bit value with the halves stored data and callers look at.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};

/// An unsigned 64-bit value with its two halves (a stream's size, a seek position).
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  };
  ULONGLONG QuadPart;
};

static_assert(sizeof(LARGE_INTEGER) == 8 && sizeof(ULARGE_INTEGER) == 8);
// The halves above sit low part first, as on every machine this runs on.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
