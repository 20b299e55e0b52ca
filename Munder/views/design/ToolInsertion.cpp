// Tool insertion in the design view: the pending tool, its mark-up for the page's platform, where it goes and the insertion.
#include "views/design/ToolInsertion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/Bstr.h"
#include "com/Guid.h"
#include "model/catalogue/Catalogue.h"
#include "model/page/Markers.h"
#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/services/ShellServices.h"
#include "model/support/DomNodeHelpers.h"
#include "model/support/XmlDocument.h"
#include "model/text/MarkupTree.h"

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
// Mark-up that replaces the selection goes only inside the nodes the tool
// names; a tool whose nodes the page lacks says which.
constexpr const char* kToolGoesInside =
    "This tool can only be inserted inside %s.  Put the caret in one and try again.";
constexpr const char* kToolHasNoPlace = "This tool cannot be inserted: the page has no %s.";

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

// Whether the selection (the anchor) lies in `node`, so that mark-up replacing it stays inside the node.
bool HoldsAnchor(const Node& node, const Node& anchor) {
  return !anchor.IsNull() && (IsSameNodeSkippingMarkers(node, anchor) || IsNodeInside(node, anchor));
}

// A candidate place: its node, how the mark-up goes there, and its distance
// and depth difference from the anchor.
struct Place {
  Node node;
  int how = insertInvalid;
  int distance = 0;
  int depth = 0;
};

// Where `node` stands from the anchor that `from` measures from.
Place Measure(NodeDistanceFrom& from, const Node& node, int how) {
  Place place{node, how, 0, 0};
  place.distance = from.Measure(node, place.depth);
  return place;
}

// Whether `candidate` stands nearer the anchor than `chosen`.
bool IsNearer(const Place& candidate, const Place& chosen, const Node& anchor) {
  if (candidate.distance != chosen.distance) return candidate.distance < chosen.distance;
  if (candidate.depth != chosen.depth) return candidate.depth < chosen.depth;
  if (!AreSiblingNodes(chosen.node, candidate.node) || !AreSiblingNodes(chosen.node, anchor)) return false;
  const int at = GetSiblingIndex(anchor);
  return std::abs(at - (GetSiblingIndex(candidate.node) + IndexOffset(candidate.how))) <
         std::abs(at - (GetSiblingIndex(chosen.node) + IndexOffset(chosen.how)));
}

// Whether `candidate` wins over `chosen`. Of two places that replace the
// selection, the one that holds it wins: beside a link at the caret, the
// mark-up goes at the caret, not after the link.
bool IsBetter(const Place& candidate, const Place& chosen, const Node& anchor) {
  if (candidate.how == insertReplaceSelection && chosen.how == insertReplaceSelection) {
    const bool holds = HoldsAnchor(candidate.node, anchor);
    if (holds != HoldsAnchor(chosen.node, anchor)) return holds;
  }
  return IsNearer(candidate, chosen, anchor);
}

bool Contains(const std::vector<Node>& nodes, const Node& node) {
  return !node.IsNull() && std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

// What a user calls the element `name`: "paragraph", or "go element".
std::string ElementNoun(const std::string& name) {
  static constexpr std::pair<std::string_view, std::string_view> kNouns[] = {
      {"p", "paragraph"},        {"card", "card"},          {"template", "template"}, {"pre", "preformatted text"},
      {"select", "select list"}, {"fieldset", "field set"}, {"table", "table"},       {"td", "table cell"},
  };
  for (const auto& [element, noun] : kNouns) {
    if (name == element) return std::string(noun);
  }
  return name + " element";
}

// `names` as the user reads them, joined by "or"; each with its article when `articles`.
std::string Nouns(const std::vector<std::string>& names, bool articles) {
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) text += k + 1 == names.size() ? " or " : ", ";
    const std::string noun = ElementNoun(names[k]);
    if (articles) text += std::string_view("aeiou").find(noun[0]) != std::string_view::npos ? "an " : "a ";
    text += noun;
  }
  return text;
}

std::string Formatted(const char* format, const std::string& what) {
  std::string text = format;
  text.replace(text.find("%s"), 2, what);
  return text;
}

// The outermost elements among the nodes the expressions matched: where the tool goes.
std::vector<std::string> OutermostNames(const std::vector<Node>& matched) {
  std::vector<std::string> names;
  for (const Node& node : matched) {
    if (node.Type() != tellmar::xml::NodeType::Element || Contains(matched, node.Parent())) continue;
    if (std::find(names.begin(), names.end(), node.Name()) == names.end()) names.push_back(node.Name());
  }
  return names;
}

// The element each alternative of `expression` starts from ("//p | //p//*"
// gives p); nothing when an alternative starts otherwise.
std::vector<std::string> LeadingNames(std::string_view expression) {
  std::vector<std::string> names;
  int depth = 0;
  std::size_t begin = 0;
  for (std::size_t at = 0; at <= expression.size(); ++at) {
    const char c = at < expression.size() ? expression[at] : '|';
    if (c == '[' || c == '(') ++depth;
    if (c == ']' || c == ')') --depth;
    if (c != '|' || depth != 0) continue;
    std::string_view branch = expression.substr(begin, at - begin);
    begin = at + 1;
    while (!branch.empty() && (branch.front() == ' ' || branch.front() == '/')) branch.remove_prefix(1);
    std::size_t length = 0;
    while (length < branch.size() && (std::isalnum(static_cast<unsigned char>(branch[length])) != 0 ||
                                      branch[length] == '_' || branch[length] == '-' || branch[length] == '.')) {
      ++length;
    }
    if (length == 0 || (length < branch.size() && (branch[length] == ':' || branch[length] == '('))) return {};
    const std::string name(branch.substr(0, length));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// The page text with its markers taken out and the caret put right after
// `element`, where the DOM's commit puts it: before the next sibling element,
// past the blank line break and indentation that lead to it. Only there:
// nothing when the element is not followed that way, when the text does not
// hold the element where the DOM does, or when it does not read. On a long
// page this reads the text once and spares the whole page written out by
// the DOM and compared with the text.
std::optional<std::string> CaretAfterInText(const std::string& text, const Node& element) {
  if (element.Type() != tellmar::xml::NodeType::Element) return std::nullopt;
  // The element's place among the elements of each parent, from the root down.
  std::vector<std::pair<std::size_t, std::string>> path;
  for (Node node = element; node.Parent().Type() == tellmar::xml::NodeType::Element; node = node.Parent()) {
    std::size_t index = 0;
    for (Node before = node.PreviousSibling(); !before.IsNull(); before = before.PreviousSibling()) {
      if (before.Type() == tellmar::xml::NodeType::Element) ++index;
    }
    path.emplace_back(index, node.Name());
  }
  if (path.empty()) return std::nullopt;  // the root: nothing follows it
  // A card stands among the root's children, which a shallow reading keeps.
  const auto tree = ReadMarkupTree(text, path.size() == 1);
  if (!tree.ok()) return std::nullopt;
  using Kind = MarkupNode::Kind;
  std::uint32_t at = tree->Root();
  for (auto step = path.rbegin(); step != path.rend() && at != MarkupNode::kNone; ++step) {
    std::uint32_t child = (*tree)[at].firstChild;
    for (std::size_t elements = 0; child != MarkupNode::kNone; child = (*tree)[child].nextSibling) {
      if ((*tree)[child].kind == Kind::Element && elements++ == step->first) break;
    }
    if (child == MarkupNode::kNone || (*tree)[child].name != step->second) return std::nullopt;
    at = child;
  }
  if (at == MarkupNode::kNone) return std::nullopt;
  std::uint32_t next = (*tree)[at].nextSibling;
  if (next != MarkupNode::kNone && (*tree)[next].kind == Kind::Text) {
    const std::string_view blank = tree->Bytes((*tree)[next]);
    if (!std::all_of(blank.begin(), blank.end(), IsMarkupBlank)) return std::nullopt;
    next = (*tree)[next].nextSibling;
  }
  if (next == MarkupNode::kNone || (*tree)[next].kind != Kind::Element) return std::nullopt;
  const std::size_t place = (*tree)[next].begin;
  std::string before = text.substr(0, place), after = text.substr(place);
  StripMarkers(before);
  StripMarkers(after);
  return before + std::string(kCaretMarker.instruction) + after;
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
  // The caret placed in the page text alone is committed with the mark-up:
  // on a long page each commit is felt.
  std::optional<std::string> placed;
  if (!PlaceCaret(platform.Get(), &placed) || !(placed || HasInsertionPlace(doc))) {
    if (!refusal_.empty()) {
      ShowMessage(refusal_, MB_OK | MB_ICONSTOP);
    } else {
      context_.GetPrompter().MessageBeep(MB_ICONASTERISK);
    }
    return FALSE;
  }
  if (!wrapIn_.empty()) text = "<" + wrapIn_ + ">" + text + "</" + wrapIn_ + ">";
  if (!context_.InsertMarkupAtCaret(text, TRUE, select ? TRUE : FALSE, placed ? &*placed : nullptr)) {
    // The caret stays where the tool would have gone.
    if (placed) (void)doc->SetMarkup(*placed, nullptr, kMarkupEdit, FALSE);
    ShowMessage(kToolMakesPageInvalid, MB_OK);
    return FALSE;
  }
  context_.ActivateView();
  return TRUE;
}

BOOL CToolInsertion::PlaceCaretForTool(BSTR platformId) { return PlaceCaret(platformId, nullptr); }

BOOL CToolInsertion::PlaceCaret(BSTR platformId, std::optional<std::string>* placed) {
  refusal_.clear();
  wrapIn_.clear();
  CMunderDoc* doc = context_.GetPage();
  if (doc == nullptr || !pendingTool_) return FALSE;
  CXmlDocument& xml = doc->GetXmlDocument();
  if (!xml.IsCreated()) return FALSE;
  IMunderDoc* munderDoc = doc->GetMunderDoc();
  const Node anchor = FindAnchor(xml);

  Place best;
  std::optional<NodeDistanceFrom> distance;
  if (!anchor.IsNull()) distance.emplace(anchor);
  std::vector<Node> matched;        // every node the expressions named
  std::vector<std::string> wanted;  // the elements they start from, while every one can be read
  bool readable = true;
  int index = 0;
  for (bool done = false; !done; ++index) {
    Bstr expression;
    MunderToolInsertHow how = insertInvalid;
    if (pendingTool_->GetInsertionExpression(platformId, index, munderDoc, expression.Out(), &how) != S_OK) break;
    if (how == insertInvalid || munderDoc == nullptr || expression.View().empty()) continue;
    if (readable) {
      const std::vector<std::string> names = LeadingNames(expression.View());
      readable = !names.empty();
      for (const std::string& name : names) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) wanted.push_back(name);
      }
      if (!readable) wanted.clear();
    }
    auto nodes = xml.GetDomDocument().AsNode().SelectNodes(expression.Str());
    if (!nodes.ok()) continue;
    matched.insert(matched.end(), nodes->begin(), nodes->end());
    for (const Node& node : *nodes) {
      if (anchor.IsNull()) {
        best.node = node;
        best.how = how;
        done = true;
        break;
      }
      const Place place = Measure(*distance, node, how);
      if (best.node.IsNull() || IsBetter(place, best, anchor)) best = place;
    }
  }
  const Node chosen = best.node;
  const int chosenHow = best.how;
  // A tool without expressions leaves the caret where the user had it.
  if (chosen.IsNull() && index == 0) return TRUE;
  if (chosen.IsNull()) {
    // Said only of elements the page really lacks: "//card[@id='z']//p" on a
    // page of other cards stays a beep.
    std::vector<std::string> missing;
    for (const std::string& name : wanted) {
      auto found = xml.GetDomDocument().AsNode().SelectSingleNode("//" + name);
      if (found.ok() && found->IsNull()) missing.push_back(name);
    }
    if (missing.size() == wanted.size() && !missing.empty())
      refusal_ = Formatted(kToolHasNoPlace, Nouns(missing, false));
    return FALSE;
  }
  if (chosenHow == insertReplaceSelection && !anchor.IsNull() && !HoldsAnchor(chosen, anchor) &&
      !Contains(matched, chosen.Parent())) {
    // After the node the mark-up would stand outside every node the tool
    // goes in: a paragraph's mark-up directly in a card. Beside such nodes
    // (between a card's paragraphs) it goes into a new one at the caret, as
    // typed text does; anywhere else the tool is refused.
    if (!IsMarkerInstruction(anchor) || !AreSiblingNodes(anchor, chosen) ||
        chosen.Type() != tellmar::xml::NodeType::Element) {
      refusal_ = Formatted(kToolGoesInside, Nouns(OutermostNames(matched), true));
      return FALSE;
    }
    wrapIn_ = chosen.Name();
    context_.ClearSelectionMarkers(TRUE);
    doc->CommitDomChanges();
    return TRUE;
  }
  if (chosenHow == insertAfterEnd) {
    std::string text;
    (void)doc->GetMarkup(text);
    if (std::optional<std::string> moved = CaretAfterInText(text, chosen)) {
      // What the DOM's commit does with the same text.
      doc->SetModified(TRUE);
      if (placed != nullptr) {
        *placed = std::move(moved);
      } else {
        (void)doc->SetMarkup(*moved, nullptr, kMarkupEdit, FALSE);
      }
      return TRUE;
    }
  }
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
      // With no caret on the page the mark-up goes at the end of the node, inside it.
      if (anchor.IsNull()) {
        moveTo(node, kLastChild);
      } else if (!HoldsAnchor(node, anchor)) {
        moveTo(node, kAfter);
      }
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
