// The benchmarks' page world.
#include "PageWorld.h"

#include <stdlib.h>

#include <filesystem>

#include "Decks.h"
#include "registry/RegistryHives.h"

namespace bench {

// Prepares a temporary folder, environment, shell and catalogue once per process, and writes decks
// into that folder on demand.
PageWorld::PageWorld() {
  if (const char* install = std::getenv("TELLMAR_INSTALL_DIR"); install == nullptr || *install == '\0') {
    ::setenv("TELLMAR_INSTALL_DIR", TELLMAR_STAGE_DIR, 1);
  }
  char pattern[] = "/tmp/tellmar-bench-XXXXXX";
  // Returning here leaves `ok` false, which callers check, and `folder` empty, so the destructor
  // removes nothing.
  if (::mkdtemp(pattern) == nullptr) return;
  folder = pattern;
  ::setenv("TELLMAR_CONFIG_DIR", folder.c_str(), 1);
  tellmar::RegistryReset();
  shell = std::make_unique<FakeShell>();
  shell->app.projectPath = folder + "/Bench.zpj";
  ok = catalogue.LoadPlatforms() && catalogue.LoadTransformers();
  shell->app.catalogue = &catalogue;
}

PageWorld::~PageWorld() {
  // The shell points at `catalogue`, which as the later member would otherwise be destroyed first.
  shell.reset();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}

std::string PageWorld::DeckPath(std::size_t size) const {
  const std::string path = folder + "/page-" + DeckSizeName(size) + ".wml";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) WriteDeck(path, size, true);
  return path;
}

PageWorld& ThePageWorld() {
  // Destroyed at normal exit, which removes the folder and its decks.
  static PageWorld world;
  return world;
}

}  // namespace bench
