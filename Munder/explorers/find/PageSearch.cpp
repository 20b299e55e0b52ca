// One page's part of a project search: the text of its file and a record per hit.
#include "explorers/PageSearch.h"

#include <utility>

#include "base/File.h"
#include "explorers/AsciiScan.h"
#include "model/text/PageEncoding.h"

namespace tellmar {

bool ReadPageFileForSearch(const std::string& path, std::string& text) {
  if (!ReadWholeFileInto(path, text).ok()) return false;
  // Printable ASCII with line feeds reads the same in every encoding the page
  // document takes (a byte order mark, a NUL, a carriage return or a shift
  // sequence would not pass): no decoding needed.
  if (IsPlainAsciiText(text)) return true;
  const std::string bytes = std::move(text);
  PageTextFormat format;
  return DecodePageText(bytes, text, format) == 0;
}

void AddFindResults(std::vector<TextHit>&& hits, const CSearchRequest& request, CProjectItem* page,
                    const std::string& projectPath, const std::string& fullPath,
                    std::vector<std::unique_ptr<CFindResult>>& results) {
  for (TextHit& hit : hits) {
    auto result = std::make_unique<CFindResult>();
    result->start = hit.start;
    result->end = hit.end;
    result->context = std::move(hit.context);
    result->item = page;
    result->projectPath = projectPath;
    result->fullPath = fullPath;
    result->flags = request.flags;
    results.push_back(std::move(result));
  }
}

}  // namespace tellmar
