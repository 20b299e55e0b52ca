// The simulator host bar's ISimulatorHost: further URLs a simulator asks for, served from the open project.
#include "simhost/SimulatorHost.h"

#include <strings.h>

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
#include "model/support/PathHelpers.h"
#include "model/support/XmlDocument.h"
#include "model/text/PageText.h"
#include "net/Url.h"
#include "simhost/SimulatorUrl.h"

using tellmar::com::ComPtr;

namespace {

// The page's mark-up as the project holds it now, in the editing form the
// active page parses its own text in: scripts encoded, its local DTD named.
// An open page's text is in that form already; any other is switched here,
// on its own copy of the declarations, so that no page's declarations change.
struct EditingText {
  std::string text;
  std::string own;      // the page's own DOCTYPE declaration
  std::string editing;  // the one that stands in the text
};

bool ReadEditingText(CProjectItem& item, CMunderDoc& active, EditingText& page) {
  if (CMunderDoc* open = item.GetOpenDocument(); open && open->IsLoaded()) {
    page.own = open->GetPageDocType();
    page.editing = open->GetEditingDocType();
    return open->GetMarkup(page.text) != FALSE;
  }
  if (item.IsLinked() ? GenerateLinkedPageMarkup(item, page.text) != S_OK
                      : ReadFileText(item.GetFullPath(), page.text) != 0) {
    return false;
  }
  // The wrapping splits prolog pieces off the text; they are not wanted here.
  std::string prolog, leading;
  (void)active.GetScripts().EncodeScriptBlocks(page.text, prolog, leading);
  page.editing = active.GetEditingDocType();
  SwitchDocType(page.text, true, page.own, page.editing);
  return true;
}

HRESULT ServePage(CProjectItem& item, IMainFrame& frame, std::string& mimeType, ComPtr<IStream>& stream) {
  CMunderDoc* active = frame.GetActiveDocument();
  if (!active) return E_FAIL;
  EditingText page;
  if (!ReadEditingText(item, *active, page)) return E_FAIL;
  CXmlDocument parsed;
  if (FAILED(parsed.Create()) || parsed.LoadXml(page.text, active->IsCommonForm() ? FALSE : TRUE) != S_OK) {
    return E_FAIL;
  }
  std::string xml;
  if (FAILED(parsed.GetXml(xml))) return E_FAIL;
  // The page's own DOCTYPE goes out, never the one that names the install folder.
  if (!page.editing.empty()) SwitchDocType(xml, false, page.own, page.editing);
  if (FAILED(tellmar::com::CreateMemoryStream(xml.data(), xml.size(), stream.GetAddressOf()))) return E_FAIL;
  mimeType = item.GetContentType();
  return S_OK;
}

// Pages of the all-devices node link to each other by the names they are
// published under ("news.wml" for "news.all"): from such a page, a name the
// project lacks is looked for as the all-devices page it is published from.
CProjectItem* FindRequestedItem(IProjectTree& tree, const std::string& path, std::string_view currentUrl) {
  if (CProjectItem* item = tree.FindItem(path)) return item;
  const std::string extension = GetFileExtension(path);
  if (extension.empty() || strcasecmp(extension.c_str(), ".all") == 0) return nullptr;
  const CProjectItem* from = tree.FindItem(std::string(tellmar::net::SplitFragment(currentUrl).first));
  if (!from || !from->IsInUnpublishedDeviceNode()) return nullptr;
  CProjectItem* page = tree.FindItem(StripExtension(path) + ".all");
  return page && (page->GetType() & kTypePage) && page->IsInUnpublishedDeviceNode() ? page : nullptr;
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
    const std::string path =
        tellmar::simhost::ResolveSimulatorUrl(tellmar::com::BstrView(strNewURL), tellmar::com::BstrView(strCurrentURL));
    IMainFrame* frame = GetShellServices().mainFrame;
    IProjectTree* tree = frame ? frame->GetProjectTree() : nullptr;
    CProjectItem* item = tree ? FindRequestedItem(*tree, path, tellmar::com::BstrView(strCurrentURL)) : nullptr;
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
