// One page's part of a project search: the text of its file and a record per hit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "explorers/TextFind.h"
#include "model/project/ProjectSearch.h"

namespace tellmar {

/// The text of a page file as the page document decodes it, read without
/// opening a document; `text`'s space is reused from page to page. False
/// when the file cannot be read or decoded (the page is skipped).
bool ReadPageFileForSearch(const std::string& path, std::string& text);

/// Appends a record per hit to `results`, each naming `page`, its paths and
/// the request's flags.
void AddFindResults(std::vector<TextHit>&& hits, const CSearchRequest& request, CProjectItem* page,
                    const std::string& projectPath, const std::string& fullPath,
                    std::vector<std::unique_ptr<CFindResult>>& results);

}  // namespace tellmar
