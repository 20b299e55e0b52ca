// Find in Project: matching one page's text and walking the project tree's pages.
#include "explorers/ProjectFind.h"

#include <algorithm>

#include "explorers/TreeWalk.h"
#include "model/page/MunderDoc.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"
#include "model/support/FileHelpers.h"
#include "model/text/PageEncoding.h"

namespace tellmar {
namespace {

constexpr size_t kContextChars = 100;
constexpr size_t kCutChars = 94;
constexpr size_t kCharsBefore = 47;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsDelimiter(char c) {
  switch (c) {
    case ' ': case '\t': case '\r': case '\n': case '\v': case '\f':
    case '<': case '>': case ',': case '.': case '/':
      return true;
    default:
      return false;
  }
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset `count` characters on from `from` (UTF-8), not past `limit`.
size_t Advance(std::string_view text, size_t from, size_t count, size_t limit) {
  size_t at = from;
  while (count > 0 && at < limit) {
    ++at;
    while (at < limit && IsContinuation(text[at])) ++at;
    --count;
  }
  return at;
}

// The characters between two byte offsets (UTF-8).
size_t CharsBetween(std::string_view text, size_t from, size_t to) {
  size_t count = 0;
  for (size_t at = from; at < to; ++at) {
    if (!IsContinuation(text[at])) ++count;
  }
  return count;
}

std::string Context(std::string_view text, size_t lineStart, size_t lineEnd, size_t match) {
  const size_t into = CharsBetween(text, lineStart, match);
  if (into < kContextChars) {
    return std::string(text.substr(lineStart, Advance(text, lineStart, kContextChars, lineEnd) - lineStart));
  }
  // Step back 47 characters from the hit.
  size_t from = match;
  for (size_t back = 0; back < kCharsBefore && from > lineStart; ++back) {
    --from;
    while (from > lineStart && IsContinuation(text[from])) --from;
  }
  const size_t to = Advance(text, from, kCutChars, lineEnd);
  return "..." + std::string(text.substr(from, to - from)) + "...";
}

}  // namespace

std::vector<TextHit> FindInText(std::string_view text, std::string_view what, DWORD flags) {
  std::vector<TextHit> hits;
  if (text.empty() || what.empty()) return hits;
  // Kept between calls: a project search lowers one page after another.
  thread_local std::string lowered;
  std::string loweredWhat;
  std::string_view haystack = text;
  std::string_view needle = what;
  if ((flags & SEARCH_MATCH_CASE) == 0) {
    lowered.resize(text.size());
    std::transform(text.begin(), text.end(), lowered.begin(), Lower);
    loweredWhat.resize(what.size());
    std::transform(what.begin(), what.end(), loweredWhat.begin(), Lower);
    haystack = lowered;
    needle = loweredWhat;
  }
  const bool wholeWord = (flags & SEARCH_WHOLE_WORD) != 0;
  size_t from = 0;
  while (from < haystack.size()) {
    const size_t at = haystack.find(needle, from);
    if (at == std::string_view::npos) break;
    const size_t end = at + needle.size();
    if (wholeWord && ((at > 0 && !IsDelimiter(haystack[at - 1])) || end >= haystack.size() ||
                      !IsDelimiter(haystack[end]))) {
      from = end;
      continue;
    }
    size_t lineStart = at;
    while (lineStart > 0 && text[lineStart - 1] != '\n' && text[lineStart - 1] != '\r') --lineStart;
    size_t lineEnd = text.find_first_of("\r\n", at);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    hits.push_back(TextHit{static_cast<long>(at), static_cast<long>(end), Context(text, lineStart, lineEnd, at)});
    // One hit per line: go on at the line's end.
    from = std::max(lineEnd, end);
  }
  return hits;
}

bool ReadPageTextForSearch(CProjectItem& page, DWORD flags, std::string& text) {
  CMunderDoc* document = page.GetOpenFlag() ? page.GetOpenDocument() : nullptr;
  if (document != nullptr && document->IsLoaded()) {
    if ((flags & SEARCH_MARKUP) != 0) return document->GetMarkup(text) != FALSE;
    return SUCCEEDED(document->GetXmlDocument().GetXml(text));
  }
  if (ReadFileBytes(page.GetFullPath(), text) != 0) return false;
  // Printable ASCII with line feeds reads the same in every encoding the page
  // document takes (a byte order mark, a NUL, a carriage return or a shift
  // sequence would not pass): no decoding needed.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t';
  });
  if (plain) return true;
  const std::string bytes = std::move(text);
  PageTextFormat format;
  return DecodePageText(bytes, text, format) == 0;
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
        const std::string projectPath = page->GetProjectRelativePath();
        for (TextHit& hit : hits) {
          auto result = std::make_unique<CFindResult>();
          result->start = hit.start;
          result->end = hit.end;
          result->context = std::move(hit.context);
          result->item = page;
          result->projectPath = projectPath;
          result->fullPath = page->GetFullPath();
          result->flags = request.flags;
          results.push_back(std::move(result));
        }
        return true;
      },
      true);
  return results.size() > before ? TRUE : FALSE;
}

}  // namespace tellmar
