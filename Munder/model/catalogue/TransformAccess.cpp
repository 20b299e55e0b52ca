// The transform access object: the picture and the raw text of a server script for the XSL style sheets.
#include "model/catalogue/TransformAccess.h"

#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/DispatchTable.h"
#include "com/Variant.h"
#include "interfaces/MunderLibInfo.h"

using tellmar::com::Variant;

namespace {

// Answers style sheets that ask for the picture or the raw text of a server script. The COM
// methods take a node's value from a node list and pass it to GetScriptValue, which lets the
// script library parse it and gives a default answer when it is no script. Init has to succeed
// before scripts are recognised or IDispatch is offered. It also publishes the object in an atomic
// pointer, for callers that have none of their own.
std::atomic<CTransformAccess*> g_applicationInstance{nullptr};

// The value of the first node of a node list called by name, as scripts
// reach a DOM node list.
std::optional<std::string> FirstNodeValue(IDispatch* nodeList) {
  if (nodeList == nullptr) return std::nullopt;
  Variant node;
  // nextNode moves the list's own cursor, so a second call with the same list answers for the node
  // after this one.
  if (FAILED(tellmar::com::CallMethod(nodeList, "nextNode", {}, node.Ptr())) || node.Type() != VT_DISPATCH ||
      node.Get().pdispVal == nullptr) {
    return std::nullopt;
  }
  Variant value;
  // In the DOM an element's nodeValue is null rather than a string, so elements leave here without
  // a value.
  if (FAILED(tellmar::com::GetProperty(node.Get().pdispVal, "nodeValue", value.Ptr())) || value.Type() != VT_BSTR) {
    return std::nullopt;
  }
  return value.ToString();
}

HRESULT Answer(const std::string& text, BSTR* out) {
  *out = tellmar::com::Bstr(text).Detach();
  return S_OK;
}

}  // namespace

CTransformAccess::~CTransformAccess() {
  CTransformAccess* self = this;
  // The pointer is cleared only while it still names this object; one that was initialised later
  // stays published.
  g_applicationInstance.compare_exchange_strong(self, nullptr);
}

HRESULT CTransformAccess::Init(const std::string& scriptsFile) {
  const tellmar::com::DispatchTable* table = tellmar::munderlib::DispatchTableOf(IID_ITellmarTransformAccess);
  if (table == nullptr || !table->Valid()) return E_FAIL;
  // A dispatch face handed out before stays the one.
  tellmar::com::ComPtr<IUnknown> dispatch = m_pDispatch;
  if (!dispatch) {
    const HRESULT hr =
        tellmar::com::CreateStdDispatch(static_cast<IUnknown*>(this), static_cast<ITellmarTransformAccess*>(this),
                                        table, dispatch.ReleaseAndGetAddressOf());
    if (FAILED(hr)) return hr;
    if (!dispatch) return E_FAIL;
  }
  try {
    // Nothing after this step can fail, and a throw leaves m_pScripts as it was, so a failed Init
    // keeps the earlier library and dispatch face.
    m_pScripts =
        scriptsFile.empty() ? std::make_unique<CScriptLibrary>() : std::make_unique<CScriptLibrary>(scriptsFile);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  m_pDispatch = std::move(dispatch);
  g_applicationInstance.store(this);
  return S_OK;
}

HRESULT CTransformAccess::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (riid == IID_IUnknown || riid == IID_ITellmarTransformAccess) {
    *ppv = static_cast<ITellmarTransformAccess*>(this);
    AddRef();
    return S_OK;
  }
  if (riid == IID_IDispatch && m_pDispatch) return m_pDispatch->QueryInterface(riid, ppv);
  return E_NOINTERFACE;
}

ULONG CTransformAccess::AddRef() { return static_cast<ULONG>(++m_nRef); }

ULONG CTransformAccess::Release() {
  // The application owns the object: the count only goes down.
  const LONG count = --m_nRef;
  return count > 0 ? static_cast<ULONG>(count) : 0;
}

HRESULT CTransformAccess::GetScriptImage(IDispatch* pDomNodeListDispatch, BSTR* pstrImagePath) {
  // With nowhere to write, the call succeeds and the node list's cursor does not move.
  if (pstrImagePath == nullptr) return S_OK;
  return Answer(GetScriptValue(FirstNodeValue(pDomNodeListDispatch), true), pstrImagePath);
}

HRESULT CTransformAccess::GetScriptContents(IDispatch* pDomNodeListDispatch, BSTR* pstrContents) {
  if (pstrContents == nullptr) return S_OK;
  return Answer(GetScriptValue(FirstNodeValue(pDomNodeListDispatch), false), pstrContents);
}

std::string CTransformAccess::GetScriptValue(const std::optional<std::string>& value, bool wantImage) const {
  const char* fallback = wantImage ? kDefaultScriptImage : kDefaultScriptContents;
  if (!value || !m_pScripts) return fallback;
  try {
    std::string text = *value;
    // A comment node's value is the bare form: its delimiters go back on first.
    if (CScriptLibrary::ClassifyScriptText(text) == CScriptLibrary::kBareForm) text = "<!--" + text + "-->";
    // The marker must fill the whole text. A bare value of 30 characters is 37 long by now, with
    // its delimiters, and MarkerLength has to return 37; a shorter marker gets the default.
    if (CScriptLibrary::MarkerLength(text) != text.size()) return fallback;
    CScriptInfo kind;
    int form = CScriptLibrary::kNoScript;
    const std::string raw = m_pScripts->ParseScriptBlock(text, kind, form);
    // Empty raw text decides for both questions: the picture falls back too, whatever kind holds.
    if (raw.empty()) return fallback;
    return wantImage ? kind.m_strImage : raw;
  } catch (...) {
    return fallback;
  }
}

// Null before the first successful Init. The pointer holds no reference, so the caller relies on
// the object outliving its use.
CTransformAccess* CTransformAccess::GetApplicationInstance() { return g_applicationInstance.load(); }
