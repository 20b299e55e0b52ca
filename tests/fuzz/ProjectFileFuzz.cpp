// Fuzz target: project files loaded, listed, given a new entry, closed (pretty-printed) and loaded again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/testing/ScopedShellServices.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
using tellmar::xml::Node;

namespace {

// Makes no real items: counts the entries the project lists.
class CountingFactory : public IProjectItemFactory {
 public:
  CProjectItem* CreateItem(CProjectDocument&, const Node&, const std::string&) override {
    ++made;
    return nullptr;  // listing goes on past entries without an item
  }
  int made = 0;
};

std::string ProjectPath() {
  // One folder serves the whole run, and each input overwrites the same file. A failed Check
  // aborts without running static destructors, so the file then stays on disk.
  static const tellmar::fuzz::ScratchFolder folder("fuzz-project");
  return folder.Path() + "/Fuzz.zpj";
}

int CountEntries(CProjectDocument& project) {
  auto entries = project.GetDomDocument().AsNode().SelectNodes("//Entry");
  return entries.ok() ? static_cast<int>(entries->size()) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Declared before both project documents, so it is destroyed after them.
  FakeShell shell;
  const std::string path = ProjectPath();
  // The temporary stream is closed at the end of this statement, so the bytes are flushed before
  // Load opens the path.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CProjectDocument project;
  CountingFactory factory;
  project.SetItemFactory(&factory);
  if (project.Load(path) != S_OK) {
    Check(!project.IsOpen() && !project.GetLoadErrorText().empty(), "a refused project says why and stays closed");
    return 0;
  }
  (void)project.GetProjectName();
  (void)project.GetAppVersion();
  (void)project.GetPublishingInfo();
  (void)project.ReadSimulatorLayout();
  if (auto folders = project.GetDomDocument().AsNode().SelectNodes("/Project/Folder/@id"); folders.ok()) {
    // The id is whatever the input holds: atoi turns "12x" into 12 and text without leading digits
    // into 0, so folders that do not exist are asked for too.
    for (const Node& id : *folders) {
      CProjectItem* item = nullptr;
      for (int more = project.FindFirstEntry(std::atoi(id.Value().c_str()), item, ""); more == 0;
           more = project.FindNextEntry(item, "")) {
      }
    }
  }
  project.EndEntryEnumeration();

  // Counted before the add, so that 3 entries here must be 4 after the reload.
  const int entries = CountEntries(project);
  Node entry;
  int id = 0;
  const HRESULT added = project.AddEntry(0, entry, id, kTypeFile, "added.gif");
  if (added == S_OK) {
    // The search covers the whole document, so if AddEntry gave out 7 while the input already had
    // an entry 7 in any folder, two nodes would match and the check would fail.
    auto same = project.GetDomDocument().AsNode().SelectNodes("//Entry[@id=\"" + std::to_string(id) + "\"]");
    Check(same.ok() && same->size() == 1, "a new entry's id is its own");
  }
  // Nothing else here asks for a save, so the second load depends on Close having written the
  // file. Close must succeed even when the entry was refused; only the comparison after it is
  // skipped then.
  Check(project.Close() == S_OK, "a loaded project closes");
  if (added != S_OK) return 0;
  // What the program wrote, it reads again, with the entry it added.
  CProjectDocument again;
  Check(again.Load(path) == S_OK, "a project the program saved loads again");
  Check(CountEntries(again) == entries + 1, "the saved project holds every entry and the new one");
  (void)again.Close();
  return 0;
}
