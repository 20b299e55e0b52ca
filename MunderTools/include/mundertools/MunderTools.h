// MUNDERTOOLSLib: the tools module's own classes and interfaces, as the program and tests
// compile against them. The module's tools are used through MunderLib's IMunderTool.
//
// The program makes a generic tool for a tool-definition file like this:
//
//   ComPtr<ISimpleToolProxy> proxy;
//   HRESULT hr = CoCreateInstance(CLSID_SimpleToolProxy, nullptr, CLSCTX_INPROC_SERVER,
//                                 IID_PPV_ARGS(proxy.ReleaseAndGetAddressOf()));
//   if (SUCCEEDED(hr)) hr = proxy->SetToolInfo(toolGuid, Bstr(definitionPath).Get());
//   ComPtr<IMunderTool> tool;
//   if (SUCCEEDED(hr)) hr = proxy->QueryInterface(IID_PPV_ARGS(tool.ReleaseAndGetAddressOf()));
#pragma once

#include "com/Dispatch.h"
#include "com/Unknown.h"

/// The library identifier of MUNDERTOOLSLib (version 1.0, locale 1033).
inline constexpr GUID LIBID_MUNDERTOOLSLib = tellmar::com::GuidLiteral("{6CC76A44-AC77-4995-B51E-3DD174731394}");

/// The generic tool, "MunderTools.SimpleToolProxy.1".
inline constexpr CLSID CLSID_SimpleToolProxy = tellmar::com::GuidLiteral("{2416D304-41B0-4D49-AF2C-29AFF906C6BF}");
/// The demonstration tool, "MunderTools.EightBall.1".
inline constexpr CLSID CLSID_EightBall = tellmar::com::GuidLiteral("{66DFE463-701E-43A0-962A-65CE8B5BFF29}");

/// The generic tool's set-up: which tool of which definition file it is.
struct ISimpleToolProxy : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{A2FECBAD-80E9-42E9-BFFD-F53A351B5C2F}");

  /// Slot 3. Loads the definition file `strXMLFile` and keeps its TOOL whose GUID equals
  /// `guidTool`. S_OK when there is one; E_FAIL when the file is missing or not well-formed,
  /// has no TOOLDEF document element, or holds no such TOOL.
  virtual HRESULT SetToolInfo(GUID guidTool, BSTR strXMLFile) = 0;

 protected:
  ~ISimpleToolProxy() = default;
};

/// A colour as the stock colour properties hold it (0x00BBGGRR, or a system colour).
using OLE_COLOR = ULONG;

/// The demonstration tool's control interface: a dual interface carrying the stock
/// properties under their standard dispatch ids. The object keeps their values; none of
/// them changes what the tool does. The font and picture properties take automation
/// objects.
struct IEightBall : IDispatch {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{24CA3DFF-973A-4BD6-AA52-7DA5CC28704A}");
  using BaseInterface = IDispatch;

  // Slots 7 and on, in declaration order.
  virtual HRESULT put_AutoSize(VARIANT_BOOL value) = 0;
  virtual HRESULT get_AutoSize(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_BackColor(OLE_COLOR value) = 0;
  virtual HRESULT get_BackColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_BackStyle(LONG value) = 0;
  virtual HRESULT get_BackStyle(LONG* value) = 0;
  virtual HRESULT put_BorderColor(OLE_COLOR value) = 0;
  virtual HRESULT get_BorderColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_BorderStyle(LONG value) = 0;
  virtual HRESULT get_BorderStyle(LONG* value) = 0;
  virtual HRESULT put_BorderWidth(LONG value) = 0;
  virtual HRESULT get_BorderWidth(LONG* value) = 0;
  virtual HRESULT put_DrawMode(LONG value) = 0;
  virtual HRESULT get_DrawMode(LONG* value) = 0;
  virtual HRESULT put_DrawStyle(LONG value) = 0;
  virtual HRESULT get_DrawStyle(LONG* value) = 0;
  virtual HRESULT put_DrawWidth(LONG value) = 0;
  virtual HRESULT get_DrawWidth(LONG* value) = 0;
  virtual HRESULT put_FillColor(OLE_COLOR value) = 0;
  virtual HRESULT get_FillColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_FillStyle(LONG value) = 0;
  virtual HRESULT get_FillStyle(LONG* value) = 0;
  virtual HRESULT putref_Font(IDispatch* value) = 0;
  virtual HRESULT put_Font(IDispatch* value) = 0;
  virtual HRESULT get_Font(IDispatch** value) = 0;
  virtual HRESULT put_ForeColor(OLE_COLOR value) = 0;
  virtual HRESULT get_ForeColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_Enabled(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Enabled(VARIANT_BOOL* value) = 0;
  /// The control's window: 0, as it never has one of its own here.
  virtual HRESULT get_Window(LONG_PTR* value) = 0;
  virtual HRESULT put_TabStop(VARIANT_BOOL value) = 0;
  virtual HRESULT get_TabStop(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Text(BSTR value) = 0;
  virtual HRESULT get_Text(BSTR* value) = 0;
  virtual HRESULT put_Caption(BSTR value) = 0;
  virtual HRESULT get_Caption(BSTR* value) = 0;
  virtual HRESULT put_BorderVisible(VARIANT_BOOL value) = 0;
  virtual HRESULT get_BorderVisible(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Appearance(LONG value) = 0;
  virtual HRESULT get_Appearance(LONG* value) = 0;
  virtual HRESULT put_MousePointer(LONG value) = 0;
  virtual HRESULT get_MousePointer(LONG* value) = 0;
  virtual HRESULT putref_MouseIcon(IDispatch* value) = 0;
  virtual HRESULT put_MouseIcon(IDispatch* value) = 0;
  virtual HRESULT get_MouseIcon(IDispatch** value) = 0;
  virtual HRESULT putref_Picture(IDispatch* value) = 0;
  virtual HRESULT put_Picture(IDispatch* value) = 0;
  virtual HRESULT get_Picture(IDispatch** value) = 0;
  virtual HRESULT put_Valid(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Valid(VARIANT_BOOL* value) = 0;

 protected:
  ~IEightBall() = default;
};

inline constexpr IID IID_ISimpleToolProxy = ISimpleToolProxy::kIid;
inline constexpr IID IID_IEightBall = IEightBall::kIid;
