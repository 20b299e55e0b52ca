// The device-node templates: built-in ones from the platform catalogue and the user's own in the registry.
#include "model/catalogue/DeviceNodeTemplates.h"

#include <strings.h>

#include <algorithm>

#include "CatalogueRegistry.h"
#include "model/catalogue/PlatformMap.h"

using namespace tellmar::catalogue;

namespace {

constexpr const char* kAllDevicesId = "~alldevices:1.0";

// A registry key name is one level: a '\' in a display name would make the
// template's values land in a nested key that the next start never reads.
std::string KeyNameOf(const std::string& displayName) {
  std::string name = displayName;
  std::replace(name.begin(), name.end(), '\\', '_');
  return name;
}

LONG SetText(HKEY key, const char* name, const std::string& text) {
  // The stored size of a REG_SZ value includes its terminating zero, so "abc" is written as 4
  // bytes.
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

}  // namespace

// The key name derived here is only a first choice: Load replaces it with the name of the key that
// was read, and Add may append a number.
void CSpecificDeviceInfo::Set(const std::string& displayName, const std::string& specificName,
                              const std::string& platformId, const std::string& specificDevice, bool allDevices,
                              bool builtIn) {
  displayName_ = displayName;
  specificName_ = specificName;
  platformId_ = platformId;
  specificDevice_ = specificDevice;
  allDevices_ = allDevices;
  builtIn_ = builtIn;
  keyName_ = KeyNameOf(displayName);
}

// The key name stays as it was, so a later Update writes to the same registry key instead of
// creating a second one under the new display name. Nothing is saved until Update is called.
void CSpecificDeviceInfo::Change(const std::string& displayName, const std::string& platformId,
                                 const std::string& specificDevice) {
  displayName_ = displayName;
  platformId_ = platformId;
  specificDevice_ = specificDevice;
}

std::string CSpecificDeviceInfo::GetFamilyDisplayName(const CPlatformMap& platforms) const {
  const CPlatformInfo* family = platforms.FindFamily(platformId_);
  return family != nullptr ? family->GetDisplayName() : std::string();
}

std::string CSpecificDeviceInfo::GetPlatformDisplayName(const CPlatformMap& platforms) const {
  const CPlatformInfo* platform = platforms.Find(platformId_);
  if (platform == nullptr) return {};
  return platform->GetSpecificName().empty() ? platform->GetDisplayName() : platform->GetSpecificName();
}

// Adds a built-in template, which is held in memory and not written to the registry here.
void CSpecificDeviceList::Append(const std::string& displayName, const std::string& specificName,
                                 const std::string& platformId, bool allDevices) {
  auto info = std::make_unique<CSpecificDeviceInfo>();
  info->Set(displayName, specificName, platformId, std::string(), allDevices, true);
  templates_.push_back(std::move(info));
}

// Lists the built-in templates first, then the user's. The platform map must already be loaded,
// and the key is kept for later writes and removals.
BOOL CSpecificDeviceList::Load(const CPlatformMap& platforms, HKEY templatesKey) {
  templatesKey_.reset(templatesKey);
  for (const auto& [id, family] : platforms.GetPlatforms()) {
    // This family is listed itself and its children are passed over; for other families the
    // children are listed and the family is not.
    if (strcasecmp(id.c_str(), kAllDevicesId) == 0) {
      if (family->IsShownInDevNodeList()) {
        Append(family->GetDisplayName(), family->GetSpecificName(), family->GetPlatformId(), true);
      }
      continue;
    }
    for (const auto& [childId, child] : family->GetChildren()) {
      if (child->IsShownInDevNodeList()) {
        Append(child->GetDisplayName(), child->GetSpecificName(), child->GetPlatformId(), false);
      }
    }
  }
  // A catalogue without a built-in template is a failure, while a missing user key just means
  // there are no templates of the user's own.
  if (templates_.empty()) return FALSE;
  if (!templatesKey_) return TRUE;

  ForEachSubkey(templatesKey_.get(), [this](const std::string& name, HKEY subkey) {
    const auto displayName = ReadText(subkey, "DisplayName");
    const auto specificName = ReadText(subkey, "SpecificName");
    const auto platformId = ReadText(subkey, "PlatformID");
    // A template lacking one of the three required values is skipped without ending the walk; a
    // missing SpecificDevice only becomes empty.
    if (!displayName || !specificName || !platformId) return;
    auto info = std::make_unique<CSpecificDeviceInfo>();
    info->Set(*displayName, *specificName, *platformId, ReadText(subkey, "SpecificDevice").value_or(""), false, false);
    // Set derived a key name from the display name, but the real one may differ: a second "Phone"
    // lives under "Phone (2)". Keeping the derived name would make Update and Remove act on the
    // other template's key.
    info->keyName_ = name;
    templates_.push_back(std::move(info));
  });
  return TRUE;
}

BOOL CSpecificDeviceList::Write(const CSpecificDeviceInfo& info) {
  // An empty name would address the section's own key.
  if (!templatesKey_ || info.keyName_.empty()) return FALSE;
  ScopedKey key;
  // Opens the key when it exists and creates it otherwise, so Add and Update can share this
  // method.
  if (RegCreateKeyEx(templatesKey_.get(), info.keyName_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     nullptr, key.out(), nullptr) != ERROR_SUCCESS) {
    return FALSE;
  }
  const bool written = SetText(key.get(), "DisplayName", info.displayName_) == ERROR_SUCCESS &&
                       SetText(key.get(), "SpecificName", info.specificName_) == ERROR_SUCCESS &&
                       SetText(key.get(), "PlatformID", info.platformId_) == ERROR_SUCCESS &&
                       SetText(key.get(), "SpecificDevice", info.specificDevice_) == ERROR_SUCCESS;
  return written ? TRUE : FALSE;
}

// Tries the wanted name, then numbers from 2 upwards: with "Phone" and "phone (2)" taken, "Phone"
// gives "Phone (3)".
std::string CSpecificDeviceList::FreeKeyName(const std::string& wanted) const {
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? wanted : wanted + " (" + std::to_string(n) + ")";
    // Names are compared as the registry compares them: without case.
    bool taken = std::any_of(templates_.begin(), templates_.end(),
                             [&](const auto& t) { return strcasecmp(t->keyName_.c_str(), name.c_str()) == 0; });
    // The registry is asked as well, because Load skips incomplete templates: their keys exist
    // although the list does not know them.
    if (!taken && templatesKey_) {
      ScopedKey key;
      taken = RegOpenKeyEx(templatesKey_.get(), name.c_str(), 0, KEY_READ, key.out()) == ERROR_SUCCESS;
    }
    if (!taken) return name;
  }
}

BOOL CSpecificDeviceList::Add(std::unique_ptr<CSpecificDeviceInfo> info) {
  if (!info || info->keyName_.empty()) return FALSE;
  // Two names may give one key ("a\\b" and "a_b", "Phone" and "phone"): each
  // template gets its own, or adding one would overwrite the other and
  // removing one delete both.
  info->keyName_ = FreeKeyName(info->keyName_);
  // Written before it joins the list, so a failed write leaves the list unchanged; the template is
  // then destroyed with its unique_ptr.
  if (!Write(*info)) return FALSE;
  templates_.push_back(std::move(info));
  return TRUE;
}

BOOL CSpecificDeviceList::Update(const CSpecificDeviceInfo* info) { return info != nullptr ? Write(*info) : FALSE; }

BOOL CSpecificDeviceList::Remove(const CSpecificDeviceInfo* info) {
  // Matched by address, not by name, so the caller must pass a pointer obtained from this list.
  auto it = std::find_if(templates_.begin(), templates_.end(), [info](const auto& t) { return t.get() == info; });
  if (info == nullptr || it == templates_.end()) return FALSE;
  // The key goes first, since erasing the entry destroys info and its key name. The caller's
  // pointer is invalid afterwards.
  if (templatesKey_ && !info->keyName_.empty()) RegDeleteTree(templatesKey_.get(), info->keyName_.c_str());
  templates_.erase(it);
  return TRUE;
}
