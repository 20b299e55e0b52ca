// What the test server offers: its interface and class ids, shared by the server and its tests.
#pragma once

#include "com/Bstr.h"
#include "com/Unknown.h"

/// A counter object made inside the server.
struct ITestCounter : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{0E3D1F6A-5B7C-4D2E-9F10-A1B2C3D4E5F6}");
  /// The next number, from 1.
  virtual HRESULT Next(LONG* value) = 0;
  /// A string the server allocates: `prefix` and the count so far.
  virtual HRESULT Describe(BSTR prefix, BSTR* text) = 0;

 protected:
  ~ITestCounter() = default;
};

/// Registered with a versioned ProgID, a version-independent one with CurVer, and extras.
inline constexpr CLSID CLSID_TestCounter = tellmar::com::GuidLiteral("{6B1E0C2D-3A4F-4E5D-8C7B-9A0F1E2D3C4B}");
/// Registered with a version-independent ProgID but no CurVer, threading model "Both".
inline constexpr CLSID CLSID_TestOther = tellmar::com::GuidLiteral("{6B1E0C2D-3A4F-4E5D-8C7B-9A0F1E2D3C4C}");
