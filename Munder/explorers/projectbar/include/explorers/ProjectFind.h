// Find in Project: matching one page's text and walking the project tree's pages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/WinTypes.h"
#include "explorers/ItemTree.h"
#include "model/project/ProjectSearch.h"

class CProjectItem;

namespace tellmar {

/// One hit in a text: byte offsets and the line around it, cut for the list.
struct TextHit {
  long start = 0;
  long end = 0;
  std::string context;
};

/// Finds `what` in `text` by the request's flags: case ignored (ASCII)
/// unless SEARCH_MATCH_CASE; with SEARCH_WHOLE_WORD a hit needs a word
/// delimiter (white space or one of < > , . /) before it, unless it starts
/// the text, and right after it (the text's end is none). At most one hit
/// per line: the search goes on at the end of a hit's line. The context is
/// the hit's line, its first 100 characters when the hit starts within them,
/// else "..." and 94 characters from 47 before the hit (not past the line's
/// end) and "...".
std::vector<TextHit> FindInText(std::string_view text, std::string_view what, DWORD flags);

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
