// Find in Project: matching one page's text and walking the project tree's pages.
#include "explorers/ProjectFind.h"

#include <set>
#include <utility>

#include "explorers/PageSearch.h"
#include "explorers/TreeWalk.h"
#include "model/page/MunderDoc.h"
#include "model/support/XmlDocument.h"
#include "model/text/ScriptLibrary.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"

namespace tellmar {
namespace {

// Elements that sit inside a line of text; every other element starts and
// ends a line, as the design view lays it out.
bool IsInlineElement(const xml::Node& node) {
  static const std::set<std::string, std::less<>> kInline = {"a", "anchor", "b",     "big",  "em",     "font",
                                                             "i", "img",    "small", "span", "strong", "u"};
  return kInline.count(node.Name()) != 0;
}

bool IsBlockElement(const xml::Node& node) { return node.Type() == xml::NodeType::Element && !IsInlineElement(node); }

// Text as a browser lays it out: each run of white space one blank, a line
// feed where a block begins or ends, no blank at a line's start.
class DesignTextWriter {
 public:
  explicit DesignTextWriter(std::string& out) : out_(out) { out_.clear(); }

  void Text(const std::string& text) {
    for (char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        blank_ = true;
        continue;
      }
      if (blank_ && !out_.empty() && out_.back() != '\n') out_ += ' ';
      blank_ = false;
      out_ += c;
    }
  }
  void LineBreak() {
    blank_ = false;
    if (!out_.empty() && out_.back() != '\n') out_ += '\n';
  }

 private:
  std::string& out_;
  bool blank_ = false;
};

}  // namespace

void GetDesignText(const xml::Node& root, std::string& text) {
  DesignTextWriter writer(text);
  // Depth first without recursion: a page's nesting is the page's to choose.
  xml::Node at = root.FirstChild();
  while (!at.IsNull()) {
    const xml::NodeType type = at.Type();
    if (type == xml::NodeType::Text || type == xml::NodeType::CData) writer.Text(at.Value());
    if (IsBlockElement(at)) writer.LineBreak();
    if (type == xml::NodeType::Element && !at.FirstChild().IsNull()) {
      at = at.FirstChild();
      continue;
    }
    // Up past every last child, ending each block on the way.
    while (at.NextSibling().IsNull()) {
      if (IsBlockElement(at)) writer.LineBreak();
      at = at.Parent();
      if (at.IsNull() || at == root) return;
    }
    if (IsBlockElement(at)) writer.LineBreak();
    at = at.NextSibling();
  }
}

bool ReadPageTextForSearch(CProjectItem& page, DWORD flags, std::string& text, const CScriptLibrary* scripts) {
  const bool markup = (flags & SEARCH_MARKUP) != 0;
  CMunderDoc* document = page.GetOpenFlag() ? page.GetOpenDocument() : nullptr;
  if (document != nullptr && document->IsLoaded()) {
    if (markup) return document->GetMarkup(text) != FALSE;
    CXmlDocument& xml = document->GetXmlDocument();
    if (!xml.IsRootLoaded()) return false;
    GetDesignText(xml.GetDomDocument().AsNode(), text);
    return true;
  }
  if (!ReadPageFileForSearch(page.GetFullPath(), text)) return false;
  if (markup) return true;
  // The text a user sees of a page that is not open: its file parsed as the
  // page document parses it (server scripts wrapped in comments, its DTD read
  // for its entities, not validated).
  if (scripts != nullptr) {
    std::string preDeclScripts;
    std::string preDeclSpace;
    scripts->EncodeScriptBlocks(text, preDeclScripts, preDeclSpace);
  }
  CXmlDocument xml;
  xml.SetBaseUrl(page.GetFullPath());
  if (xml.LoadXml(text, FALSE) != S_OK || !xml.IsRootLoaded()) return false;
  GetDesignText(xml.GetDomDocument().AsNode(), text);
  return true;
}

TreeItem FindStartItem(const IItemTree& tree, DWORD flags) {
  if ((flags & SEARCH_DEVICE_NODE) == 0) return 0;
  const TreeItem selection = tree.GetSelection();
  CProjectItem* item = selection != 0 ? tree.GetItemData(selection) : nullptr;
  CDeviceNodeItem* owner = item != nullptr ? item->GetOwner() : nullptr;
  if (owner == nullptr) return 0;
  return FindItem(tree, owner->GetFullPath(), 0, true);
}

BOOL FindInProjectTree(const IItemTree& tree, TreeItem start, const CSearchRequest& request,
                       const PageTextSource& textOf, std::vector<std::unique_ptr<CFindResult>>& results) {
  const size_t before = results.size();
  if ((request.flags & SEARCH_RESOURCES) != 0 || request.findText.empty()) return FALSE;
  std::string text;
  Traverse(
      tree, start,
      [&](TreeItem treeItem) {
        CProjectItem* page = tree.GetItemData(treeItem);
        if (page == nullptr || (page->GetType() & kTypePage) == 0) return true;
        text.clear();
        if (!textOf(*page, request.flags, text) || text.empty()) return true;
        std::vector<TextHit> hits = FindInText(text, request.findText, request.flags);
        if (hits.empty()) return true;
        AddFindResults(std::move(hits), request, page, page->GetProjectRelativePath(), page->GetFullPath(), results);
        return true;
      },
      true);
  return results.size() > before ? TRUE : FALSE;
}

}  // namespace tellmar
