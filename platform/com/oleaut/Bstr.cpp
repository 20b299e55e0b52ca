// The shared BSTR allocator: one copy in the process, loaded by the program and every server.
#include "com/Bstr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Prefix = std::uint32_t;

// The count sits just before the characters; a BSTR points past it.
Prefix* PrefixOf(BSTR b) { return reinterpret_cast<Prefix*>(b) - 1; }

BSTR Allocate(const OLECHAR* text, UINT length) {
  // Room for the count, the characters and the NUL must fit the allocator and the count.
  if (length > UINT32_MAX - sizeof(Prefix) - 1) return nullptr;
  void* block = std::malloc(sizeof(Prefix) + static_cast<std::size_t>(length) + 1);
  if (!block) return nullptr;
  auto* prefix = static_cast<Prefix*>(block);
  *prefix = length;
  BSTR b = reinterpret_cast<BSTR>(prefix + 1);
  if (text) {
    std::memcpy(b, text, length);
  } else {
    std::memset(b, 0, length);
  }
  b[length] = '\0';
  return b;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  std::size_t length = std::strlen(text);
  if (length > UINT32_MAX) return nullptr;
  return Allocate(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) { return Allocate(text, length); }

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) { return Allocate(bytes, length); }

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length) {
  if (!bstr) return FALSE;
  // Allocate before freeing: `text` may point into the old string.
  BSTR fresh = Allocate(text, length);
  if (!fresh) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
  if (!bstr) return FALSE;
  if (!text) {
    SysFreeString(*bstr);
    *bstr = nullptr;
    return TRUE;
  }
  std::size_t length = std::strlen(text);
  if (length > UINT32_MAX) return FALSE;
  return SysReAllocStringLen(bstr, text, static_cast<UINT>(length));
}

void SysFreeString(BSTR bstr) {
  if (bstr) std::free(PrefixOf(bstr));
}

UINT SysStringLen(BSTR bstr) { return bstr ? *PrefixOf(bstr) : 0; }

UINT SysStringByteLen(BSTR bstr) { return SysStringLen(bstr); }
