// One platform of the catalogue: its registry values, its children and its attribute descriptions.
#include "model/catalogue/PlatformInfo.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "CatalogueRegistry.h"
#include "model/catalogue/ElementPropertiesDocument.h"
#include "model/support/PathHelpers.h"
#include "model/support/SettingsProvider.h"

using namespace tellmar::catalogue;

namespace {

constexpr const char* kDefaultImageExtension = ".gif";

}  // namespace

CPlatformInfoMap::CPlatformInfoMap() = default;
CPlatformInfoMap::~CPlatformInfoMap() = default;

void CPlatformInfoMap::Put(std::unique_ptr<CPlatformInfo> platform) {
  // The id is copied before the platform is moved away. A second platform with the same id
  // replaces and destroys the first.
  const std::string id = platform->GetPlatformId();
  map_[id] = std::move(platform);
}

const CPlatformInfo* CPlatformInfoMap::Lookup(const std::string& id) const {
  auto it = map_.find(id);
  return it == map_.end() ? nullptr : it->second.get();
}

// Positions count from 1, and 0 means the end: with two entries, 1 yields the first and becomes 2,
// then 2 yields the second and becomes 0. A position out of range becomes 0 and leaves the outputs
// untouched.
void CPlatformInfoMap::Next(CatalogPosition& position, std::string* key, const CCatalogNode** child) const {
  if (position == 0 || position > map_.size()) {
    position = 0;
    return;
  }
  auto it = std::next(map_.begin(), static_cast<std::ptrdiff_t>(position - 1));
  if (key != nullptr) *key = it->first;
  if (child != nullptr) *child = it->second.get();
  position = position < map_.size() ? position + 1 : 0;
}

void CPlatformInfoMap::LoadLevel(HKEY key, CAttributeFileCache& files) {
  ForEachSubkey(key, [this, &files](const std::string& name, HKEY subkey) {
    auto platform = std::make_unique<CPlatformInfo>();
    // A platform that cannot be read is dropped together with the subkeys below it.
    if (!platform->Read(subkey, name, &files)) return;
    // Put takes the unique_ptr, but the object stays where it is, so this pointer remains good for
    // loading the children.
    CPlatformInfo* kept = platform.get();
    Put(std::move(platform));
    kept->GetChildren().LoadLevel(subkey, files);
  });
}

CPlatformInfo::CPlatformInfo() = default;
CPlatformInfo::~CPlatformInfo() = default;

// Fills the fields even when a required value is missing and reports that only at the end.
// DisplayName, PlatformID and PlatformUI must be present, though a text may be empty.
BOOL CPlatformInfo::Read(HKEY key, const std::string& keyName, CAttributeFileCache* files) {
  hidden_ = !keyName.empty() && keyName[0] == '~';
  auto text = [key](const char* name) { return ReadText(key, name); };

  homepage_ = text("Homepage").value_or("");
  newPageTemplate_ = ToNativeSeparators(text("NewPageTemplate").value_or(""));
  showInDevNodeList_ = IsTrueSettingText(text("ShowInDevNodeList").value_or(""));
  const auto displayName = text("DisplayName");
  displayName_ = displayName.value_or("");
  specificName_ = text("SpecificName").value_or("");
  if (specificName_.empty()) specificName_ = displayName_;
  const auto platformId = text("PlatformID");
  platformId_ = platformId.value_or("");
  const auto platformUI = ReadDword(key, "PlatformUI");
  platformUI_ = platformUI.value_or(0);
  entityDtd_ = InstallPathOf(text("EntityDTD").value_or(""));
  documentElement_ = text("DocumentElement").value_or("");
  docType_ = text("DOCTYPE").value_or("");
  defaultSimulator_ = text("DefaultSimulator").value_or("");
  fileFilter_ = text("FileFilter").value_or("");

  // Cleared first, so an object read again without an attribute file does not keep the earlier
  // descriptions.
  attributes_.reset();
  const std::string attributeFile = InstallPathOf(text("AttributeFile").value_or(""));
  if (!attributeFile.empty()) {
    // Without a shared cache, a local one serves this single call.
    CAttributeFileCache own;
    CAttributeFileCache& cache = files != nullptr ? *files : own;
    const std::string fileKey = CanonicalFileKey(attributeFile);
    auto found = cache.find(fileKey);
    if (found == cache.end()) {
      auto descriptions = std::make_shared<CElementPropertiesDocument>();
      // A failed load is cached as null, so platforms sharing a bad file do not try it again and
      // simply have no descriptions.
      if (descriptions->Load(attributeFile) != S_OK) descriptions.reset();
      found = cache.emplace(fileKey, std::move(descriptions)).first;
    }
    attributes_ = found->second;
  }

  imageExtensions_ = text("DefaultImageExtension").value_or("");
  if (imageExtensions_.empty()) {
    imageExtensions_ = preferredImageExtension_ = kDefaultImageExtension;
  } else {
    // The first entry is the preferred one: ".gif;.png" gives ".gif". Without a ';' find returns
    // npos and the whole text is taken.
    preferredImageExtension_ = imageExtensions_.substr(0, imageExtensions_.find(';'));
  }
  imageDepth_ = text("DefaultImageDepth").value_or("");

  return displayName && platformId && platformUI ? TRUE : FALSE;
}

BOOL CPlatformInfo::SupportsImageType(const std::string& extension, int depth) const {
  if (imageExtensions_.empty()) return FALSE;
  std::size_t start = 0;
  while (start <= imageExtensions_.size()) {
    // The last entry has no ';' after it, so npos is cut to the text's length. For ".gif;.jpg"
    // (length 9) the entries span 0 to 4 and 5 to 9; start then becomes 10 and the loop ends.
    const std::size_t end = std::min(imageExtensions_.find(';', start), imageExtensions_.size());
    const std::string item = imageExtensions_.substr(start, end - start);
    if (!item.empty() && strcasecmp(item.c_str(), extension.c_str()) == 0) {
      // A depth of -1 asks for no particular depth, and a platform without a depth accepts any.
      // With "8" stored, 8 matches and 16 does not. The first matching extension decides.
      return depth == -1 || imageDepth_.empty() || std::atoi(imageDepth_.c_str()) == depth ? TRUE : FALSE;
    }
    start = end + 1;
  }
  return FALSE;
}
