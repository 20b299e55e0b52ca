// Find in Project: matching one page's text and walking the project tree's pages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/WinTypes.h"
#include "explorers/ItemTree.h"
#include "explorers/TextFind.h"
#include "model/project/ProjectSearch.h"
#include "xml/Node.h"

class CProjectItem;
class CScriptLibrary;

namespace tellmar {

/// The text a page is searched in; false when it cannot be had (skipped).
using PageTextSource = std::function<bool(CProjectItem& page, DWORD flags, std::string& text)>;

/// The text of a page for a search. With SEARCH_MARKUP its mark-up: an open,
/// loaded page's current mark-up, else the file as the page document decodes
/// it. Without, the text a user sees in the design view (GetDesignText) of
/// the open page's DOM, or of the file parsed as XML with the server-script
/// blocks of `scripts` (when given) wrapped as the page document wraps them
/// (false when it does not parse). Never the caret and selection markers.
bool ReadPageTextForSearch(CProjectItem& page, DWORD flags, std::string& text, const CScriptLibrary* scripts = nullptr);

/// The text content below `root` as the design view lays it out: white space
/// runs as one blank, a line feed where an element other than an inline one
/// (a, anchor, b, big, em, font, i, img, small, span, strong, u) begins or
/// ends; comments, instructions and attributes leave nothing.
void GetDesignText(const xml::Node& root, std::string& text);

/// Searches every page (Type bit 0x20) of `start`'s branch, `start`
/// included (0: the whole tree), and appends a record per hit to `results`.
/// Nothing is searched for SEARCH_RESOURCES. TRUE when records were added.
BOOL FindInProjectTree(const IItemTree& tree, TreeItem start, const CSearchRequest& request,
                       const PageTextSource& textOf, std::vector<std::unique_ptr<CFindResult>>& results);

/// Where a search with `flags` starts: with SEARCH_DEVICE_NODE the tree
/// item of the device node that owns the selection's item (when it has
/// one), else 0 (the whole tree).
TreeItem FindStartItem(const IItemTree& tree, DWORD flags);

}  // namespace tellmar
