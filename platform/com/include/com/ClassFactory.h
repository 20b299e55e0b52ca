// IClassFactory: what a server hands out per class to make its objects.
#pragma once

#include "com/Unknown.h"

struct IClassFactory : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{00000001-0000-0000-C000-000000000046}");

  /// Makes a new object and asks it for `riid`. Aggregation is not offered: a non-NULL
  /// `pUnkOuter` gives CLASS_E_NOAGGREGATION.
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  /// Keeps the server in use (TRUE) or lets it go again (FALSE) without an object alive.
  virtual HRESULT LockServer(BOOL fLock) = 0;

 protected:
  ~IClassFactory() = default;
};

inline constexpr IID IID_IClassFactory = IClassFactory::kIid;
