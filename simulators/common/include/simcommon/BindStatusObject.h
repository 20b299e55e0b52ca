// The bind-status object of the first simulator's type library: a callback that reports nothing.
#pragma once

#include "com/ComObject.h"
#include "com/Unknown.h"

/// The progress callback of a URL download. The loader passes none to its
/// downloads; the object below only answers for it.
struct IBindStatusCallback : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{79EAC9C1-BAF9-11CE-8C82-00AA004BA90B}");

  virtual HRESULT OnStartBinding(DWORD dwReserved, IUnknown* pib) = 0;
  virtual HRESULT GetPriority(LONG* pnPriority) = 0;
  virtual HRESULT OnLowResource(DWORD reserved) = 0;
  virtual HRESULT OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, LPCOLESTR szStatusText) = 0;
  virtual HRESULT OnStopBinding(HRESULT hresult, LPCOLESTR szError) = 0;
  /// The bind options and their record, which nothing here fills.
  virtual HRESULT GetBindInfo(DWORD* grfBINDF, void* pbindinfo) = 0;
  virtual HRESULT OnDataAvailable(DWORD grfBSCF, DWORD dwSize, void* pformatetc, void* pstgmed) = 0;
  virtual HRESULT OnObjectAvailable(REFIID riid, IUnknown* punk) = 0;

 protected:
  ~IBindStatusCallback() = default;
};

/// The empty default interface of the BindStatusObject class.
struct IBindStatusObject : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{C36476CA-441E-4BA6-8CBF-C2BD80E36023}");

 protected:
  ~IBindStatusObject() = default;
};

/// ProgID "Vexmir.BindStatusObject.1". Each object holds a lock on its server
/// while it lives. OnProgress answers S_OK, every other method E_NOTIMPL.
class CBindStatusObject final : public tellmar::com::ComObject<IBindStatusObject, IBindStatusCallback> {
 public:
  static constexpr CLSID kClsid = tellmar::com::GuidLiteral("{AEEF40D3-3F24-410D-9BAC-F0259C30FE73}");

  CBindStatusObject();
  ~CBindStatusObject() override;

  HRESULT OnStartBinding(DWORD, IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetPriority(LONG*) override { return E_NOTIMPL; }
  HRESULT OnLowResource(DWORD) override { return E_NOTIMPL; }
  HRESULT OnProgress(ULONG, ULONG, ULONG, LPCOLESTR) override { return S_OK; }
  HRESULT OnStopBinding(HRESULT, LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT GetBindInfo(DWORD*, void*) override { return E_NOTIMPL; }
  HRESULT OnDataAvailable(DWORD, DWORD, void*, void*) override { return E_NOTIMPL; }
  HRESULT OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }
};
