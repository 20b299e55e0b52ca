// The benchmarks' page world.
#include "PageWorld.h"

#include <stdlib.h>

#include <filesystem>

#include "Decks.h"
#include "model/page/MunderDoc.h"
#include "model/project/ProjectEntryTypes.h"
#include "registry/Registry.h"
#include "registry/RegistryHives.h"

namespace bench {
namespace {

LONG SetText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

}  // namespace

DWORD BenchEntry::GetType() { return kTypePageEntry; }

PageWorld::PageWorld() {
  if (const char* install = std::getenv("TELLMAR_INSTALL_DIR"); install == nullptr || *install == '\0') {
    ::setenv("TELLMAR_INSTALL_DIR", TELLMAR_STAGE_DIR, 1);
  }
  char pattern[] = "/tmp/tellmar-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return;
  folder = pattern;
  ::setenv("TELLMAR_CONFIG_DIR", folder.c_str(), 1);
  tellmar::RegistryReset();
  shell = std::make_unique<FakeShell>();
  shell->app.projectPath = folder + "/Bench.zpj";
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Transformers\\Publishers\\~designwindow:1.0", 0,
                     nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  SetText(key, "XSLTemplate", TELLMAR_BENCH_DIR "/design.xsl");
  SetText(key, "DefaultExtension", ".html");
  SetText(key, "DisplayName", "Design Publisher");
  SetText(key, "PlatformID", kDesignWindowPlatform);
  RegCloseKey(key);
  ok = catalogue.LoadPlatforms() && catalogue.LoadTransformers() && WriteDecks(folder, "page", true) == 0;
  shell->app.catalogue = &catalogue;
}

PageWorld::~PageWorld() {
  shell.reset();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}

std::string PageWorld::DeckPath(std::size_t size) const {
  return folder + (size == kSmall ? "/page-5k.wml" : "/page-500k.wml");
}

PageWorld& ThePageWorld() {
  static PageWorld world;
  return world;
}

}  // namespace bench
