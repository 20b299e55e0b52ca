// Giving a new user the starter tools: the seed file imported into the user's registry.
#include "explorers/ToolRegistrySeed.h"

#include "explorers/ToolInfo.h"
#include "registry/RegistryExchange.h"
#include "registry/ScopedKey.h"
#include "xml/Document.h"

namespace {

// Fills the user's registry from the seed file, but only while the Tools Explorer key cannot be
// opened, so existing settings are left alone. The install folder replaces the mark in the parsed
// values first, and the changed document is then imported as a whole; an earlier failure returns
// before anything is imported.
constexpr std::string_view kInstallMark = "@INSTALL_DIR@";

}  // namespace

tellmar::Status SeedToolRegistry(const std::string& installFolder) {
  ScopedKey existing;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kToolsExplorerKey, 0, KEY_READ, existing.out()) == ERROR_SUCCESS) {
    return tellmar::Status::Ok();
  }
  auto seed = tellmar::xml::Document::ParseFile(installFolder + "/" + kToolRegistrySeedFile);
  if (!seed) return seed.status();
  auto values = seed->AsNode().SelectNodes("//value");
  if (!values) return values.status();
  for (tellmar::xml::Node value : *values) {
    std::string text = value.Text();
    bool marked = false;
    for (std::size_t at = text.find(kInstallMark); at != std::string::npos; at = text.find(kInstallMark, at)) {
      text.replace(at, kInstallMark.size(), installFolder);
      // Continues after the inserted folder, so a folder whose name contains the mark cannot loop
      // forever.
      at += installFolder.size();
      marked = true;
    }
    if (marked) {
      if (auto set = value.SetText(text); !set.ok()) return set;
    }
  }
  return tellmar::ImportRegistryKey(HKEY_CURRENT_USER, seed->Xml());
}
