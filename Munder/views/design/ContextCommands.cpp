// The design view's element commands of the context menu: following links and anchors to cards and pages, the property sheets and the Properties Explorer.
#include "views/design/ContextCommands.h"

#include "model/page/MarkupCommit.h"
#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/project/ProjectTree.h"
#include "model/project/PropertiesExplorer.h"
#include "model/services/ShellServices.h"
#include "sheets/ElementSheets.h"
#include "sheets/WmlTaskHelper.h"
#include "views/ContextMenu.h"
#include "views/LinkTarget.h"
#include "views/MunderView.h"

namespace {

using tellmar::xml::Node;
using tellmar::xml::NodeType;

// The card of the deck whose id is `id`, compared in code so that no id
// can change what the lookup selects.
Node FindCard(CXmlDocument& dom, const std::string& id) {
  // An empty node comes back when the deck has no root or its root is not "wml". The search covers
  // only direct children of the root and stops at the first match, so with duplicate ids the first
  // card in document order wins.
  const Node root = dom.GetDomDocument().Root();
  if (!root || root.Name() != "wml") return Node();
  for (Node child = root.FirstChild(); child; child = child.NextSibling()) {
    // The HasAttribute test keeps a card without an id from matching, even when `id` is empty.
    if (child.Type() == NodeType::Element && child.Name() == "card" && child.HasAttribute("id") &&
        child.GetAttribute("id") == id) {
      return child;
    }
  }
  return Node();
}

}  // namespace

// Works through the page's markup: the caret marker goes into the DOM at the card, the DOM is
// written out as text, and that text becomes the page's new markup. The marker has to be placed
// before GetXml, or the text would not carry it.
BOOL CContextCommands::ShowCard(const std::string& cardId) {
  CMunderDoc* page = context_.GetPage();
  if (page == nullptr) return FALSE;
  const Node card = FindCard(page->GetXmlDocument(), cardId);
  if (!card || !context_.PlaceCaretMarker(card, 1)) return FALSE;
  std::string text;
  if (FAILED(page->GetXmlDocument().GetXml(text))) return FALSE;
  (void)page->SetMarkup(page->SplicedMarkup(text), nullptr, kMarkupSelection, FALSE);
  // Set only once every step above has gone through; the early returns leave the state as it was.
  state_.SetCaretPlaced(true);
  return TRUE;
}

// Calls back into Run with a properties command so the user can correct the target at once.
// Neither command passed here leads to FailFollow again, so the recursion ends after one step.
void CContextCommands::FailFollow(const std::string& message, unsigned propertiesCommand) {
  IPrompter& prompter = context_.GetPrompter();
  prompter.MessageBeep(MB_ICONASTERISK);
  (void)prompter.MessageBox(message, std::string(), MB_OK, 0);
  (void)Run(propertiesCommand);
}

std::vector<ContextMenuEntry> CContextCommands::PrepareContextMenu() {
  // Stays empty when there is no page or no current node; the menu is then built from an empty
  // node.
  Node current;
  if (CMunderDoc* doc = context_.GetPage()) {
    // The right click moved the caret: the DOM's current node follows it
    // before the menu is read from it.
    context_.CommitCaretMove();
    doc->GetXmlDocument().GetCurrentNode(current);
    if (current) doc->ShowNodeProperties(current);
  }
  return BuildContextMenuEntries(current);
}

void CContextCommands::ShowContextMenu(int screenX, int screenY) {
  // The entries are prepared even when no presenter is set, so the caret commit and the property
  // display still happen.
  const std::vector<ContextMenuEntry> entries = PrepareContextMenu();
  if (presentMenu_) presentMenu_(entries, screenX, screenY);
}

// Starts at the current node itself and climbs through its parents, so the nearest match wins:
// with the caret in text inside a "b" inside an "a", a search for "a" tests the text, then "b",
// then returns "a".
Node CContextCommands::FindEnclosingNode(const std::string& name) {
  CMunderDoc* doc = context_.GetPage();
  if (doc == nullptr) return Node();
  Node current;
  doc->GetXmlDocument().GetCurrentNode(current);
  for (Node node = current; node; node = node.Parent()) {
    if (node.Name() == name) return node;
  }
  return Node();
}

BOOL CContextCommands::FollowLink(const std::string& href) {
  CMunderDoc* doc = context_.GetPage();
  if (doc == nullptr) return FALSE;
  // Relative links resolve against this path: the project entry's when the page has one, otherwise
  // the document's own.
  const std::string pageFile = doc->GetEntry() != nullptr ? doc->GetEntry()->GetFullPath() : doc->GetPathName();
  const LinkTarget link = ResolveLinkTarget(href, pageFile);
  if (link.kind == LinkTarget::Kind::Http) {
    (void)context_.GetPrompter().MessageBox("Following an http link is not yet supported", std::string(), MB_OK, 0);
    return FALSE;
  }
  if (link.kind != LinkTarget::Kind::Local) return FALSE;

  // A link with only a fragment stays on this page, and its result rests on ShowCard alone. With
  // neither path nor fragment the result remains FALSE.
  CMunderDoc* target = doc;
  BOOL result = FALSE;
  if (!link.path.empty()) {
    IProjectTree* tree = AppGetProjectTree();
    target = tree != nullptr ? tree->OpenFile(link.path) : nullptr;
    if (target == nullptr) return FALSE;
    result = TRUE;
  }
  if (!link.fragment.empty()) {
    // The card is shown by the design view of the page that holds it.
    auto* design = dynamic_cast<CMunderView*>(target->GetDesignView());
    // This replaces the TRUE from opening the file: with path "b.wml" and fragment "c2", the page
    // opens, but the link counts as failed if c2 cannot be shown.
    result = design != nullptr ? design->GetContextCommands().ShowCard(link.fragment) : FALSE;
  }
  return result;
}

std::unique_ptr<ISheetRunner> CContextCommands::MakeSheetRunner() const {
  // Null when no runner factory is set; callers must test for it before opening a sheet.
  return sheetRunners_ ? sheetRunners_() : nullptr;
}

// TRUE means the command was recognised, not that it succeeded: a failed link still returns TRUE
// after its message. FALSE means no page or an unknown id.
BOOL CContextCommands::Run(unsigned id) {
  using namespace context_cmd;
  CMunderDoc* doc = context_.GetPage();
  if (doc == nullptr) return FALSE;
  switch (id) {
    case kFollowLink: {
      const Node link = FindEnclosingNode("a");
      std::string href;
      if (link && link.HasAttribute("href")) {
        CWmlTaskHelper(doc->GetScripts(), doc->GetXmlDocument().GetDomDocument())
            .GetElementAttribute(link, "href", href);
      }
      // FollowLink does the navigation inside this condition, and only runs when a link with a
      // non-empty href was found.
      if (!link || href.empty() || !FollowLink(href)) {
        FailFollow("Unable to follow link (" + href +
                       ")\nThe link is either invalid or not contained within the current project.",
                   kLinkProperties);
      }
      return TRUE;
    }
    case kFollowAnchor: {
      const Node anchor = FindEnclosingNode("anchor");
      CTaskRecord task;
      if (anchor) {
        (void)CWmlTaskHelper(doc->GetScripts(), doc->GetXmlDocument().GetDomDocument()).ReadTaskElement(anchor, task);
      }
      // Only a "go" task has a target to follow; another kind leaves href empty and ends in the
      // failure message.
      const std::string href = task.m_strKind == "go" ? task.m_strHref : std::string();
      if (!anchor || href.empty() || !FollowLink(href)) {
        FailFollow("Bad href! (" + href + ")\nPlease verify document exists in the project.", kAnchorProperties);
      }
      return TRUE;
    }
    case kEditComment:
    case kEditScript:
      if (IPropertiesExplorer* explorer = AppGetPropertiesExplorer()) (void)explorer->EditContents();
      return TRUE;
    case kLinkProperties:
    case kImageProperties:
      if (FindEnclosingNode(id == kLinkProperties ? "a" : "img")) {
        if (IPropertiesExplorer* explorer = AppGetPropertiesExplorer()) explorer->Show();
      }
      return TRUE;
    case kPageProperties: {
      // The page's head (meta data, access, cache) in its sheet; Cancel changes nothing.
      const std::unique_ptr<ISheetRunner> runner = MakeSheetRunner();
      if (runner) (void)EditPageProperties(*doc, *runner);
      return TRUE;
    }
    case kSelectListProperties:
    case kAssignKeyProperties:
    case kAssignEventProperties:
    case kTimerProperties:
    case kAnchorProperties: {
      const Node element = FindEnclosingNode(ContextCommandNodeName(id));
      // The runner is made only when the caret is inside the matching element; without either one
      // the command does nothing.
      const std::unique_ptr<ISheetRunner> runner = element ? MakeSheetRunner() : nullptr;
      if (!runner) return TRUE;
      switch (id) {
        case kSelectListProperties: (void)EditSelectList(*doc, element, *runner); break;
        case kAssignKeyProperties: (void)EditAssignKey(*doc, element, *runner); break;
        case kAssignEventProperties: (void)EditAssignEvent(*doc, element, *runner); break;
        case kTimerProperties: (void)EditTimer(*doc, element, *runner); break;
        default: (void)EditAnchor(*doc, element, *runner); break;
      }
      return TRUE;
    }
    default: return FALSE;
  }
}
