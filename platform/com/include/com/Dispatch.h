// IDispatch, the interface scripts and pages call by name, its records, and helpers that
// call a member of any IDispatch by name.
#pragma once

#include <span>
#include <string_view>

#include "com/Variant.h"

/// Type information is not provided: name tables (com/DispatchTable.h) stand in for it.
struct ITypeInfo;

/// Error detail a dispatch call may fill in with DISP_E_EXCEPTION.
struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;  ///< the member's own failure result
};

/// The arguments of a dispatch call, in reverse order: rgvarg[cArgs - 1] is the first.
/// The first cNamedArgs entries are the named ones, identified by rgdispidNamedArgs.
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

// How a member is called.
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
/// Names the new value of a property put among the named arguments.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;

struct IDispatch : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{00020400-0000-0000-C000-000000000046}");

  /// How many type descriptions the object gives: 0 here.
  virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  /// Maps a member name (rgszNames[0]) and its parameter names to dispatch ids;
  /// DISPID_UNKNOWN and DISP_E_UNKNOWNNAME for a name that is not there.
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) = 0;
  /// Calls the member `dispIdMember` as method, property get or property put.
  virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

 protected:
  ~IDispatch() = default;
};

inline constexpr IID IID_IDispatch = IDispatch::kIid;

namespace tellmar::com {

/// Calls member `name` of `object` with `args` in their natural order (first argument
/// first); for a property put the last argument is the new value. The result lands in
/// `result` when given. A failure the member itself returned (DISP_E_EXCEPTION with its
/// code) is returned as that code, so callers see E_INVALIDARG and the like unchanged.
HRESULT InvokeByName(IDispatch* object, std::string_view name, WORD flags, std::span<const Variant> args,
                     VARIANT* result);

/// Reads property `name`.
HRESULT GetProperty(IDispatch* object, std::string_view name, VARIANT* result);
/// Sets property `name` to `value`.
HRESULT PutProperty(IDispatch* object, std::string_view name, const Variant& value);
/// Calls method `name`.
HRESULT CallMethod(IDispatch* object, std::string_view name, std::span<const Variant> args, VARIANT* result);

}  // namespace tellmar::com
