// The simulator catalogue: the phone simulators of each platform family, read from the machine registry.
#include "model/catalogue/SimulatorMap.h"

#include "CatalogueRegistry.h"
#include "model/catalogue/PlatformMap.h"
#include "registry/ScopedKey.h"

using namespace tellmar::catalogue;

// Reads simulator entries out of the registry, groups them in one list per platform family and
// finds a list by platform id. Load walks the families of a platform map, so that map must be
// loaded first; Fill then gathers a family's simulators through Read. Find and GetNextChild hand
// out plain pointers to objects that the map and its lists go on owning.
BOOL CSimulatorInfo::Read(HKEY key) {
  const auto displayName = ReadText(key, "DisplayName");
  const auto objectName = ReadText(key, "ObjectName");
  const auto parameterFile = ReadText(key, "ParameterFile");
  const auto platformId = ReadText(key, "PlatformID");
  displayName_ = displayName.value_or("");
  objectName_ = objectName.value_or("");
  parameterFile_ = InstallPathOf(parameterFile.value_or(""));
  platformId_ = platformId.value_or("");
  manufacturer_ = ReadText(key, "Manufacturer").value_or("");
  return displayName && objectName && parameterFile && platformId ? TRUE : FALSE;
}

void CSimulatorList::Fill(HKEY key) {
  ForEachSubkey(key, [this](const std::string&, HKEY subkey) {
    auto simulator = std::make_unique<CSimulatorInfo>();
    if (simulator->Read(subkey)) simulators_.push_back(std::move(simulator));
    // The walk goes deeper even when this key was refused, so a key without the four required
    // values can still group simulators. All depths end up in one flat list.
    Fill(subkey);
  });
}

void CSimulatorList::GetNextChild(CatalogPosition& position, std::string* key, const CCatalogNode** child) const {
  // Positions count from 1 because 0 is no place: with two simulators the walk goes 1, 2, 0. A
  // position out of range leaves both outputs untouched.
  if (position == 0 || position > simulators_.size()) {
    position = 0;
    return;
  }
  if (key != nullptr) key->clear();
  if (child != nullptr) *child = simulators_[position - 1].get();
  position = position < simulators_.size() ? position + 1 : 0;
}

BOOL CSimulatorMap::Load(HKEY key, const CPlatformMap& platforms) {
  for (const auto& [id, family] : platforms.GetPlatforms()) {
    ScopedKey familyKey;
    // A family whose key cannot be opened gets no list; one whose key opens but holds no simulator
    // gets an empty list, which still counts as loaded.
    if (RegOpenKeyEx(key, id.c_str(), 0, KEY_READ, familyKey.out()) != ERROR_SUCCESS) continue;
    auto list = std::make_unique<CSimulatorList>(id, "Specific " + family->GetDisplayName() + " Device");
    list->Fill(familyKey.get());
    lists_[id] = std::move(list);
  }
  return lists_.empty() ? FALSE : TRUE;
}

const CSimulatorList* CSimulatorMap::Find(const std::string& platformId, BOOL fallBack) const {
  std::string id = platformId;
  while (!id.empty()) {
    auto it = lists_.find(id);
    if (it != lists_.end()) return it->second.get();
    if (!fallBack) return nullptr;
    // Without fallBack only the exact id is tried.
    id = ParentPlatformId(id);
  }
  return nullptr;
}
