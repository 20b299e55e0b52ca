// A large project: opened, and every entry looked up by its id, as listing and changing items does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model/project/ProjectDocument.h"
#include "model/testing/ScopedShellServices.h"

namespace {

// A project file of `pages` pages in folders of 100, written to a folder of its own.
struct LargeProject {
  explicit LargeProject(int pages) {
    char pattern[] = "/tmp/tellmar-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    folder = pattern;
    std::string text =
        "<?xml version='1.0'?><Project AppVersion='1.0.0.1'><ProjectSettings><ProjectName>Large"
        "</ProjectName><NextEntryID>" +
        std::to_string(pages + pages / 100 + 2) + "</NextEntryID></ProjectSettings><Folder id='0'>";
    std::string folders;
    int id = 1;
    for (int first = 0; first < pages; first += 100) {
      const int folderId = id++;
      text += "<Entry id='" + std::to_string(folderId) + "'><Type>18</Type><Name>f" + std::to_string(folderId) +
              "</Name></Entry>";
      folders += "<Folder id='" + std::to_string(folderId) + "'>";
      for (int n = first; n < first + 100 && n < pages; ++n) {
        folders += "<Entry id='" + std::to_string(id++) + "'><Type>33</Type><Name>p" + std::to_string(n) +
                   ".wml</Name></Entry>";
      }
      folders += "</Folder>";
    }
    text += "</Folder>" + folders + "</Project>";
    lastId = id - 1;
    std::ofstream(folder + "/Large.zpj") << text;
    ok = project.Load(folder + "/Large.zpj") == S_OK;
  }
  ~LargeProject() {
    project.Close();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }

  FakeShell shell;
  std::string folder;
  CProjectDocument project;
  int lastId = 0;
  bool ok = false;
};

void BM_FindEveryEntry(benchmark::State& state) {
  LargeProject large(static_cast<int>(state.range(0)));
  if (!large.ok) {
    state.SkipWithError("The project did not load.");
    return;
  }
  for (auto _ : state) {
    tellmar::xml::Node entry;
    for (int id = 1; id <= large.lastId; ++id) {
      if (large.project.FindEntry(id, entry) != S_OK) {
        state.SkipWithError("An entry was not found.");
        return;
      }
    }
    benchmark::DoNotOptimize(entry);
  }
  state.SetItemsProcessed(state.iterations() * large.lastId);
}
BENCHMARK(BM_FindEveryEntry)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Reading the file and checking its entries, as opening the project does
// before the explorer shows it. The memory of the last one is reused, so
// this is the work without the first taking of that memory.
void BM_OpenProject(benchmark::State& state) {
  LargeProject large(static_cast<int>(state.range(0)));
  if (!large.ok) {
    state.SkipWithError("The project did not load.");
    return;
  }
  const std::string path = large.folder + "/Large.zpj";
  for (auto _ : state) {
    state.PauseTiming();
    large.project.Close();
    state.ResumeTiming();
    if (large.project.Load(path) != S_OK) {
      state.SkipWithError("The project did not load.");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * large.lastId);
}
BENCHMARK(BM_OpenProject)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
