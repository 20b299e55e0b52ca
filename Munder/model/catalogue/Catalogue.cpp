// The catalogue the program reads at start-up: platforms, transformers, simulators and device-node templates.
#include "model/catalogue/Catalogue.h"

#include "model/catalogue/StyleSheetCache.h"
#include "model/services/Prompter.h"
#include "model/services/ShellServices.h"
#include "registry/ScopedKey.h"

namespace {

// The company key below HKEY_LOCAL_MACHINE, with `subkey` below it, opened
// for reading; null when there is no application object or no such key.
ScopedKey OpenCatalogueKey(const std::string& subkey) {
  ScopedKey key;
  IApplication* app = GetTellmarApp();
  if (app == nullptr) return key;
  const std::string path = app->GetVersionInfo().GetCompanyRegistryPath() + "\\" + subkey;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) key.reset();
  return key;
}

BOOL Fail(const char* message) {
  GetPrompter().MessageBox(message, "", MB_OK, 0);
  return FALSE;
}

}  // namespace

BOOL CCatalogue::LoadPlatforms() {
  ScopedKey key = OpenCatalogueKey("Platforms");
  if (!key || !platforms_.Load(key.get())) return Fail("Unable to load Platform information - exiting...");
  return TRUE;
}

BOOL CCatalogue::LoadTransformers(const CTransformAccess* transformAccess) {
  // Publishers and importers naming one style sheet share it.
  const CTransformSetup setup{&platforms_, transformAccess, {}, std::make_shared<CStyleSheetCache>()};
  ScopedKey publishers = OpenCatalogueKey("Transformers\\Publishers");
  if (!publishers || !publishers_.Load(publishers.get(), setup)) {
    return Fail("Unable to load Publisher information - exiting...");
  }
  ScopedKey importers = OpenCatalogueKey("Transformers\\Importers");
  if (!importers || !importers_.Load(importers.get(), setup)) {
    return Fail("Unable to load Importer information - exiting...");
  }
  return TRUE;
}

BOOL CCatalogue::LoadSimulators() {
  ScopedKey key = OpenCatalogueKey("Simulators");
  if (!key || !simulators_.Load(key.get(), platforms_)) {
    return Fail("Unable to load Simulator information - exiting...");
  }
  return TRUE;
}

BOOL CCatalogue::LoadDeviceNodeTemplates(HKEY templatesKey) {
  if (!templates_.Load(platforms_, templatesKey)) return Fail("Unable to load Device Node Templates - exiting...");
  return TRUE;
}
