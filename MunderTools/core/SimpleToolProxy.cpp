// The generic tool: set-up from a definition file, mark-up per platform, insertion points
// and activation through the tool's dialog or script.
#include "mundertools/SimpleToolProxy.h"

#include "Trace.h"
#include "base/File.h"
#include "com/DispatchTable.h"
#include "interfaces/MunderLibInfo.h"
#include "mundertools/ScriptText.h"

namespace tellmar::mundertools {
namespace {

using com::Bstr;
using com::BstrView;
using com::ComPtr;
using com::Variant;

HRESULT ReturnText(std::string_view text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The document as scripts and dialog pages call it: by name, through its dispatch face,
// or through MunderLib's table when it has none of its own.
ComPtr<IDispatch> DispatchOf(IMunderDoc* document) {
  ComPtr<IDispatch> dispatch;
  if (!document) return dispatch;
  if (SUCCEEDED(document->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.ReleaseAndGetAddressOf())))) {
    return dispatch;
  }
  ComPtr<IUnknown> inner;
  if (SUCCEEDED(com::CreateStdDispatch(nullptr, document, munderlib::DispatchTableOf(IID_IMunderDoc),
                                       inner.ReleaseAndGetAddressOf()))) {
    (void)inner->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.ReleaseAndGetAddressOf()));
  }
  return dispatch;
}

std::string PlatformOf(IMunderDoc* document) {
  Bstr platform;
  if (document) (void)document->get_PlatformID(platform.Out());
  return platform.Str();
}

// A SCRIPT path as stored (it may hold '\'): an absolute one as it stands, a relative one
// beside the definition file, never against whatever folder the program runs in.
std::string ScriptPath(std::string script, const std::string& definitionPath) {
  for (char& c : script) {
    if (c == '\\') c = '/';
  }
  if (script.starts_with('/')) return script;
  std::size_t slash = definitionPath.find_last_of('/');
  return slash == std::string::npos ? script : definitionPath.substr(0, slash + 1) + script;
}

}  // namespace

HRESULT CSimpleToolProxy::SetToolInfo(GUID guidTool, BSTR strXMLFile) {
  toolGuid_ = guidTool;
  tool_.reset();
  auto tool = ToolDefinition::Load(std::string(BstrView(strXMLFile)), guidTool);
  if (!tool) {
    Trace("SetToolInfo: " + tool.status().message());
    return E_FAIL;
  }
  tool_ = std::move(*tool);
  return S_OK;
}

HRESULT CSimpleToolProxy::GetMarkup(BSTR* strPlatformID, IMunderDoc* pMunderDoc, BSTR* pstrMarkup) {
  if (!strPlatformID || !pstrMarkup) return E_POINTER;
  if (!tool_) return E_INVALIDARG;
  std::string platform(BstrView(*strPlatformID));
  xml::Node markup = tool_->MarkupOrFamily(&platform);
  if (!markup) return E_INVALIDARG;
  if (platform != BstrView(*strPlatformID)) {
    BSTR family = SysAllocStringLen(platform.data(), static_cast<UINT>(platform.size()));
    if (!family) return E_OUTOFMEMORY;
    SysFreeString(*strPlatformID);
    *strPlatformID = family;
  }
  if (pMunderDoc) (void)pMunderDoc->get_SelectedText(selectedText_.Out());  // S_FALSE: no selection
  if (!selectedText_.View().empty() && ToolDefinition::IsSelectionValid(markup, selectedText_.View())) {
    ToolDefinition::SubstituteSelection(markup, selectedText_.View());
  }
  return ReturnText(ToolDefinition::MarkupText(markup), pstrMarkup);
}

HRESULT CSimpleToolProxy::GetFinalMarkup(BSTR* strPlatformID, IMunderDoc* pMunderDoc, BSTR* pstrMarkup) {
  return GetMarkup(strPlatformID, pMunderDoc, pstrMarkup);
}

HRESULT CSimpleToolProxy::IsPlatformSupported(BSTR strPlatformID) {
  if (!tool_) return S_FALSE;
  std::string platform(BstrView(strPlatformID));
  return tool_->MarkupOrFamily(&platform) ? S_OK : S_FALSE;
}

HRESULT CSimpleToolProxy::GetInsertionExpression(BSTR strPlatformID, int iIndex, IMunderDoc*, BSTR* pstrExpression,
                                                 MunderToolInsertHow* pInsertHow) {
  if (!pstrExpression || !pInsertHow) return E_INVALIDARG;
  if (!tool_) return kNoMoreInsertionPoints;
  auto point = tool_->FindInsertionPoint(BstrView(strPlatformID), iIndex);
  if (!point) return kNoMoreInsertionPoints;
  HRESULT hr = ReturnText(point->expression, pstrExpression);
  if (SUCCEEDED(hr)) *pInsertHow = point->how;
  return hr;
}

HRESULT CSimpleToolProxy::ActivateTool(IMunderDoc* pMunderDoc, VARIANT_BOOL* pbDetatchMe) {
  if (!pbDetatchMe) return E_POINTER;
  if (!tool_) return E_UNEXPECTED;
  document_ = ComPtr<IMunderDoc>(pMunderDoc);
  *pbDetatchMe = VARIANT_TRUE;  // whatever follows, the caller asks GetFinalMarkup

  const std::string dialog = tool_->Dialog();
  if (!dialog.empty()) {
    Bstr result;
    if (FAILED(ActivateWithDialog(dialog, result.Out())) || result.View().empty()) return S_FALSE;
    const std::string platform = PlatformOf(pMunderDoc);
    const auto family = FamilyPlatformId(platform);
    StoreActivationResult(result.View(),
                          {platform, family ? std::string_view(*family) : std::string_view(), kAllDevicesPlatform});
    return S_OK;
  }

  const std::string script = tool_->Script();
  if (script.empty()) return S_OK;
  Variant result;
  HRESULT hr = RunScript(ScriptPath(script, tool_->Path()), result.Ptr());
  if (FAILED(hr) || result.Type() != VT_BSTR || BstrView(result.Get().bstrVal).empty()) return S_FALSE;
  // Scripts skip the family step that dialogs take.
  StoreActivationResult(BstrView(result.Get().bstrVal), {PlatformOf(pMunderDoc), kAllDevicesPlatform});
  return S_OK;
}

HRESULT CSimpleToolProxy::ActivateWithDialog(const std::string& dialog, BSTR* result) {
  if (!document_) return E_FAIL;
  Variant argument = Variant::FromDispatch(DispatchOf(document_.Get()).Get());
  Variant returned;
  (void)document_->ShowHtmlDialog(Bstr(dialog).Get(), argument.Ptr(), returned.Ptr());  // only the value counts
  if (returned.Type() != VT_BSTR) return S_FALSE;
  *result = Bstr(BstrView(returned.Get().bstrVal)).Detach();
  return S_OK;
}

void CSimpleToolProxy::StoreActivationResult(std::string_view markup,
                                             std::initializer_list<std::string_view> platforms) {
  for (std::string_view platform : platforms) {
    if (platform.empty()) continue;
    xml::Node found = tool_->Markup(platform);
    if (!found) continue;
    (void)found.SetText(markup);  // the whole content goes, placeholders and insertion points too
    return;
  }
}

HRESULT CSimpleToolProxy::RunScript(const std::string& path, VARIANT* result) {
  auto bytes = ReadWholeFile(path);
  if (!bytes.ok()) {
    Trace("script " + path + ": cannot be opened");
    return E_INVALIDARG;
  }

  ComPtr<IDispatch> document = DispatchOf(document_.Get());
  // The page's HTML dialog waits for the user; every other call to the page counts as the
  // script's time, and so does a dialog whose page did not load. Closing the dialog's window
  // stops the script, so that no script can keep the user in its dialogs.
  UserWaits dialog;
  dialog.methods = {"ShowHtmlDialog"};
  dialog.unanswered = kDialogPageNotLoaded;
  dialog.stopped = kDialogClosedByUser;
  const ScriptItem items[] = {
      {"MunderDoc", document.Get(), munderlib::Library().FindInterface(IID_IMunderDoc), std::move(dialog)},
  };
  std::string error;
  HRESULT hr = RunScriptFunction(ScriptTextFromBytes(*bytes), items, "ActivateTool", result, &error, scriptLimits_);
  if (FAILED(hr)) Trace("script " + path + ": " + (error.empty() ? "no ActivateTool function" : error));
  return hr;
}

HRESULT CSimpleToolProxy::ShowPropertyDialog(IMunderDoc*) { return E_NOTIMPL; }

HRESULT CSimpleToolProxy::get_DisplayName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  return ReturnText("SimpleToolProxy", pVal);
}

HRESULT CSimpleToolProxy::get_ToolTip(BSTR*) { return E_NOTIMPL; }
HRESULT CSimpleToolProxy::get_BitmapFile(BSTR*) { return E_NOTIMPL; }

}  // namespace tellmar::mundertools
