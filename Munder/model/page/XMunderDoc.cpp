// The open page as tools see it: the page document's IMunderDoc object and what it reads of its document.
#include "model/page/XMunderDoc.h"

#include <new>
#include <optional>

#include "base/AppPaths.h"
#include "base/NoThrow.h"
#include "com/Bstr.h"
#include "com/DispatchTable.h"
#include "com/VariantJson.h"
#include "interfaces/MunderLibInfo.h"
#include "model/catalogue/XslTransform.h"
#include "model/page/Markers.h"
#include "model/services/ShellServices.h"
#include "model/support/XmlDocument.h"

using tellmar::NoThrow;
using tellmar::com::Bstr;
using tellmar::com::BstrView;
using tellmar::com::Variant;

namespace {

// A new BSTR the caller frees; E_OUTOFMEMORY when it cannot be had.
HRESULT Hand(const std::string& text, BSTR* out) {
  *out = Bstr(text).Detach();
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

XMunderDoc* XMunderDoc::Create(IMunderDocHost& host) {
  const tellmar::com::DispatchTable* table = tellmar::munderlib::DispatchTableOf(IID_IMunderDoc);
  if (table == nullptr || !table->Valid()) return nullptr;
  auto* face = new (std::nothrow) XMunderDoc(host);
  if (face == nullptr) return nullptr;
  // The dispatch face hands its reference counting to this object, so a
  // script's reference keeps the whole object alive.
  if (FAILED(tellmar::com::CreateStdDispatch(static_cast<IUnknown*>(face), static_cast<IMunderDoc*>(face), table,
                                             face->m_pDispatch.ReleaseAndGetAddressOf()))) {
    delete face;
    return nullptr;
  }
  return face;
}

XMunderDoc::~XMunderDoc() = default;

void XMunderDoc::Detach() {
  if (host_.exchange(nullptr) == nullptr) return;
  Release();
}

HRESULT XMunderDoc::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (riid == IID_IUnknown || riid == IID_IMunderDoc) {
    *ppv = static_cast<IMunderDoc*>(this);
    AddRef();
    return S_OK;
  }
  if (riid == IID_IDispatch && m_pDispatch) return m_pDispatch->QueryInterface(riid, ppv);
  return E_NOINTERFACE;
}

ULONG XMunderDoc::AddRef() {
  const LONG count = ++m_nRef;
  return count > 0 ? static_cast<ULONG>(count) : 0;
}

ULONG XMunderDoc::Release() {
  const LONG count = --m_nRef;
  // While the document holds the object a count at 0 frees nothing: tools are
  // handed it without a reference of their own.
  if (count <= 0 && host_.load() == nullptr && !freed_.exchange(true)) {
    delete this;
    return 0;
  }
  return count > 0 ? static_cast<ULONG>(count) : 0;
}

template <class Read>
HRESULT XMunderDoc::AnswerText(BSTR* pVal, Read read) {
  if (pVal == nullptr) return E_POINTER;
  *pVal = nullptr;
  IMunderDocHost* host = host_.load();
  if (host == nullptr) return E_FAIL;
  return NoThrow([&] { return Hand(read(*host), pVal); });
}

HRESULT XMunderDoc::GetMarkup(BSTR strPlatformID, BSTR* pstrMarkup) {
  if (pstrMarkup == nullptr) return E_POINTER;
  *pstrMarkup = nullptr;
  IMunderDocHost* host = host_.load();
  if (host == nullptr) return E_FAIL;
  // A missing publisher or a failed transform leaves the output NULL: tools
  // take that, not the result, as "no mark-up for this platform".
  (void)NoThrow([&] {
    CXslTransform* publisher = host->FindToolPublisher(std::string(BstrView(strPlatformID)));
    // A page that does not parse has no mark-up to give: an empty DOM would
    // publish as an empty deck.
    CXmlDocument& page = host->GetToolDom();
    if (publisher == nullptr || !page.IsCreated() || !page.IsRootLoaded()) return S_OK;
    const std::string folder = host->GetToolPageFolder();
    CXmlDocument published;
    std::string text;
    if (publisher->Transform(page, published, folder.empty() ? std::nullopt : std::optional<std::string>(folder)) ==
            S_OK &&
        published.GetXml(text) == S_OK) {
      *pstrMarkup = Bstr(text).Detach();
    }
    return S_OK;
  });
  return S_OK;
}

HRESULT XMunderDoc::get_DocumentTitle(BSTR* pVal) {
  return AnswerText(pVal, [](IMunderDocHost& host) { return host.GetToolTitle(); });
}

HRESULT XMunderDoc::get_SelectedText(BSTR* pVal) {
  if (pVal == nullptr) return E_POINTER;
  *pVal = nullptr;
  IMunderDocHost* host = host_.load();
  if (host == nullptr) return E_FAIL;
  const std::string& markup = host->GetToolMarkup();
  if (markup.find(kCaretMarker.instruction) != std::string::npos) return S_OK;  // an empty selection
  const std::size_t start = markup.find(kStartMarker.instruction);
  const std::size_t end = markup.find(kEndMarker.instruction);
  if (start == std::string::npos || end == std::string::npos) return S_FALSE;
  const std::size_t first = start + kStartMarker.instruction.size();
  // An end marker ahead of the start is no selection either.
  if (end < first) return S_FALSE;
  return NoThrow([&] { return Hand(markup.substr(first, end - first), pVal); });
}

HRESULT XMunderDoc::get_FileName(BSTR* pVal) {
  return AnswerText(pVal, [](IMunderDocHost& host) { return host.GetToolFileName(); });
}

HRESULT XMunderDoc::get_DeviceNodeName(BSTR* pVal) {
  return AnswerText(pVal, [](IMunderDocHost& host) { return host.GetToolDeviceNodeName(); });
}

HRESULT XMunderDoc::get_ProjectName(BSTR* pVal) {
  return AnswerText(pVal, [](IMunderDocHost&) {
    IApplication* app = GetTellmarApp();
    return app != nullptr ? app->GetProjectName() : std::string();
  });
}

HRESULT XMunderDoc::get_PlatformID(BSTR* pVal) {
  return AnswerText(pVal, [](IMunderDocHost& host) { return host.GetToolPlatformId(); });
}

HRESULT XMunderDoc::ShowHtmlDialog(BSTR strUrl, VARIANT* vtArgIn, VARIANT* vtRetVal) {
  if (host_.load() == nullptr) return E_FAIL;
  IHtmlDialogRunner* dialogs = GetShellServices().htmlDialogs;
  if (dialogs == nullptr) return E_FAIL;
  // The page may close while its dialog runs; this object must outlast the call.
  tellmar::com::ComPtr<IMunderDoc> self(this);
  return NoThrow([&] {
    const VARIANT* argument = vtArgIn;
    while (argument != nullptr && argument->vt == (VT_BYREF | VT_VARIANT)) argument = argument->pvarVal;
    std::optional<std::string> argumentJson;
    if (argument != nullptr && argument->vt != VT_EMPTY) argumentJson = tellmar::com::VariantToJson(*argument);
    // A page that puts a value always puts some JSON text, never an empty one.
    std::string returned;
    const HtmlDialogEnd end =
        dialogs->RunHtmlDialog(std::string(BstrView(strUrl)), argumentJson ? &*argumentJson : nullptr,
                               vtRetVal != nullptr ? &returned : nullptr);
    if (vtRetVal != nullptr && !returned.empty()) {
      Variant value;
      if (SUCCEEDED(tellmar::com::VariantFromJson(returned, value.Ptr()))) {
        VariantClear(vtRetVal);
        *vtRetVal = value.Detach();
      }
    }
    // A tool's script learns whose time the dialog took: the user's, or its own when there
    // was only the error page; closing the window asks to stop the script.
    if (end.closedByUser) return kDialogClosedByUser;
    return end.pageLoaded ? S_OK : kDialogPageNotLoaded;
  });
}

HRESULT XMunderDoc::get_ProductInstallPath(BSTR* pVal) {
  return AnswerText(pVal, [](IMunderDocHost&) {
    IApplication* app = GetTellmarApp();
    return app != nullptr ? app->GetInstallPath() : tellmar::InstallFolder();
  });
}
