// The simulator host bar's ISimulatorHost: further URLs a simulator asks for, served from the open project.
#include "simhost/SimulatorHost.h"

#include <string>

#include "base/NoThrow.h"
#include "com/Bstr.h"
#include "com/Stream.h"
#include "model/page/MunderDoc.h"
#include "model/project/LinkedEntries.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectTree.h"
#include "model/services/MainFrame.h"
#include "model/services/ShellServices.h"
#include "model/support/FileHelpers.h"
#include "model/support/XmlDocument.h"
#include "simhost/SimulatorUrl.h"

using tellmar::com::ComPtr;

namespace {

// The page's mark-up as the project holds it now.
bool PageText(CProjectItem& item, std::string& text) {
  if (CMunderDoc* open = item.GetOpenDocument(); open && open->IsLoaded()) return open->GetMarkup(text) != FALSE;
  if (item.IsLinked()) return GenerateLinkedPageMarkup(item, text) == S_OK;
  return ReadFileText(item.GetFullPath(), text) == 0;
}

HRESULT ServePage(CProjectItem& item, IMainFrame& frame, std::string& mimeType, ComPtr<IStream>& stream) {
  std::string text;
  if (!PageText(item, text)) return E_FAIL;
  CMunderDoc* active = frame.GetActiveDocument();
  if (!active) return E_FAIL;
  // The wrapping splits prolog pieces off the text; they are not wanted here.
  std::string prolog, leading;
  (void)active->GetScripts().EncodeScriptBlocks(text, prolog, leading);
  // Parsed as the active page parses its own text: against the local DTD of its editing form.
  active->SwitchDocType(text, TRUE);
  CXmlDocument page;
  if (FAILED(page.Create()) || page.LoadXml(text, active->IsCommonForm() ? FALSE : TRUE) != S_OK) return E_FAIL;
  std::string xml;
  if (FAILED(page.GetXml(xml))) return E_FAIL;
  if (FAILED(tellmar::com::CreateMemoryStream(xml.data(), xml.size(), stream.GetAddressOf()))) return E_FAIL;
  mimeType = item.GetContentType();
  return S_OK;
}

HRESULT ServeImage(CProjectItem& item, const std::string& path, std::string& mimeType, ComPtr<IStream>& stream) {
  if (ConvertImageItem(item) != S_OK) return E_FAIL;
  if (FAILED(tellmar::com::CreateFileStream(path.c_str(), STGM_READ, stream.GetAddressOf()))) return E_FAIL;
  mimeType = GetMimeTypeFromExtension(path);
  return S_OK;
}

}  // namespace

HRESULT CSimulatorHost::GetCaps(BSTR, BSTR*) { return S_OK; }

HRESULT CSimulatorHost::ReqURL(BSTR strNewURL, BSTR strCurrentURL, BSTR* pstrResponseURL, BSTR* pstrMimeType,
                               IStream** ppstreamResponse) {
  return tellmar::NoThrow([&]() -> HRESULT {
    if (!pstrResponseURL || !pstrMimeType || !ppstreamResponse) return E_FAIL;
    const std::string path = tellmar::simhost::ResolveSimulatorUrl(tellmar::com::BstrView(strNewURL),
                                                                   tellmar::com::BstrView(strCurrentURL));
    IMainFrame* frame = GetShellServices().mainFrame;
    IProjectTree* tree = frame ? frame->GetProjectTree() : nullptr;
    CProjectItem* item = tree ? tree->FindItem(path) : nullptr;
    if (!item) return E_FAIL;

    std::string responseUrl, mimeType;
    ComPtr<IStream> stream;
    HRESULT hr = E_FAIL;
    const DWORD type = item->GetType();
    if (type & kTypePage) {
      hr = ServePage(*item, *frame, mimeType, stream);
      responseUrl = item->GetFullPath();
    } else if ((type & kTypeConvertedImage) && (type & kTypeLinked)) {
      hr = ServeImage(*item, path, mimeType, stream);
      responseUrl = path;
    }
    if (hr != S_OK) return E_FAIL;
    *pstrResponseURL = SysAllocStringByteLen(responseUrl.data(), static_cast<UINT>(responseUrl.size()));
    *pstrMimeType = SysAllocStringByteLen(mimeType.data(), static_cast<UINT>(mimeType.size()));
    *ppstreamResponse = stream.Detach();
    return S_OK;
  });
}
