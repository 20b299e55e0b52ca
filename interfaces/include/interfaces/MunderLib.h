// MunderLib: the interfaces the program and its in-process servers (the simulators and the
// tools module) meet through, each with its identifier and its methods in slot order.
//
// Every interface is a custom one derived directly from IUnknown, so its first own method
// sits in slot 3, and every method returns HRESULT. Ownership: an interface passed in stays
// the caller's (a callee adds a reference to what it keeps); BSTR out-parameters are
// allocated by the callee and freed by the caller; stream out-parameters come with a
// reference the caller releases. The library's descriptor (member names, parameters,
// help strings) is in interfaces/MunderLibInfo.h.
#pragma once

#include "com/Dispatch.h"
#include "com/Stream.h"
#include "com/Unknown.h"
#include "com/Variant.h"

/// The library identifier of MunderLib (version 1.0, locale 1033).
inline constexpr GUID LIBID_MunderLib = tellmar::com::GuidLiteral("{1034CA39-5552-417D-AC0D-0713EF70901F}");

/// Where a tool's mark-up goes relative to the node an insertion expression selects.
typedef enum : LONG {
  insertInvalid = 0,
  insertBeforeBegin = 1,
  insertAfterBegin = 2,
  insertInsideBeforeChild = 3,
  insertInsideAfterChild = 4,
  insertBeforeEnd = 5,
  insertAfterEnd = 6,
  insertReplaceSelection = 7,
  insertCollapseSelection = 8,
  insertAdjacent = 9,
} MunderToolInsertHow;
static_assert(sizeof(MunderToolInsertHow) == 4);

struct IMunderDoc;
struct ISimulatorHost;

/// Implemented by every insertable tool; called by the design view's tool insertion and by
/// the Properties Explorer's tool row. S_FALSE from IsPlatformSupported means "not this
/// platform"; exactly E_INVALIDARG from either markup method means "no mark-up for this
/// platform"; ActivateTool must return S_OK for an insertion to go on; S_OK from
/// ShowPropertyDialog means the tool changed the page; GetInsertionExpression is asked with
/// 0, 1, 2, ... until it returns anything but S_OK.
struct IMunderTool : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{F6183748-0000-4FE5-8172-27784A6E55EC}");

  /// Slot 3. `strPlatformID` is the caller's heap BSTR: the tool may free it and store the
  /// platform id whose mark-up it actually returned.
  virtual HRESULT GetMarkup(BSTR* strPlatformID, IMunderDoc* pMunderDoc, BSTR* pstrMarkup) = 0;
  /// Slot 4. Asked instead of GetMarkup when ActivateTool set the detach flag.
  virtual HRESULT GetFinalMarkup(BSTR* strPlatformID, IMunderDoc* pMunderDoc, BSTR* pstrMarkup) = 0;
  /// Slot 5.
  virtual HRESULT IsPlatformSupported(BSTR strPlatformID) = 0;
  /// Slot 6.
  virtual HRESULT GetInsertionExpression(BSTR strPlatformID, int iIndex, IMunderDoc* pMunderDoc, BSTR* pstrExpression,
                                         MunderToolInsertHow* pInsertHow) = 0;
  /// Slot 7. The caller starts `*pbDetatchMe` at VARIANT_FALSE.
  virtual HRESULT ActivateTool(IMunderDoc* pMunderDoc, VARIANT_BOOL* pbDetatchMe) = 0;
  /// Slot 8. `pMunderDoc` may be NULL.
  virtual HRESULT ShowPropertyDialog(IMunderDoc* pMunderDoc) = 0;
  /// Slots 9 to 11: the DisplayName, ToolTip and BitmapFile properties.
  virtual HRESULT get_DisplayName(BSTR* pVal) = 0;
  virtual HRESULT get_ToolTip(BSTR* pVal) = 0;
  virtual HRESULT get_BitmapFile(BSTR* pVal) = 0;

 protected:
  ~IMunderTool() = default;
};

/// The two failures with which IMunderDoc::ShowHtmlDialog says how its dialog went, so that a
/// tool's script knows whose time it took: the page could not be loaded (the error page stood
/// in for it, and the user had nothing of the tool's to answer), or the user closed the
/// dialog's window, which asks to stop the script that opened it. Either way the return
/// value holds what the page put there, as after S_OK.
inline constexpr HRESULT kDialogPageNotLoaded = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
inline constexpr HRESULT kDialogClosedByUser = HRESULT_FROM_WIN32(1223);  // ERROR_CANCELLED

/// The open page as tools see it; implemented by the page document. SelectedText returns
/// S_FALSE when nothing is selected.
struct IMunderDoc : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{F6183748-0001-4FE5-8172-27784A6E55EC}");

  /// Slot 3: the page's mark-up as platform `strPlatformID` would receive it.
  virtual HRESULT GetMarkup(BSTR strPlatformID, BSTR* pstrMarkup) = 0;
  /// Slots 4 to 9: the DocumentTitle, SelectedText, FileName, DeviceNodeName, ProjectName
  /// and PlatformID properties.
  virtual HRESULT get_DocumentTitle(BSTR* pVal) = 0;
  virtual HRESULT get_SelectedText(BSTR* pVal) = 0;
  virtual HRESULT get_FileName(BSTR* pVal) = 0;
  virtual HRESULT get_DeviceNodeName(BSTR* pVal) = 0;
  virtual HRESULT get_ProjectName(BSTR* pVal) = 0;
  virtual HRESULT get_PlatformID(BSTR* pVal) = 0;
  /// Slot 10: runs the HTML dialog at `strUrl` modally with `vtArgIn` as its arguments;
  /// `vtRetVal` receives what the page's script put into dialogReturnValue. S_OK, or
  /// kDialogPageNotLoaded or kDialogClosedByUser.
  virtual HRESULT ShowHtmlDialog(BSTR strUrl, VARIANT* vtArgIn, VARIANT* vtRetVal) = 0;
  /// Slot 11: the ProductInstallPath property.
  virtual HRESULT get_ProductInstallPath(BSTR* pVal) = 0;

 protected:
  ~IMunderDoc() = default;
};

/// The external object an HTML dialog's script reaches.
struct IMunderHtmlDlgExternal : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{F6183748-0002-4FE5-8172-27784A6E55EC}");

  /// Slot 3.
  virtual HRESULT Close() = 0;
  /// Slot 4: the dialogArguments property (get).
  virtual HRESULT get_dialogArguments(VARIANT* pVal) = 0;
  /// Slot 5: the dialogReturnValue property (put).
  virtual HRESULT put_dialogReturnValue(VARIANT newVal) = 0;

 protected:
  ~IMunderHtmlDlgExternal() = default;
};

/// Declared only: no part of the system implements or calls it.
struct IOpenwaveHost : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{F6183748-0003-4FE5-8172-27784A6E55EC}");

  /// Slot 3: as ISimulatorHost::ReqURL.
  virtual HRESULT ReqURL(BSTR strNewURL, BSTR strCurrentURL, BSTR* pstrResponseURL, BSTR* pstrMimeType,
                         IStream** ppstreamResponse) = 0;
  /// Slot 4.
  virtual HRESULT DBPingEvent() = 0;

 protected:
  ~IOpenwaveHost() = default;
};

/// The extension object every XSL transform receives.
struct ITellmarTransformAccess : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{A696AD38-6DE3-40D8-9D9F-988623C69EB4}");

  /// Slot 3.
  virtual HRESULT GetScriptImage(IDispatch* pDomNodeListDispatch, BSTR* pstrImagePath) = 0;
  /// Slot 4.
  virtual HRESULT GetScriptContents(IDispatch* pDomNodeListDispatch, BSTR* pstrContents) = 0;

 protected:
  ~ITellmarTransformAccess() = default;
};

/// The simulator host bar as a simulator sees it. ReqURL is asked first for every URL the
/// simulator wants: S_OK with a stream, a response URL and a MIME type means the project
/// served it; any failure sends the simulator to fetch the URL itself. GetCaps returns S_OK
/// and leaves its output untouched.
struct ISimulatorHost : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{3B991B51-903D-4E0F-A981-AB5B20519D81}");

  /// Slot 3.
  virtual HRESULT GetCaps(BSTR strKey, BSTR* pstrValue) = 0;
  /// Slot 4.
  virtual HRESULT ReqURL(BSTR strNewURL, BSTR strCurrentURL, BSTR* pstrResponseURL, BSTR* pstrMimeType,
                         IStream** ppstreamResponse) = 0;

 protected:
  ~ISimulatorHost() = default;
};

/// The simulator control. The host calls InitFromFile with the skin description and goes on
/// only on exactly S_OK, then SetHost, SelectDrawMode and GetDrawArea; each refresh is
/// SetActive and LoadStream (which reads the stream during the call and keeps no
/// reference); ClearDisplay follows when the last page closes. GetPlatformId, GetCaps,
/// GetStatus, GetComponent, SetActive, LoadSource, ButtonDown, ButtonUp and Reset may answer
/// E_NOTIMPL.
struct ISimulator : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{AB7AADBB-8876-4DB0-BEF1-B1AB1CC0AE54}");

  virtual HRESULT InitFromStream(IStream* pstm) = 0;                   ///< slot 3
  virtual HRESULT InitFromFile(BSTR strFilename) = 0;                  ///< slot 4
  virtual HRESULT InitFromXML(IUnknown* punk) = 0;                     ///< slot 5
  virtual HRESULT SetHost(ISimulatorHost* psimhost) = 0;               ///< slot 6
  virtual HRESULT GetPlatformId(BSTR* pstrPlatformId) = 0;             ///< slot 7
  virtual HRESULT GetCaps(BSTR strKey, BSTR* pstrValue) = 0;           ///< slot 8
  virtual HRESULT GetStatus(BSTR strSystem, BSTR* pstr) = 0;           ///< slot 9
  virtual HRESULT GetComponent(BSTR strSystem, IUnknown** ppunk) = 0;  ///< slot 10
  virtual HRESULT GetDrawArea(int* pcx, int* pcy) = 0;                 ///< slot 11
  virtual HRESULT SetActive(LONG bActive) = 0;                         ///< slot 12
  virtual HRESULT SelectDrawMode(int nDrawMode) = 0;                   ///< slot 13
  virtual HRESULT ClearDisplay() = 0;                                  ///< slot 14
  virtual HRESULT LoadStream(IStream* pstm, BSTR strUrl) = 0;          ///< slot 15
  virtual HRESULT LoadSource(BSTR strSource, BSTR strUrl) = 0;         ///< slot 16
  virtual HRESULT FetchURL(BSTR strUrl) = 0;                           ///< slot 17
  virtual HRESULT ButtonDown(LONG lKey) = 0;                           ///< slot 18
  virtual HRESULT ButtonUp(LONG lKey) = 0;                             ///< slot 19
  virtual HRESULT Reset(int nType) = 0;                                ///< slot 20

 protected:
  ~ISimulator() = default;
};

inline constexpr IID IID_IMunderTool = IMunderTool::kIid;
inline constexpr IID IID_IMunderDoc = IMunderDoc::kIid;
inline constexpr IID IID_IMunderHtmlDlgExternal = IMunderHtmlDlgExternal::kIid;
inline constexpr IID IID_IOpenwaveHost = IOpenwaveHost::kIid;
inline constexpr IID IID_ITellmarTransformAccess = ITellmarTransformAccess::kIid;
inline constexpr IID IID_ISimulatorHost = ISimulatorHost::kIid;
inline constexpr IID IID_ISimulator = ISimulator::kIid;
