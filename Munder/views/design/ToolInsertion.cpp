// Tool insertion in the design view: the pending tool, its mark-up for the page's platform, where it goes and the insertion.
#include "views/design/ToolInsertion.h"

#include <cstdlib>

#include "com/Bstr.h"
#include "com/Guid.h"
#include "model/catalogue/Catalogue.h"
#include "model/page/Markers.h"
#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/services/ShellServices.h"
#include "model/support/DomNodeHelpers.h"
#include "model/support/XmlDocument.h"

namespace {

using tellmar::com::Bstr;
using tellmar::xml::Node;

constexpr const char* kAllDevicesPlatform = "~alldevices:1.0";

constexpr const char* kToolMakesPageInvalid =
    "The tool cannot be inserted using your current selection or insertion point because it will make the "
    "document invalid.\n\nFor example, some tools may not work if you have a selection that spans multiple lines "
    "or text formats.";
// A tool that gives nothing, or mark-up that cannot be converted, is said so
// instead of an empty box or junk text in the page.
constexpr const char* kToolGaveNoMarkup = "The tool supplied no mark-up for this platform.";
constexpr const char* kToolMarkupNotConverted =
    "The tool's mark-up could not be converted for this page's platform; nothing was inserted.";
constexpr const char* kToolRefused = "Tool does not support this platform or tool does not exist.";

// Where PlaceCaretMarker puts the caret relative to a node.
enum Where { kBefore = 0, kFirstChild = 1, kLastChild = 2, kAfter = 3 };

// How a position shifts a candidate's sibling index when candidates beside the anchor are compared.
int IndexOffset(int how) {
  switch (how) {
    case insertInsideBeforeChild:
    case insertInsideAfterChild:
    case insertAdjacent: return 0;
    case insertBeforeEnd:
    case insertAfterEnd: return 1;
    default: return -1;
  }
}

Node FindMarkerNode(CXmlDocument& xml, const MarkerForm& marker) {
  auto found = xml.GetDomDocument().AsNode().SelectSingleNode(marker.query);
  return found.ok() ? *found : Node();
}

// The node insertion places are measured from: the caret marker, else the
// selection's start marker, else the document's current node.
Node FindAnchor(CXmlDocument& xml) {
  if (Node caret = FindMarkerNode(xml, kCaretMarker)) return caret;
  if (Node start = FindMarkerNode(xml, kStartMarker)) return start;
  Node current;
  xml.GetCurrentNode(current);
  return current;
}

// Whether `candidate` (placed by `how`) stands nearer the anchor than `chosen` (placed by `chosenHow`).
bool IsNearer(const Node& candidate, int how, const Node& chosen, int chosenHow, const Node& anchor) {
  int chosenDepth = 0, candidateDepth = 0;
  const int chosenDistance = GetNodeDistance(anchor, chosen, chosenDepth);
  const int candidateDistance = GetNodeDistance(anchor, candidate, candidateDepth);
  if (candidateDistance != chosenDistance) return candidateDistance < chosenDistance;
  if (candidateDepth != chosenDepth) return candidateDepth < chosenDepth;
  if (!AreSiblingNodes(chosen, candidate) || !AreSiblingNodes(chosen, anchor)) return false;
  const int at = GetSiblingIndex(anchor);
  return std::abs(at - (GetSiblingIndex(candidate) + IndexOffset(how))) <
         std::abs(at - (GetSiblingIndex(chosen) + IndexOffset(chosenHow)));
}

}  // namespace

BOOL CToolInsertion::SetPendingTool(const std::string& toolId) {
  ReleasePendingTool();
  // The id comes from any program's drag or clipboard: only a GUID names a tool.
  if (!tellmar::com::ParseGuid(toolId)) return FALSE;
  if (!CreateToolObject(toolId, pendingTool_.ReleaseAndGetAddressOf()) || !pendingTool_) {
    pendingTool_.Reset();
    return FALSE;
  }
  CMunderDoc* doc = context_.GetPage();
  IPageEntry* entry = doc != nullptr ? doc->GetEntry() : nullptr;
  const Bstr platform(entry != nullptr ? entry->GetPlatformID() : std::string());
  if (pendingTool_->IsPlatformSupported(platform.Get()) != S_FALSE) return TRUE;
  const Bstr allDevices(kAllDevicesPlatform);
  if (pendingTool_->IsPlatformSupported(allDevices.Get()) == S_OK) return TRUE;
  pendingTool_.Reset();
  return FALSE;
}

BOOL CToolInsertion::InsertPendingTool(bool select) {
  if (!pendingTool_) return FALSE;
  // The tool lives for this one insertion, whatever happens.
  struct Release {
    CToolInsertion& insertion;
    ~Release() { insertion.ReleasePendingTool(); }
  } release{*this};
  IMunderTool* tool = pendingTool_.Get();

  context_.CommitNow();
  CMunderDoc* doc = context_.GetPage();
  IMunderDoc* munderDoc = doc != nullptr ? doc->GetMunderDoc() : nullptr;
  VARIANT_BOOL detach = VARIANT_FALSE;
  if (tool->ActivateTool(munderDoc, &detach) != S_OK) return FALSE;

  IPageEntry* entry = doc != nullptr ? doc->GetEntry() : nullptr;
  const std::string pagePlatform = entry != nullptr ? entry->GetPlatformID() : std::string();
  Bstr platform(pagePlatform);
  Bstr markup;
  // The tool may free the platform id and hand back the one it answered for.
  const auto askMarkup = [&] {
    BSTR id = platform.Detach();
    const HRESULT hr = detach == VARIANT_TRUE ? tool->GetFinalMarkup(&id, munderDoc, markup.Out())
                                              : tool->GetMarkup(&id, munderDoc, markup.Out());
    platform.Attach(id);
    return hr;
  };
  std::string text;
  if (askMarkup() == E_INVALIDARG) {
    platform = Bstr(kAllDevicesPlatform);
    if (askMarkup() == S_OK) {
      if (!TransformCommonFormMarkup(markup.Str(), pagePlatform, text)) {
        ShowMessage(kToolMarkupNotConverted, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
      }
      markup = Bstr(text);
    }
  }
  text = markup.Str();
  if (text.empty()) {
    ShowMessage(kToolGaveNoMarkup, MB_OK);
    return FALSE;
  }
  if (!PlaceCaretForTool(platform.Get()) || !HasInsertionPlace(doc)) {
    context_.GetPrompter().MessageBeep(MB_ICONASTERISK);
    return FALSE;
  }
  if (!context_.InsertMarkupAtCaret(text, TRUE, select ? TRUE : FALSE)) {
    ShowMessage(kToolMakesPageInvalid, MB_OK);
    return FALSE;
  }
  context_.ActivateView();
  return TRUE;
}

BOOL CToolInsertion::PlaceCaretForTool(BSTR platformId) {
  CMunderDoc* doc = context_.GetPage();
  if (doc == nullptr || !pendingTool_) return FALSE;
  CXmlDocument& xml = doc->GetXmlDocument();
  if (!xml.IsCreated()) return FALSE;
  IMunderDoc* munderDoc = doc->GetMunderDoc();
  const Node anchor = FindAnchor(xml);

  Node chosen;
  int chosenHow = insertInvalid;
  int index = 0;
  for (bool done = false; !done; ++index) {
    Bstr expression;
    MunderToolInsertHow how = insertInvalid;
    if (pendingTool_->GetInsertionExpression(platformId, index, munderDoc, expression.Out(), &how) != S_OK) break;
    if (how == insertInvalid || munderDoc == nullptr || expression.View().empty()) continue;
    auto nodes = xml.GetDomDocument().AsNode().SelectNodes(expression.Str());
    if (!nodes.ok()) continue;
    for (const Node& node : *nodes) {
      if (anchor.IsNull()) {
        chosen = node;
        chosenHow = how;
        done = true;
        break;
      }
      if (chosen.IsNull() || IsNearer(node, how, chosen, chosenHow, anchor)) {
        chosen = node;
        chosenHow = how;
      }
    }
  }
  // A tool without expressions leaves the caret where the user had it.
  if (chosen.IsNull()) return index == 0 ? TRUE : FALSE;
  MoveCaretMarkerForTool(chosen, anchor, chosenHow);
  doc->CommitDomChanges();
  return TRUE;
}

void CToolInsertion::MoveCaretMarkerForTool(const Node& node, const Node& anchor, int how) {
  CXmlDocument& xml = context_.GetPage()->GetXmlDocument();
  const auto moveTo = [&](const Node& target, int where) {
    // The caret marker itself as the target: it already stands there.
    if (target == FindMarkerNode(xml, kCaretMarker)) {
      context_.ClearSelectionMarkers(FALSE);
      return;
    }
    (void)context_.PlaceCaretMarker(target, where);
  };
  switch (how) {
    case insertBeforeBegin: moveTo(node, kBefore); break;
    case insertAfterBegin: moveTo(node, kFirstChild); break;
    case insertBeforeEnd: moveTo(node, kLastChild); break;
    case insertAfterEnd: moveTo(node, kAfter); break;
    case insertInsideBeforeChild:
    case insertInsideAfterChild: {
      const bool before = how == insertInsideBeforeChild;
      if (anchor.IsNull()) {
        moveTo(node, before ? kFirstChild : kLastChild);
      } else if (anchor == node) {
        context_.ClearSelectionMarkers(TRUE);
      } else if (IsNodeInside(node, anchor)) {
        Node child = anchor;
        const int depth = GetNodeDepth(node) + 1;
        while (!child.IsNull() && GetNodeDepth(child) > depth) MoveToParentNode(child);
        moveTo(child, before ? kBefore : kAfter);
      } else {
        moveTo(node, kFirstChild);
      }
      break;
    }
    case insertReplaceSelection:
      if (!IsSameNodeSkippingMarkers(node, anchor)) moveTo(node, kAfter);
      break;
    case insertCollapseSelection: context_.ClearSelectionMarkers(TRUE); break;
    case insertAdjacent:
      if (AreSiblingNodes(anchor, node) && GetSiblingIndex(anchor) < GetSiblingIndex(node)) {
        moveTo(node, kBefore);
      } else {
        moveTo(node, kAfter);
      }
      break;
    default: break;
  }
}

BOOL CToolInsertion::TransformCommonFormMarkup(const std::string& markup, const std::string& platformId,
                                               std::string& out) {
  IApplication* app = GetTellmarApp();
  CCatalogue* catalogue = app != nullptr ? app->GetCatalogue() : nullptr;
  if (catalogue == nullptr) return FALSE;
  const CPlatformInfo* common = catalogue->GetPlatforms().Find(kAllDevicesPlatform);
  const std::string root = common != nullptr ? common->GetDocumentElement() : std::string("html");
  CTransformerInfo* publisher = catalogue->GetPublishers().Find(platformId);
  const CPlatformInfo* platform = catalogue->GetPlatforms().Find(platformId);
  if (publisher == nullptr || platform == nullptr) return FALSE;

  CXmlDocument source;
  if (source.LoadXml("<" + root + ">" + markup + "</" + root + ">", FALSE) != S_OK) return FALSE;
  CXmlDocument result;
  std::optional<std::string> pagePath;
  if (CMunderDoc* doc = context_.GetPage(); doc != nullptr && doc->GetEntry() != nullptr) {
    pagePath = doc->GetEntry()->GetParentPathWithSlash();
  }
  if (publisher->GetTransform().Transform(source, result, pagePath) != S_OK) return FALSE;
  out.clear();
  auto element = result.GetDomDocument().AsNode().SelectSingleNode("//" + platform->GetDocumentElement());
  if (!element.ok() || element->IsNull()) return TRUE;
  for (const Node& child : element->ChildNodes()) out += child.Xml();
  return TRUE;
}

BOOL CToolInsertion::InsertToolById(const std::string& toolId) {
  if (SetPendingTool(toolId)) return InsertPendingTool(false);
  ShowMessage(kToolRefused, MB_OK | MB_ICONSTOP);
  context_.EnsureCaretInParagraph();
  return FALSE;
}

void CToolInsertion::ShowMessage(const std::string& text, UINT flags) {
  (void)context_.GetPrompter().MessageBox(text, std::string(), flags, 0);
}

bool HasInsertionPlace(CMunderDoc* page) {
  std::string text;
  if (page == nullptr || !page->GetMarkup(text)) return false;
  // Without a caret marker or a selection the mark-up would go nowhere, yet look inserted.
  if (text.find(kCaretMarker.instruction) != std::string::npos) return true;
  const std::size_t start = text.find(kStartMarker.instruction);
  return start != std::string::npos && text.find(kEndMarker.instruction, start) != std::string::npos;
}
