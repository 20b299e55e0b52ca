// Find in Project over a folder of pages in one whole process: `--write=DIR` makes the pages, `--find=DIR WORD` searches them.
//
// The search is the project search's own per-page work (read and decode the file, match, one
// record per hit) over the folder's files; the project tree's walk, which only visits items in
// memory, is left out, and with it the project and page documents the tree's items belong to.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RealisticDeck.h"
#include "explorers/PageSearch.h"
#include "explorers/TextFind.h"

namespace {

constexpr int kPages = 1000;
constexpr size_t kPageBytes = 5 * 1024;

// A realistic deck of about 5 KB, each page a different one; the word searched
// for ("offer") is one of the words its text is made of.
std::string Page(int number) { return bench::MakeRealisticDeck(kPageBytes, static_cast<std::uint32_t>(number) + 1); }

int Write(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kPages; ++i) {
    std::ofstream out(folder / ("page" + std::to_string(i) + ".wml"), std::ios::binary);
    out << Page(i);
  }
  return 0;
}

int Find(const std::filesystem::path& folder, const std::string& word) {
  // Plain strings: a kept std::filesystem::path also keeps its parsed components.
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path().string());
  CSearchRequest request;
  request.flags = SEARCH_PROJECT | SEARCH_MARKUP | SEARCH_WHOLE_WORD;
  request.findText = word;
  std::vector<std::unique_ptr<CFindResult>> results;
  std::string text;
  for (const std::string& fullPath : paths) {
    if (!tellmar::ReadPageFileForSearch(fullPath, text) || text.empty()) continue;
    std::vector<tellmar::TextHit> hits = tellmar::FindInText(text, request.findText, request.flags);
    if (hits.empty()) continue;
    const std::string projectPath = fullPath.substr(fullPath.find_last_of('/') + 1);
    tellmar::AddFindResults(std::move(hits), request, nullptr, projectPath, fullPath, results);
  }
  for (const auto& result : results) std::printf("%s: %s\n", result->fullPath.c_str(), result->context.c_str());
  return results.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--write=", 8) == 0) return Write(argv[1] + 8);
  if (argc == 3 && std::strncmp(argv[1], "--find=", 7) == 0) return Find(argv[1] + 7, argv[2]);
  std::fprintf(stderr, "usage: %s --write=DIR | --find=DIR WORD\n", argv[0]);
  return 2;
}
