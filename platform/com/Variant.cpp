// VARIANT clear, copy and conversions.
#include "com/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "com/Dispatch.h"

namespace {

// Manages what a VARIANT owns and converts values between types, first as plain functions and then
// through the owning Variant class built on them. This check guards clearing, copying and
// conversion, so a type outside the list is refused before its contents are touched. Conversions
// to numeric types pass through Number, which separates reading the source from range-checking the
// target; text and interface targets have their own paths. Copy and conversion build the new value
// aside and replace the destination last, so a failure leaves the old value standing.
bool Handled(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_INT:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UINT:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
    case VT_ERROR:
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
    case VT_BYREF | VT_VARIANT: return true;
    default: return false;
  }
}

// Both types hold a COM pointer in the same union storage, so the code can use punkVal for either.
bool IsInterface(VARTYPE vt) { return vt == VT_UNKNOWN || vt == VT_DISPATCH; }

// A number on its way between two types: integers keep full 64-bit range either side.
struct Number {
  // Tells which one of the three members below carries the value; the other two stay zero.
  enum class Kind { Signed, Unsigned, Real } kind = Kind::Signed;
  LONGLONG s = 0;
  ULONGLONG u = 0;
  double d = 0;
};

// Gives no number for text, null, error and interface values. An empty variant counts as 0.
std::optional<Number> NumberOf(const VARIANT& v) {
  Number n;
  switch (v.vt) {
    case VT_EMPTY: n.s = 0; break;
    // Whether plain char is signed depends on the platform; the cast makes the byte 0xFF read as
    // -1 everywhere.
    case VT_I1: n.s = static_cast<signed char>(v.cVal); break;
    case VT_I2: n.s = v.iVal; break;
    case VT_I4: n.s = v.lVal; break;
    case VT_INT: n.s = v.intVal; break;
    case VT_I8: n.s = v.llVal; break;
    // Any nonzero stored value becomes -1, the numeric form of VARIANT_TRUE.
    case VT_BOOL: n.s = v.boolVal ? -1 : 0; break;
    case VT_UI1:
      n.kind = Number::Kind::Unsigned;
      n.u = v.bVal;
      break;
    case VT_UI2:
      n.kind = Number::Kind::Unsigned;
      n.u = v.uiVal;
      break;
    case VT_UI4:
      n.kind = Number::Kind::Unsigned;
      n.u = v.ulVal;
      break;
    case VT_UINT:
      n.kind = Number::Kind::Unsigned;
      n.u = v.uintVal;
      break;
    case VT_UI8:
      n.kind = Number::Kind::Unsigned;
      n.u = v.ullVal;
      break;
    case VT_R4:
      n.kind = Number::Kind::Real;
      n.d = v.fltVal;
      break;
    case VT_R8:
      n.kind = Number::Kind::Real;
      n.d = v.dblVal;
      break;
    default: return std::nullopt;
  }
  return n;
}

// Narrows the view without copying, so the result is valid only as long as the original text.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only, so the result does not depend on the locale; other bytes must match
// exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Text to a number: an integer when it is one (exact in 64 bits), else a real, in the C
// locale whatever the user's locale says.
HRESULT ParseNumber(std::string_view text, VARTYPE target, Number& out) {
  text = Trim(text);
  // The words count only when a boolean is wanted: "true" asked for as VT_I4 falls through and
  // ends as a type mismatch.
  if (target == VT_BOOL) {
    if (EqualsNoCase(text, "true")) {
      // Sets just the signed member and relies on the caller passing a fresh Number, whose kind is
      // already Signed.
      out.s = -1;
      return S_OK;
    }
    if (EqualsNoCase(text, "false")) {
      out.s = 0;
      return S_OK;
    }
  }
  if (text.empty()) return DISP_E_TYPEMISMATCH;
  // from_chars does not accept a leading plus sign, so it is dropped here.
  std::string_view digits = text.front() == '+' ? text.substr(1) : text;
  const char* end = digits.data() + digits.size();
  LONGLONG s = 0;
  auto r = std::from_chars(digits.data(), end, s);
  // The whole text must be used up. "12" ends here, while "1.5" stops at the dot and is tried as a
  // real further down.
  if (r.ec == std::errc() && r.ptr == end) {
    out.kind = Number::Kind::Signed;
    out.s = s;
    return S_OK;
  }
  ULONGLONG u = 0;
  // Catches integers above the signed range, such as 18446744073709551615, which a double could
  // not hold exactly.
  r = std::from_chars(digits.data(), end, u);
  if (r.ec == std::errc() && r.ptr == end) {
    out.kind = Number::Kind::Unsigned;
    out.u = u;
    return S_OK;
  }
  double d = 0;
  r = std::from_chars(digits.data(), end, d, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  // from_chars also reads words such as "inf" and "nan", which are not accepted as numbers here.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(d)) return DISP_E_TYPEMISMATCH;
  out.kind = Number::Kind::Real;
  out.d = d;
  return S_OK;
}

// Reals become integers by rounding half to even, as automation does.
HRESULT ToInteger(const Number& n, LONGLONG lo, ULONGLONG hi, bool& negative, ULONGLONG& magnitude) {
  // The value is split into a sign and an unsigned magnitude because the accepted range, from
  // -2^63 up to 2^64 - 1, fits in neither 64-bit type alone.
  switch (n.kind) {
    case Number::Kind::Signed:
      negative = n.s < 0;
      // Subtracting from zero as unsigned gives 2^63 for the lowest LONGLONG, where a signed
      // negation would overflow.
      magnitude = negative ? 0 - static_cast<ULONGLONG>(n.s) : static_cast<ULONGLONG>(n.s);
      break;
    case Number::Kind::Unsigned:
      negative = false;
      magnitude = n.u;
      break;
    case Number::Kind::Real: {
      if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
      // 2.5 becomes 2 and 3.5 becomes 4.
      double r = std::nearbyint(n.d);  // default rounding mode: half to even
      // Both bounds are powers of two that a double holds exactly. Checking them first keeps the
      // cast below within range, since converting a double that does not fit is undefined.
      if (r < -9223372036854775808.0 || r >= 18446744073709551616.0) return DISP_E_OVERFLOW;
      negative = r < 0;
      magnitude = static_cast<ULONGLONG>(negative ? -r : r);
      break;
    }
  }
  // The lower bound is turned into a magnitude as well. For VT_I1, -128 gives 128, so -128 passes
  // and -129 overflows; for unsigned targets it is 0, so any negative value overflows.
  if (negative ? magnitude > 0 - static_cast<ULONGLONG>(lo) : magnitude > hi) return DISP_E_OVERFLOW;
  return S_OK;
}

// Sets the type before the value is known to fit, so after a failure the output must be discarded,
// as VariantChangeType does with its temporary.
HRESULT StoreNumber(const Number& n, VARTYPE vt, VARIANT& out) {
  out.vt = vt;
  if (vt == VT_BOOL) {
    // Tested without rounding, so 0.4 is true although it would become 0 as an integer.
    bool nonzero = n.kind == Number::Kind::Real ? n.d != 0 : n.kind == Number::Kind::Signed ? n.s != 0 : n.u != 0;
    out.boolVal = nonzero ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  if (vt == VT_R4 || vt == VT_R8) {
    double d = n.kind == Number::Kind::Real     ? n.d
               : n.kind == Number::Kind::Signed ? static_cast<double>(n.s)
                                                : static_cast<double>(n.u);
    if (vt == VT_R8) {
      out.dblVal = d;
    } else {
      // Checked while still a double, because casting a value beyond the float range is undefined.
      // 1e39 and infinity overflow, while NaN fails the comparison and passes through.
      if (std::fabs(d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
      out.fltVal = static_cast<float>(d);
    }
    return S_OK;
  }
  struct Range {
    // The bounds have different signedness so that one pair can describe both VT_I8 and VT_UI8.
    LONGLONG lo;
    ULONGLONG hi;
  };
  Range range{};
  switch (vt) {
    case VT_I1: range = {INT8_MIN, INT8_MAX}; break;
    case VT_I2: range = {INT16_MIN, INT16_MAX}; break;
    case VT_I4:
    case VT_INT: range = {INT32_MIN, INT32_MAX}; break;
    case VT_I8: range = {INT64_MIN, INT64_MAX}; break;
    case VT_UI1: range = {0, UINT8_MAX}; break;
    case VT_UI2: range = {0, UINT16_MAX}; break;
    case VT_UI4:
    case VT_UINT: range = {0, UINT32_MAX}; break;
    case VT_UI8: range = {0, UINT64_MAX}; break;
    default: return DISP_E_TYPEMISMATCH;
  }
  bool negative = false;
  ULONGLONG magnitude = 0;
  if (HRESULT hr = ToInteger(n, range.lo, range.hi, negative, magnitude); FAILED(hr)) return hr;
  // Two's complement: the low bits of the value are what each narrower member holds.
  ULONGLONG bits = negative ? 0 - magnitude : magnitude;
  // Zeroes all eight bytes first, so nothing stale remains beside a narrower member. Storing -1 as
  // VT_I2 starts from magnitude 1, makes all bits ones and keeps the low sixteen.
  out.ullVal = 0;
  switch (vt) {
    case VT_I1: out.cVal = static_cast<char>(bits); break;
    case VT_UI1: out.bVal = static_cast<BYTE>(bits); break;
    case VT_I2: out.iVal = static_cast<SHORT>(bits); break;
    case VT_UI2: out.uiVal = static_cast<USHORT>(bits); break;
    case VT_I4: out.lVal = static_cast<LONG>(bits); break;
    case VT_INT: out.intVal = static_cast<INT>(bits); break;
    case VT_UI4: out.ulVal = static_cast<ULONG>(bits); break;
    case VT_UINT: out.uintVal = static_cast<UINT>(bits); break;
    default: out.ullVal = bits; break;  // VT_I8, VT_UI8
  }
  return S_OK;
}

HRESULT NumberToText(const VARIANT& src, USHORT flags, VARIANT& out) {
  char text[64];
  std::to_chars_result r{};
  // Without this flag a true value takes the numeric path and comes out as "-1".
  if (src.vt == VT_BOOL && (flags & VARIANT_ALPHABOOL)) {
    BSTR b = SysAllocString(src.boolVal ? "True" : "False");
    if (!b) return E_OUTOFMEMORY;
    out.vt = VT_BSTR;
    out.bstrVal = b;
    return S_OK;
  }
  auto n = NumberOf(src);
  if (!n) return DISP_E_TYPEMISMATCH;
  switch (n->kind) {
    case Number::Kind::Signed: r = std::to_chars(text, text + sizeof text, n->s); break;
    case Number::Kind::Unsigned: r = std::to_chars(text, text + sizeof text, n->u); break;
    case Number::Kind::Real:
      // A float is formatted as a float to get its own shortest text: 0.1f gives "0.1", while the
      // widened double would show the digits of its rounding error.
      r = src.vt == VT_R4 ? std::to_chars(text, text + sizeof text, src.fltVal)
                          : std::to_chars(text, text + sizeof text, n->d);
      break;
  }
  // to_chars writes no terminating NUL, so the length comes from its end pointer.
  BSTR b = SysAllocStringLen(text, static_cast<UINT>(r.ptr - text));
  if (!b) return E_OUTOFMEMORY;
  out.vt = VT_BSTR;
  out.bstrVal = b;
  return S_OK;
}

// An empty variant or a null pointer gives a null interface and succeeds. Otherwise QueryInterface
// supplies the pointer along with the reference that the output then owns.
HRESULT ToInterface(const VARIANT& src, VARTYPE vt, VARIANT& out) {
  IUnknown* unknown = src.vt == VT_EMPTY ? nullptr : src.punkVal;
  out.vt = vt;
  out.punkVal = nullptr;
  if (!unknown) return S_OK;
  return unknown->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                 reinterpret_cast<void**>(&out.punkVal));
}

// The order of the tests matters: equal types are settled first, then the types that never
// convert, then interfaces, and only text and numbers are left for the rest. The output must
// arrive initialised, because the copy path clears it.
HRESULT Convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out) {
  // Comes before the refusals below, so VT_NULL to VT_NULL is a plain copy and not a type
  // mismatch.
  if (src.vt == vt) return VariantCopy(&out, &src);
  if (src.vt == VT_NULL || src.vt == VT_ERROR || vt == VT_NULL || vt == VT_ERROR || vt == VT_EMPTY) {
    return DISP_E_TYPEMISMATCH;
  }
  if (IsInterface(vt)) {
    if (src.vt != VT_EMPTY && !IsInterface(src.vt)) return DISP_E_TYPEMISMATCH;
    return ToInterface(src, vt, out);
  }
  if (IsInterface(src.vt)) return DISP_E_TYPEMISMATCH;  // no default-value calls here
  if (vt == VT_BSTR) {
    // An empty variant becomes the empty string, not the "0" that the numeric path would give.
    if (src.vt == VT_EMPTY) {
      out.vt = VT_BSTR;
      out.bstrVal = SysAllocString("");
      return out.bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    return NumberToText(src, flags, out);
  }
  Number n;
  if (src.vt == VT_BSTR) {
    if (HRESULT hr = ParseNumber(tellmar::com::BstrView(src.bstrVal), vt, n); FAILED(hr)) return hr;
  } else {
    auto number = NumberOf(src);
    if (!number) return DISP_E_BADVARTYPE;
    n = *number;
  }
  return StoreNumber(n, vt, out);
}

}  // namespace

// Overwrites without releasing, so it is meant for fresh storage or for a value whose ownership
// has moved elsewhere.
void VariantInit(VARIANT* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->ullVal = 0;
}

// Reads the type first, so the variant must have been initialised. An unlisted type is left as it
// is and reported.
HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!Handled(v->vt)) return DISP_E_BADVARTYPE;
  switch (v->vt) {
    case VT_BSTR: SysFreeString(v->bstrVal); break;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->Release();
      break;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->Release();
      break;
    default: break;  // a by-reference value belongs to someone else
  }
  // Back to VT_EMPTY, so clearing twice does not release twice.
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  if (!Handled(src->vt)) return DISP_E_BADVARTYPE;
  // A bitwise copy is enough for plain values and by-reference pointers; strings and interfaces
  // get their own allocation or reference next.
  VARIANT copy = *src;
  if (src->vt == VT_BSTR && src->bstrVal) {
    // Copies by stored length, so NUL characters inside the string survive.
    copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if (IsInterface(src->vt) && src->punkVal) {
    // Must happen before the destination is cleared, which may hold the last reference to the same
    // object.
    src->punkVal->AddRef();
  }
  if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
    // The destination could not be cleared, so the string or reference just acquired is given
    // back.
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (!Handled(src->vt) || !Handled(vt) || vt == (VT_BYREF | VT_VARIANT)) return DISP_E_BADVARTYPE;
  const VARIANT* from = src;
  // Follows exactly one level of reference, and a reference to another reference is refused. The
  // source variant itself is not changed.
  if (from->vt == (VT_BYREF | VT_VARIANT)) {
    from = from->pvarVal;
    if (!from) return E_INVALIDARG;
    if (!Handled(from->vt) || from->vt == (VT_BYREF | VT_VARIANT)) return DISP_E_BADVARTYPE;
  }
  // Initialised up front so that the failure path can clear it at whatever point Convert stopped.
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = Convert(*from, flags, vt, result);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  // `dest` may be `src`: clear it only once the new value stands.
  if (HRESULT cleared = VariantClear(dest); FAILED(cleared)) {
    VariantClear(&result);
    return cleared;
  }
  *dest = result;
  return S_OK;
}

namespace tellmar::com {

Variant::Variant(LONG value) : Variant() {
  v_.vt = VT_I4;
  v_.lVal = value;
}

Variant::Variant(double value) : Variant() {
  v_.vt = VT_R8;
  v_.dblVal = value;
}

Variant::Variant(bool value) : Variant() {
  v_.vt = VT_BOOL;
  v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The string is allocated by length, so the view needs no terminating NUL. The type is VT_BSTR
// even when the allocation gives a null pointer.
Variant::Variant(std::string_view text) : Variant() {
  v_.vt = VT_BSTR;
  v_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Takes a reference of its own, so the caller keeps and still has to release the one it had. Null
// is allowed.
Variant::Variant(IUnknown* unknown) : Variant() {
  v_.vt = VT_UNKNOWN;
  v_.punkVal = unknown;
  if (unknown) unknown->AddRef();
}

// Tags the pointer VT_DISPATCH where the IUnknown constructor tags it VT_UNKNOWN; the reference
// handling is the same.
Variant Variant::FromDispatch(IDispatch* dispatch) {
  Variant v;
  v.v_.vt = VT_DISPATCH;
  v.v_.pdispVal = dispatch;
  if (dispatch) dispatch->AddRef();
  return v;
}

// A failed copy is not reported: the result stays as the default constructor left it.
Variant Variant::CopyOf(const VARIANT& v) {
  Variant copy;
  VariantCopy(&copy.v_, &v);
  return copy;
}

Variant Variant::Null() {
  Variant v;
  v.v_.vt = VT_NULL;
  return v;
}

Variant::Variant(const Variant& other) : Variant() { VariantCopy(&v_, &other.v_); }

// Takes over the bits without adding a reference, then resets the source so that only one of the
// two releases the value.
Variant::Variant(Variant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }

// If the copy fails, the old value stays. Assigning to itself is handled inside VariantCopy.
Variant& Variant::operator=(const Variant& other) {
  VariantCopy(&v_, &other.v_);
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  // Without this test a self-move would release the value and then reset it.
  if (this != &other) {
    VariantClear(&v_);
    v_ = other.v_;
    VariantInit(&other.v_);
  }
  return *this;
}

// For passing to functions that fill in a VARIANT: the old value is released first because such a
// function overwrites it blindly.
VARIANT* Variant::Out() {
  VariantClear(&v_);
  return &v_;
}

// Takes over the value without copying it, so the caller must not clear its own copy afterwards.
// The argument must not be this object's own storage, which is cleared first.
void Variant::Attach(const VARIANT& v) {
  VariantClear(&v_);
  v_ = v;
}

// Ownership passes to the caller, who has to clear the result; this object is empty afterwards.
VARIANT Variant::Detach() {
  VARIANT v = v_;
  VariantInit(&v_);
  return v;
}

// Source and destination are the same here, which VariantChangeType allows; on failure the old
// value remains.
HRESULT Variant::ChangeType(VARTYPE vt, USHORT flags) { return VariantChangeType(&v_, &v_, flags, vt); }

// Follows the conversion rules above: 2.5 gives 2, the text "12" gives 12, and a value outside 32
// bits gives nothing.
std::optional<LONG> Variant::ToInt() const {
  Variant c;
  if (FAILED(VariantChangeType(&c.v_, &v_, 0, VT_I4))) return std::nullopt;
  return c.v_.lVal;
}

// An empty variant gives an empty string, while VT_NULL gives no value at all.
std::optional<std::string> Variant::ToString() const {
  Variant c;
  if (FAILED(VariantChangeType(&c.v_, &v_, 0, VT_BSTR))) return std::nullopt;
  // Copied into a std::string because the converted BSTR is freed with the local variant on
  // return.
  return std::string(BstrView(c.v_.bstrVal));
}

// Accepts the words true and false in any case as well as numbers, where nonzero is true; other
// text gives nothing.
std::optional<bool> Variant::ToBool() const {
  Variant c;
  if (FAILED(VariantChangeType(&c.v_, &v_, 0, VT_BOOL))) return std::nullopt;
  return c.v_.boolVal != VARIANT_FALSE;
}

}  // namespace tellmar::com
