// The catalogue the program reads at start-up: platforms, transformers, simulators and device-node templates.
#pragma once

#include <string>

#include "model/catalogue/DeviceNodeTemplates.h"
#include "model/catalogue/PlatformMap.h"
#include "model/catalogue/SimulatorMap.h"
#include "model/catalogue/TransformerMap.h"

/// Everything the machine registry describes below the company key
/// ("SOFTWARE\Zorvek"): the application object keeps one for the whole run.
/// Start-up loads it in the order of the members below; each loader tells
/// the user through the prompter when it fails, and start-up then ends.
///
/// After start-up the platforms, transformers and simulators only change
/// through SetProjectPath and SetImgReplExt of the transforms; any thread may
/// read them. The templates change through their list, on the
/// user-interface thread.
class CCatalogue {
 public:
  /// The platforms, from "<company key>\Platforms". FALSE, after "Unable to
  /// load Platform information - exiting...", when the key cannot be opened
  /// or no top-level platform was read.
  BOOL LoadPlatforms();
  /// The publishers and importers, from "<company key>\Transformers\Publishers"
  /// and "...\Importers", each run getting the functions of `transformAccess`
  /// (null: of the application's instance). FALSE, after
  /// "Unable to load Publisher information - exiting..." or "Unable to load
  /// Importer information - exiting...", when a key cannot be opened or
  /// holds no transformer that loads. Needs the platforms (DTD switching).
  BOOL LoadTransformers(const CTransformAccess* transformAccess = nullptr);
  /// The simulators, from "<company key>\Simulators". FALSE, after "Unable
  /// to load Simulator information - exiting...", when the key cannot be
  /// opened or no family has a list. Needs the platforms.
  BOOL LoadSimulators();
  /// The device-node templates: the built-in ones, then those below
  /// `templatesKey` (the program's machine section "Device Node Templates",
  /// which the list takes and keeps open; may be null). FALSE, after "Unable
  /// to load Device Node Templates - exiting...", when no built-in template
  /// could be made. Needs the platforms.
  BOOL LoadDeviceNodeTemplates(HKEY templatesKey);

  const CPlatformMap& GetPlatforms() const { return platforms_; }
  CTransformerMap& GetPublishers() { return publishers_; }
  const CTransformerMap& GetPublishers() const { return publishers_; }
  CTransformerMap& GetImporters() { return importers_; }
  const CTransformerMap& GetImporters() const { return importers_; }
  const CSimulatorMap& GetSimulators() const { return simulators_; }
  CSpecificDeviceList& GetDeviceNodeTemplates() { return templates_; }
  const CSpecificDeviceList& GetDeviceNodeTemplates() const { return templates_; }

 private:
  CPlatformMap platforms_;
  CTransformerMap publishers_;
  CTransformerMap importers_;
  CSimulatorMap simulators_;
  CSpecificDeviceList templates_;
};
