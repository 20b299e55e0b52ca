// Find in Project over a folder of pages in one whole process: `--write=DIR` makes the pages, `--find=DIR WORD` searches them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "explorers/MemoryItemTree.h"
#include "explorers/ProjectFind.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"

namespace {

constexpr int kPages = 1000;
constexpr size_t kPageBytes = 5 * 1024;

// A page entry that is only its path, as the tree holds it once filled.
class PageItem : public CProjectItem {
 public:
  PageItem(CProjectDocument& project, const std::string& path) : CProjectItem(project, kTypePageEntry) {
    fullPath_ = path;
    const size_t slash = path.find_last_of('/');
    name_ = path.substr(slash + 1);
    parentPath_ = path.substr(0, slash);
  }
  BOOL IsOpen() const override { return FALSE; }
  BOOL PrepareOnDisk(const std::string&) override { return TRUE; }
};

// A deck of about 5 KB; every seventh card's text holds the word searched for.
std::string Page(int number) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
                     "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml>\n";
  for (int card = 0; text.size() < kPageBytes - 40; ++card) {
    text += "<card id=\"c" + std::to_string(card) + "\" title=\"Page " + std::to_string(number) + "\">\n<p>";
    text += (card + number) % 7 == 0 ? "Special offers for our customers today" : "Nothing unusual in this card";
    text += ", see <a href=\"#c" + std::to_string(card + 1) + "\">next</a>.</p>\n</card>\n";
  }
  return text + "</wml>\n";
}

int Write(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kPages; ++i) {
    std::ofstream out(folder / ("page" + std::to_string(i) + ".wml"), std::ios::binary);
    out << Page(i);
  }
  return 0;
}

int Find(const std::filesystem::path& folder, const std::string& word) {
  CProjectDocument project;
  tellmar::MemoryItemTree tree(true);
  const tellmar::TreeItem root = tree.InsertItem(0, "Project", 0, nullptr);
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path());
  for (const auto& path : paths) {
    auto* page = new PageItem(project, path.string());
    tree.InsertItem(root, page->GetName(), 0, page);
  }
  CSearchRequest request;
  request.flags = SEARCH_PROJECT | SEARCH_MARKUP | SEARCH_WHOLE_WORD;
  request.findText = word;
  std::vector<std::unique_ptr<CFindResult>> results;
  (void)tellmar::FindInProjectTree(tree, 0, request, tellmar::ReadPageTextForSearch, results);
  for (const auto& result : results) std::printf("%s: %s\n", result->fullPath.c_str(), result->context.c_str());
  while (tellmar::TreeItem top = tree.GetRootItem()) tree.DeleteItem(top);
  return results.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--write=", 8) == 0) return Write(argv[1] + 8);
  if (argc == 3 && std::strncmp(argv[1], "--find=", 7) == 0) return Find(argv[1] + 7, argv[2]);
  std::fprintf(stderr, "usage: %s --write=DIR | --find=DIR WORD\n", argv[0]);
  return 2;
}
