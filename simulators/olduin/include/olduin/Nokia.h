// The second simulator's control: a simulator control that behaves like the Nokia phone browser.
#pragma once

#include "com/Dispatch.h"
#include "olduin/NokiaEngine.h"
#include "simcommon/SimulatorControl.h"

/// The control's own default interface: callable by name (dual), with no
/// members of its own.
struct INokia : IDispatch {
  using BaseInterface = IDispatch;
  static constexpr IID kIid = tellmar::com::GuidLiteral("{B3C79EF2-E034-4990-930B-FD18EF25BB07}");

 protected:
  ~INokia() = default;
};

inline constexpr GUID LIBID_OLDUINLib = tellmar::com::GuidLiteral("{40C54FA8-9B20-40CD-BC10-E569024E4801}");

/// `CNokia`: reads the display, then the user interface, then makes its
/// parser; the name section plays no part. The host cannot clear its
/// display: the last deck stays shown when the page windows close.
class CNokia final : public CSimulatorControl<INokia> {
 public:
  static constexpr CLSID kClsid = tellmar::com::GuidLiteral("{2C4A8550-74AF-4FC4-B88D-B36F1460C95A}");

  CNokia();

  /// The second simulator's own engine behind the control.
  CNokiaEngine& Browser() { return static_cast<CNokiaEngine&>(Engine()); }
  /// E_NOTIMPL: the screen keeps its deck.
  HRESULT ClearDisplay() override { return E_NOTIMPL; }

  // IDispatch: no type information, and no name is known.
  HRESULT GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                 EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

 protected:
  /// E_FAIL, leaving the control uninitialised, when the parser cannot be made.
  HRESULT ReadSections(const tellmar::xml::Node& description) override;
};

namespace tellmar::com {
struct LibraryInfo;
}

namespace tellmar::olduin {
/// OLDUINLib's descriptor: the control's and the parser's empty default interfaces.
const tellmar::com::LibraryInfo& Library();
}  // namespace tellmar::olduin
