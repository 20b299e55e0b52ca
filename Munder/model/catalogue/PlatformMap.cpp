// The platform catalogue: the tree of platforms read from the machine registry, looked up by platform id.
#include "model/catalogue/PlatformMap.h"

BOOL CPlatformMap::Load(HKEY key) {
  CAttributeFileCache files;
  platforms_.LoadLevel(key, files);
  return platforms_.Count() > 0 ? TRUE : FALSE;
}

const CPlatformInfo* CPlatformMap::Find(const std::string& platformId) const {
  const CPlatformInfoMap* level = &platforms_;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = platformId.find('|', from);
    // Children are keyed by the whole id up to their own segment.
    const CPlatformInfo* found = level->Lookup(platformId.substr(0, bar));
    if (found == nullptr || bar == std::string::npos) return found;
    level = &found->GetChildren();
    from = bar + 1;
  }
}

const CPlatformInfo* CPlatformMap::FindFamily(const std::string& platformId) const {
  return platforms_.Lookup(platformId.substr(0, platformId.find('|')));
}
