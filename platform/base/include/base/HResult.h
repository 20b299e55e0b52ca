// Result codes (HRESULT) with the values callers and peers compare against, and their tests.
#pragma once

#include "base/WinTypes.h"

/// True for every success code (S_OK, S_FALSE and other non-negative values).
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
/// True for every failure code (the severity bit is set).
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

/// A system error code (ERROR_*) as a failure result; ERROR_SUCCESS stays S_OK.
constexpr HRESULT HRESULT_FROM_WIN32(LONG err) {
  // Zero and negative values pass through unchanged, so 0 stays S_OK and a value that is already a
  // failure result is not wrapped again. For a positive number only the low 16 bits are kept,
  // under the severity bit and facility 7: 2 becomes 0x80070002, and 0x10002 gives the same
  // result. The work is done in DWORD because 0x80070000 does not fit a signed 32-bit value.
  return err <= 0 ? static_cast<HRESULT>(err) : static_cast<HRESULT>((static_cast<DWORD>(err) & 0xFFFFu) | 0x80070000u);
}

namespace tellmar::com::detail {
// Keeps the bits and changes only the type: a code with the top bit set comes out negative, which
// is what FAILED tests. 0x80004005 becomes -2147467259.
constexpr HRESULT Code(DWORD bits) { return static_cast<HRESULT>(bits); }
}  // namespace tellmar::com::detail

// Success codes.
inline constexpr HRESULT S_OK = 0;
// Positive, so SUCCEEDED holds for it as for S_OK; a caller that needs to tell the two apart must
// compare the value itself.
inline constexpr HRESULT S_FALSE = 1;

// General failures.
inline constexpr HRESULT E_UNEXPECTED = tellmar::com::detail::Code(0x8000FFFF);
inline constexpr HRESULT E_NOTIMPL = tellmar::com::detail::Code(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = tellmar::com::detail::Code(0x80004002);
inline constexpr HRESULT E_POINTER = tellmar::com::detail::Code(0x80004003);
inline constexpr HRESULT E_ABORT = tellmar::com::detail::Code(0x80004004);
// NoThrow also returns this for any exception other than std::bad_alloc, so it says nothing about
// the cause.
inline constexpr HRESULT E_FAIL = tellmar::com::detail::Code(0x80004005);
// The same value as HRESULT_FROM_WIN32(5), so a wrapped system error compares equal to it.
// E_HANDLE (6), E_OUTOFMEMORY (14) and E_INVALIDARG (87) line up in the same way.
inline constexpr HRESULT E_ACCESSDENIED = tellmar::com::detail::Code(0x80070005);
inline constexpr HRESULT E_HANDLE = tellmar::com::detail::Code(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = tellmar::com::detail::Code(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = tellmar::com::detail::Code(0x80070057);

// Activation and registration.
inline constexpr HRESULT OLE_E_BLANK = tellmar::com::detail::Code(0x80040007);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = tellmar::com::detail::Code(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = tellmar::com::detail::Code(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = tellmar::com::detail::Code(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = tellmar::com::detail::Code(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = tellmar::com::detail::Code(0x80040154);
// From 0x80040200 up, facility 4 leaves the meaning to each interface, so another interface may
// use this number for something else.
inline constexpr HRESULT SELFREG_E_TYPELIB = tellmar::com::detail::Code(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = tellmar::com::detail::Code(0x80040201);
inline constexpr HRESULT INPLACE_E_NOTOOLSPACE = tellmar::com::detail::Code(0x800401A1);
inline constexpr HRESULT CO_E_CLASSSTRING = tellmar::com::detail::Code(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = tellmar::com::detail::Code(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = tellmar::com::detail::Code(0x800401F9);

// Automation.
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = tellmar::com::detail::Code(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = tellmar::com::detail::Code(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = tellmar::com::detail::Code(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = tellmar::com::detail::Code(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = tellmar::com::detail::Code(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = tellmar::com::detail::Code(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = tellmar::com::detail::Code(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = tellmar::com::detail::Code(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = tellmar::com::detail::Code(0x8002000A);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = tellmar::com::detail::Code(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = tellmar::com::detail::Code(0x8002000F);
// Shares facility 2 with the DISP_E codes; the 0x8000 added in the low half keeps the two groups
// apart.
inline constexpr HRESULT TYPE_E_REGISTRYACCESS = tellmar::com::detail::Code(0x8002801C);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = tellmar::com::detail::Code(0x8002802B);

// Streams.
inline constexpr HRESULT STG_E_INVALIDFUNCTION = tellmar::com::detail::Code(0x80030001);
// The low half is the system error number 2, but the facility is 3, so this does not equal
// HRESULT_FROM_WIN32(2), which is 0x80070002. Code that can receive both forms must test for both.
inline constexpr HRESULT STG_E_FILENOTFOUND = tellmar::com::detail::Code(0x80030002);
inline constexpr HRESULT STG_E_PATHNOTFOUND = tellmar::com::detail::Code(0x80030003);
inline constexpr HRESULT STG_E_ACCESSDENIED = tellmar::com::detail::Code(0x80030005);
inline constexpr HRESULT STG_E_INVALIDPOINTER = tellmar::com::detail::Code(0x80030009);
inline constexpr HRESULT STG_E_SEEKERROR = tellmar::com::detail::Code(0x80030019);
inline constexpr HRESULT STG_E_WRITEFAULT = tellmar::com::detail::Code(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = tellmar::com::detail::Code(0x8003001E);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = tellmar::com::detail::Code(0x80030057);
inline constexpr HRESULT STG_E_MEDIUMFULL = tellmar::com::detail::Code(0x80030070);
inline constexpr HRESULT STG_E_INVALIDFLAG = tellmar::com::detail::Code(0x800300FF);
