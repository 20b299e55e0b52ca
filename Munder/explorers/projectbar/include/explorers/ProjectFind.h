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

class CProjectItem;

namespace tellmar {

/// The text a page is searched in; false when it cannot be had (skipped).
using PageTextSource = std::function<bool(CProjectItem& page, DWORD flags, std::string& text)>;

/// The text of a page for a search: an open, loaded page's current mark-up
/// (SEARCH_MARKUP) or its DOM's text; else the file as the page document
/// decodes it, read as a text file without opening a document.
bool ReadPageTextForSearch(CProjectItem& page, DWORD flags, std::string& text);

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
