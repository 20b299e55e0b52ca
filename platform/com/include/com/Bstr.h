// BSTR: the one string allocator shared by the program and every in-process server, and an
// owning wrapper for it.
//
// A BSTR points at UTF-8 bytes that follow a 32-bit byte count and end with a NUL that the
// count leaves out, so it may hold embedded NULs and still reads as a C string. The
// allocator lives in one shared library (libtellmar_oleaut.so) that the program and every
// server load once, so a string allocated on one side of an interface is freed on the other.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "com/ComTypes.h"

#define TELLMAR_OLEAUT_API __attribute__((visibility("default")))

extern "C" {

/// A copy of the NUL-terminated `text`; NULL for NULL text or when memory runs out.
TELLMAR_OLEAUT_API BSTR SysAllocString(const OLECHAR* text);
/// A string of `length` bytes copied from `text`, or zero-filled when `text` is NULL.
TELLMAR_OLEAUT_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
/// Like SysAllocStringLen; here, with one-byte characters, the two are the same.
TELLMAR_OLEAUT_API BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
/// Replaces `*bstr` with a copy of `text`; FALSE (and `*bstr` kept) when that fails.
TELLMAR_OLEAUT_API INT SysReAllocString(BSTR* bstr, const OLECHAR* text);
/// Replaces `*bstr` with `length` bytes of `text`; FALSE (and `*bstr` kept) when that fails.
TELLMAR_OLEAUT_API INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length);
/// Frees a BSTR; NULL is allowed and does nothing.
TELLMAR_OLEAUT_API void SysFreeString(BSTR bstr);
/// The length in characters (bytes here) without the terminating NUL; 0 for NULL.
TELLMAR_OLEAUT_API UINT SysStringLen(BSTR bstr);
/// The length in bytes without the terminating NUL; 0 for NULL.
TELLMAR_OLEAUT_API UINT SysStringByteLen(BSTR bstr);
}

namespace tellmar::com {

/// The bytes of a BSTR, embedded NULs included; empty for NULL.
inline std::string_view BstrView(BSTR b) { return b ? std::string_view(b, SysStringLen(b)) : std::string_view(); }

/// Owns one BSTR (or NULL) and frees it; copies are deep.
class Bstr {
 public:
  Bstr() = default;
  /// A new string holding `text` (never NULL unless memory runs out).
  explicit Bstr(std::string_view text) : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr& other) : b_(other.Copy()) {}
  Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
  Bstr& operator=(const Bstr& other) {
    if (this != &other) Attach(other.Copy());
    return *this;
  }
  Bstr& operator=(Bstr&& other) noexcept {
    if (this != &other) Attach(std::exchange(other.b_, nullptr));
    return *this;
  }
  ~Bstr() { SysFreeString(b_); }

  /// Takes ownership of `b`, freeing what was held.
  void Attach(BSTR b) {
    SysFreeString(b_);
    b_ = b;
  }
  /// Gives up ownership; the caller frees the result.
  [[nodiscard]] BSTR Detach() { return std::exchange(b_, nullptr); }
  /// A new copy for the caller to own (NULL stays NULL).
  [[nodiscard]] BSTR Copy() const { return b_ ? SysAllocStringLen(b_, SysStringLen(b_)) : nullptr; }
  void Reset() { Attach(nullptr); }

  BSTR Get() const { return b_; }
  /// Frees what is held and returns the slot for a callee to fill (a BSTR out-parameter).
  BSTR* Out() {
    Reset();
    return &b_;
  }

  bool IsNull() const { return b_ == nullptr; }
  UINT Length() const { return SysStringLen(b_); }
  std::string_view View() const { return BstrView(b_); }
  std::string Str() const { return std::string(View()); }

 private:
  BSTR b_ = nullptr;
};

}  // namespace tellmar::com
