// VARIANT: the tagged value automation passes (numbers, truth values, strings, interface
// pointers), its clear, deep copy and type conversions, and an owning wrapper.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "com/Bstr.h"
#include "com/Unknown.h"

struct IDispatch;

using VARTYPE = USHORT;

// The value types handled here.
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_ERROR = 10;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_VARIANT = 12;  ///< only as VT_BYREF | VT_VARIANT
inline constexpr VARTYPE VT_UNKNOWN = 13;
inline constexpr VARTYPE VT_I1 = 16;
inline constexpr VARTYPE VT_UI1 = 17;
inline constexpr VARTYPE VT_UI2 = 18;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_I8 = 20;
inline constexpr VARTYPE VT_UI8 = 21;
inline constexpr VARTYPE VT_INT = 22;
inline constexpr VARTYPE VT_UINT = 23;
/// Marks a reference to a value the caller owns; only VT_BYREF | VT_VARIANT is handled,
/// the form an out-argument of a call by name takes.
inline constexpr VARTYPE VT_BYREF = 0x4000;

// VariantChangeType flags.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
/// Truth values become "True"/"False" as text (else "-1"/"0").
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;

/// A tagged value. `vt` says which member of the union is live.
struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    ULONGLONG ullVal;
    LONG lVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    SHORT iVal;
    USHORT uiVal;
    char cVal;
    BYTE bVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    VARIANT* pvarVal;
    void* byref;
  };
};
using VARIANTARG = VARIANT;

/// Makes `v` empty without looking at what it held.
void VariantInit(VARIANT* v);
/// Frees what `v` owns (a BSTR, an interface reference) and makes it empty;
/// DISP_E_BADVARTYPE for a type not handled here (and `v` is left alone).
HRESULT VariantClear(VARIANT* v);
/// Clears `dest`, then makes it a deep copy of `src`: a new BSTR (NULL stays NULL,
/// embedded NULs kept), a new reference to an interface.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
/// Converts `src` to type `vt` into `dest` (which may be `src`). Numbers convert with
/// range checks (DISP_E_OVERFLOW) and round half to even; text parses in the C locale;
/// empty becomes 0, false or ""; DISP_E_TYPEMISMATCH where no conversion exists (null,
/// interfaces to anything but an interface); E_NOINTERFACE when an object lacks IDispatch.
/// On failure `dest` is left as it was.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

namespace tellmar::com {

/// Owns one VARIANT and clears it; copies are deep.
class Variant {
 public:
  Variant() { VariantInit(&v_); }
  explicit Variant(LONG value);
  explicit Variant(double value);
  explicit Variant(bool value);
  explicit Variant(std::string_view text);
  explicit Variant(const char* text) : Variant(std::string_view(text)) {}
  /// Holds a reference to `unknown` (VT_UNKNOWN; NULL allowed).
  explicit Variant(IUnknown* unknown);
  /// Holds a reference to `dispatch` (VT_DISPATCH; NULL allowed).
  static Variant FromDispatch(IDispatch* dispatch);
  /// A copy of the value of `v`.
  static Variant CopyOf(const VARIANT& v);
  /// The null value (VT_NULL).
  static Variant Null();

  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  ~Variant() { VariantClear(&v_); }

  VARTYPE Type() const { return v_.vt; }
  const VARIANT& Get() const { return v_; }
  /// The value itself, for a callee that reads or changes it in place.
  VARIANT* Ptr() { return &v_; }
  /// Clears the value and returns it for a callee to fill (a VARIANT out-parameter).
  VARIANT* Out();
  /// Takes over `v` (which the caller no longer clears).
  void Attach(const VARIANT& v);
  /// Hands the value to the caller, who clears it.
  [[nodiscard]] VARIANT Detach();

  /// Converts in place; on failure the value is kept.
  HRESULT ChangeType(VARTYPE vt, USHORT flags = 0);
  /// The value as a 32-bit integer, text or truth value, when it converts.
  std::optional<LONG> ToInt() const;
  std::optional<std::string> ToString() const;
  std::optional<bool> ToBool() const;

 private:
  VARIANT v_;
};

}  // namespace tellmar::com
