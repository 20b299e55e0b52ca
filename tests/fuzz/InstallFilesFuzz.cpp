// Fuzz target: the install folder's files as start-up reads them: the machine hive with the
// catalogue (platforms, transformers, simulators, device-node templates), a platform's
// attribute descriptions, the fonts' map and the Tidy configuration.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "TidyCleaner.h"
#include "base/AppPaths.h"
#include "canvas/FontLibrary.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/ElementPropertiesDocument.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/RegistryHives.h"
#include "registry/ScopedKey.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
using tellmar::fuzz::ScratchFolder;

namespace {

// An install folder of the run's own: the real one's files, with its own registry seed and
// fonts map written by each input; its configuration folder beside it.
struct Install {
  ScratchFolder root{"fuzz-install"};
  std::string real = tellmar::InstallFolder();
  Install() {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
      const std::string name = entry.path().filename().string();
      if (name == "registry" || name == "fonts") continue;
      fs::create_symlink(entry.path(), root.Path() + "/" + name);
    }
    fs::create_directories(root.Path() + "/registry");
    fs::create_directories(root.Path() + "/fonts");
    for (const fs::directory_entry& entry : fs::directory_iterator(real + "/fonts")) {
      if (entry.path().filename() != "fonts.map")
        fs::create_symlink(entry.path(), root.Path() + "/fonts/" + entry.path().filename().string());
    }
    fs::create_directories(root.Path() + "/config");
    ::setenv("TELLMAR_INSTALL_DIR", root.Path().c_str(), 1);
    ::setenv("TELLMAR_CONFIG_DIR", (root.Path() + "/config").c_str(), 1);
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

void Catalogue(std::string_view hive) {
  Install& install = TheInstall();
  install.root.Write("registry/HKEY_LOCAL_MACHINE.xml", hive);
  std::filesystem::remove_all(install.root.Path() + "/config");
  std::filesystem::create_directories(install.root.Path() + "/config");
  tellmar::RegistryReset();
  FakeShell shell;
  CCatalogue catalogue;
  // Start-up stops at the first loader that fails; each says why.
  BOOL loaded = catalogue.LoadPlatforms() && catalogue.LoadTransformers() && catalogue.LoadSimulators();
  if (loaded) {
    ScopedKey templates;
    (void)RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Tellmar\\Device Node Templates", 0, KEY_READ,
                       templates.out());
    loaded = catalogue.LoadDeviceNodeTemplates(templates.release());
  }
  Check(loaded || !shell.prompter.messages.empty(), "a catalogue that does not load says why");
  for (const auto& [id, platform] : catalogue.GetPlatforms().GetPlatforms()) {
    Check(platform != nullptr, "every platform listed is there");
  }
  tellmar::RegistryReset();
}

void Attributes(std::string_view file) {
  const std::string path = TheInstall().root.Write("attributes.xml", file);
  CElementPropertiesDocument descriptions;
  if (descriptions.Load(path) != S_OK) return;
  for (const char* name : {"card", "p", "a", "wml", ""}) {
    tellmar::xml::Node element;
    std::string displayName;
    (void)descriptions.GetElementDescription(name, element, &displayName);
  }
  Check(descriptions.HasCoreAttributes() == !descriptions.GetCoreAttributes().empty(), "core attributes counted");
}

void FontsMap(std::string_view map) {
  Install& install = TheInstall();
  install.root.Write("fonts/fonts.map", map);
  tellmar::canvas::FontLibrary fonts(install.root.Path() + "/fonts");
  if (!fonts.Load().ok()) return;
  for (const char* face : {"Arial", "", "*", "Courier New"}) {
    for (int style = 0; style < 4; ++style) (void)fonts.FileFor(face, style & 1, style & 2);
  }
  // The default face may name a file that is not there: then there is no font, and no crash.
  (void)fonts.StockFont();
}

void TidyConfig(std::string_view config) {
  const std::string path = TheInstall().root.Write("tidy.cfg", config);
  tellmar::components::TidyCleaner cleaner;
  if (cleaner.LoadConfig(path) != S_OK) return;
  std::string cleaned;
  (void)cleaner.Clean("<p>card <b>text</b></p>", &cleaned);
}

}  // namespace

// The first byte chooses the file; the rest is its content.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = AsText(data, size);
  switch (tellmar::fuzz::TakeMode(text, 4)) {
    case 0: Catalogue(text); break;
    case 1: Attributes(text); break;
    case 2: FontsMap(text); break;
    default: TidyConfig(text); break;
  }
  return 0;
}
