// Calling an interface by name: a per-interface table that maps the names of a library
// descriptor to the interface's methods, converts VARIANT arguments to their parameter types
// and back, and the standard dispatch object built on it. This stands in for type
// libraries and the system's standard dispatch.
//
//   const DispatchTable& table = DispatchTable::Of<IMunderDoc>(info,
//       &IMunderDoc::GetMarkup, &IMunderDoc::get_DocumentTitle, ...);  // in slot order
//   CreateStdDispatch(outer, static_cast<IMunderDoc*>(doc), &table, &inner);
//
// Names match without regard to case. A property get answers DISPATCH_PROPERTYGET (also
// together with DISPATCH_METHOD, as scripts call), a put DISPATCH_PROPERTYPUT (a put by
// reference DISPATCH_PROPERTYPUTREF) with the new value as the named argument
// DISPID_PROPERTYPUT (or as the only argument). Parameters
// bind in order: an in parameter takes the next argument; an out parameter takes the next
// argument when there is one (and writes there when it was passed by reference,
// VT_BYREF | VT_VARIANT), else it becomes the call's result when the member has no retval
// parameter; a retval parameter is the result. A VARIANT* in parameter may be left out
// (the member gets NULL). A member that
// fails makes Invoke return DISP_E_EXCEPTION with its result in EXCEPINFO::scode;
// success codes become S_OK.
#pragma once

#include <functional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "com/Dispatch.h"
#include "com/InterfaceLayout.h"
#include "com/TypeInfo.h"

namespace tellmar::com {

/// One parameter of a call as bound to what the caller passed.
struct BoundArg {
  ParamDirection direction;
  const VARIANT* source;  ///< the value passed (by-reference values resolved); NULL if none
  VARIANT* sink;          ///< where an out value goes; NULL to drop it
  UINT position;          ///< index into DISPPARAMS::rgvarg, for puArgErr
};

namespace dispatch_detail {

template <class T>
inline constexpr bool kIsInterface = std::is_base_of_v<IUnknown, T>;

template <class T>
inline constexpr bool kIsScalar = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool> &&
                                  !std::is_same_v<T, char>;

/// The VARIANT type a scalar parameter travels as. A 16-bit signed value is a VARIANT_BOOL,
/// the only one the interfaces here pass.
template <class T>
constexpr VARTYPE VtOf() {
  if constexpr (std::is_enum_v<T>) {
    static_assert(sizeof(T) == 4, "enumerations travel as 32-bit integers");
    return VT_I4;
  } else if constexpr (std::is_floating_point_v<T>) {
    return sizeof(T) == 4 ? VT_R4 : VT_R8;
  } else if constexpr (sizeof(T) == 1) {
    return VT_UI1;
  } else if constexpr (sizeof(T) == 2) {
    return std::is_signed_v<T> ? VT_BOOL : VT_UI2;
  } else if constexpr (sizeof(T) == 4) {
    return std::is_signed_v<T> ? VT_I4 : VT_UI4;
  } else {
    return std::is_signed_v<T> ? VT_I8 : VT_UI8;
  }
}

/// Reads a scalar from a VARIANT already converted to VtOf<T>().
template <class T>
T ScalarFrom(const VARIANT& v) {
  constexpr VARTYPE vt = VtOf<T>();
  if constexpr (vt == VT_I4) return static_cast<T>(v.lVal);
  else if constexpr (vt == VT_UI4) return static_cast<T>(v.ulVal);
  else if constexpr (vt == VT_BOOL) return static_cast<T>(v.boolVal);
  else if constexpr (vt == VT_UI2) return static_cast<T>(v.uiVal);
  else if constexpr (vt == VT_UI1) return static_cast<T>(v.bVal);
  else if constexpr (vt == VT_R4) return static_cast<T>(v.fltVal);
  else if constexpr (vt == VT_R8) return static_cast<T>(v.dblVal);
  else if constexpr (vt == VT_I8) return static_cast<T>(v.llVal);
  else return static_cast<T>(v.ullVal);
}

template <class T>
void ScalarTo(VARIANT& v, T value) {
  constexpr VARTYPE vt = VtOf<T>();
  VariantClear(&v);
  v.vt = vt;
  if constexpr (vt == VT_I4) v.lVal = static_cast<LONG>(value);
  else if constexpr (vt == VT_UI4) v.ulVal = static_cast<ULONG>(value);
  else if constexpr (vt == VT_BOOL) v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  else if constexpr (vt == VT_UI2) v.uiVal = static_cast<USHORT>(value);
  else if constexpr (vt == VT_UI1) v.bVal = static_cast<BYTE>(value);
  else if constexpr (vt == VT_R4) v.fltVal = static_cast<FLOAT>(value);
  else if constexpr (vt == VT_R8) v.dblVal = static_cast<DOUBLE>(value);
  else if constexpr (vt == VT_I8) v.llVal = static_cast<LONGLONG>(value);
  else v.ullVal = static_cast<ULONGLONG>(value);
}

/// A required argument converted to `vt`; DISP_E_BADPARAMCOUNT when it was not passed.
HRESULT Required(const BoundArg& arg, VARTYPE vt, Variant& out);
/// An interface argument (VT_UNKNOWN, VT_DISPATCH; empty or null is NULL) asked for `iid`.
HRESULT InterfaceArg(const BoundArg& arg, REFIID iid, void** out);
/// Moves `value` into the out slot of `arg` (or drops it when there is none).
void StoreOut(const BoundArg& arg, VARIANT& value);

bool IsOut(ParamDirection d);
bool Reads(ParamDirection d);

/// How a parameter of type T is filled from a VARIANT, passed and written back.
template <class T, class = void>
struct Slot;

template <>
struct Slot<BSTR> {
  Variant value;
  HRESULT Load(const BoundArg& a) { return Required(a, VT_BSTR, value); }
  BSTR Pass() { return value.Get().bstrVal; }
  void Store(const BoundArg&) {}
};

template <>
struct Slot<BSTR*> {
  Variant value;  // VT_BSTR once loaded, so the member may free and replace the string
  HRESULT Load(const BoundArg& a) {
    if (Reads(a.direction) && a.source) return VariantChangeType(value.Ptr(), a.source, 0, VT_BSTR);
    value.Ptr()->vt = VT_BSTR;
    value.Ptr()->bstrVal = nullptr;
    return S_OK;
  }
  BSTR* Pass() { return &value.Ptr()->bstrVal; }
  void Store(const BoundArg& a) { StoreOut(a, *value.Ptr()); }
};

template <class T>
struct Slot<T, std::enable_if_t<kIsScalar<T>>> {
  T value{};
  HRESULT Load(const BoundArg& a) {
    Variant v;
    HRESULT hr = Required(a, VtOf<T>(), v);
    if (SUCCEEDED(hr)) value = ScalarFrom<T>(v.Get());
    return hr;
  }
  T Pass() { return value; }
  void Store(const BoundArg&) {}
};

template <class T>
struct Slot<T*, std::enable_if_t<kIsScalar<T>>> {
  T value{};
  HRESULT Load(const BoundArg& a) {
    if (!Reads(a.direction) || !a.source) return S_OK;
    Variant v;
    HRESULT hr = VariantChangeType(v.Ptr(), a.source, 0, VtOf<T>());
    if (SUCCEEDED(hr)) value = ScalarFrom<T>(v.Get());
    return hr;
  }
  T* Pass() { return &value; }
  void Store(const BoundArg& a) {
    Variant v;
    ScalarTo(*v.Ptr(), value);
    StoreOut(a, *v.Ptr());
  }
};

template <>
struct Slot<VARIANT> {
  Variant value;
  HRESULT Load(const BoundArg& a) {
    if (!a.source) return DISP_E_BADPARAMCOUNT;
    return VariantCopy(value.Ptr(), a.source);
  }
  VARIANT Pass() { return value.Get(); }  // the caller keeps ownership, as by-value VARIANTs go
  void Store(const BoundArg&) {}
};

template <>
struct Slot<VARIANT*> {
  Variant value;
  bool absent = false;  // an in VARIANT* left out reaches the member as NULL
  HRESULT Load(const BoundArg& a) {
    absent = !IsOut(a.direction) && !a.source;
    if (Reads(a.direction) && a.source) return VariantCopy(value.Ptr(), a.source);
    return S_OK;
  }
  VARIANT* Pass() { return absent ? nullptr : value.Ptr(); }
  void Store(const BoundArg& a) {
    if (IsOut(a.direction)) StoreOut(a, *value.Ptr());
  }
};

template <class I>
struct Slot<I*, std::enable_if_t<kIsInterface<I>>> {
  ComPtr<I> value;
  HRESULT Load(const BoundArg& a) {
    return InterfaceArg(a, I::kIid, reinterpret_cast<void**>(value.ReleaseAndGetAddressOf()));
  }
  I* Pass() { return value.Get(); }
  void Store(const BoundArg&) {}
};

template <class I>
struct Slot<I**, std::enable_if_t<kIsInterface<I>>> {
  ComPtr<I> value;
  HRESULT Load(const BoundArg&) { return S_OK; }
  I** Pass() { return value.ReleaseAndGetAddressOf(); }
  void Store(const BoundArg& a) {
    Variant v;
    VARIANT* out = v.Ptr();
    out->vt = std::is_same_v<I, IDispatch> ? VT_DISPATCH : VT_UNKNOWN;
    out->punkVal = value.Detach();
    StoreOut(a, *out);
  }
};

}  // namespace dispatch_detail

/// The name table of one interface: its descriptor and a caller per member.
class DispatchTable {
 public:
  /// Binds `args` (one per parameter) and calls the member on `object`; returns the
  /// binding's failure (with `*badArg` set) or S_OK and the member's own result in `*memberResult`.
  using Caller =
      std::function<HRESULT(void* object, std::span<const BoundArg> args, UINT* badArg, HRESULT* memberResult)>;

  /// The table of interface I: `info` describes it and `methods` are its own methods in
  /// slot order, one per member of `info`. Valid() says whether both agree.
  template <class I, class... Methods>
  static DispatchTable Of(const InterfaceInfo& info, Methods... methods) {
    DispatchTable table(info);
    std::size_t index = 0;
    (table.Add(index++, VirtualSlotOf(methods), ParamCount(methods), MakeCaller<I>(methods)), ...);
    if (index != info.members.size()) table.valid_ = false;
    return table;
  }

  /// True when the methods given sit in the slots the descriptor lists, one per member,
  /// with the descriptor's parameter counts.
  bool Valid() const { return valid_; }
  const InterfaceInfo& Info() const { return *info_; }

  /// IDispatch::GetIDsOfNames over this table: names[0] is the member, the rest its
  /// parameters.
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
  /// IDispatch::Invoke over this table, calling into `object` (an I*).
  HRESULT Invoke(void* object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                 UINT* argErr) const;

 private:
  explicit DispatchTable(const InterfaceInfo& info) : info_(&info) {}
  void Add(std::size_t index, std::optional<std::size_t> slot, std::size_t params, Caller caller);

  template <class I, class... A>
  static std::size_t ParamCount(HRESULT (I::*)(A...)) {
    return sizeof...(A);
  }

  template <class I, class Method>
  static Caller MakeCaller(Method method) {
    return [method](void* object, std::span<const BoundArg> args, UINT* badArg, HRESULT* memberResult) {
      return Call(static_cast<I*>(object), method, args, badArg, memberResult);
    };
  }

  template <class I, class... A>
  static HRESULT Call(I* object, HRESULT (I::*method)(A...), std::span<const BoundArg> args, UINT* badArg,
                      HRESULT* memberResult) {
    return CallWith(object, method, args, badArg, memberResult, std::index_sequence_for<A...>{});
  }

  template <class I, class... A, std::size_t... K>
  static HRESULT CallWith(I* object, HRESULT (I::*method)(A...), std::span<const BoundArg> args, UINT* badArg,
                          HRESULT* memberResult, std::index_sequence<K...>) {
    if (args.size() != sizeof...(A)) return E_UNEXPECTED;
    std::tuple<dispatch_detail::Slot<A>...> slots;
    HRESULT hr = S_OK;
    [[maybe_unused]] auto load = [&](auto& slot, const BoundArg& arg) {
      if (FAILED(hr)) return;
      hr = slot.Load(arg);
      if (FAILED(hr) && badArg) *badArg = arg.position;
    };
    (load(std::get<K>(slots), args[K]), ...);
    if (FAILED(hr)) return hr;
    *memberResult = (object->*method)(std::get<K>(slots).Pass()...);
    if (SUCCEEDED(*memberResult)) (std::get<K>(slots).Store(args[K]), ...);
    return S_OK;
  }

  const InterfaceInfo* info_;
  std::vector<Caller> callers_;
  bool valid_ = true;
};

// The IDispatch members of an object whose names and calls come from a table (a dual
// interface's own, or a dispatch face's): no type information, and names and calls only
// for the default interface id (IID_NULL).
HRESULT TableGetTypeInfoCount(UINT* pctinfo);
HRESULT TableGetTypeInfo(ITypeInfo** ppTInfo);
HRESULT TableGetIDsOfNames(const DispatchTable& table, REFIID riid, LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId);
HRESULT TableInvoke(const DispatchTable& table, void* object, DISPID dispIdMember, REFIID riid, WORD wFlags,
                    DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr);

/// A dispatch object over `table` that calls into `object` (the interface the table was
/// built for). With `outer`, the dispatch face hands QueryInterface, AddRef and Release to
/// `outer` (the object it belongs to) and `*stdDispatch` is its own inner unknown, which
/// `outer` keeps and releases last; without, it is a plain object. `table` must outlive it.
HRESULT CreateStdDispatch(IUnknown* outer, void* object, const DispatchTable* table, IUnknown** stdDispatch);

}  // namespace tellmar::com
