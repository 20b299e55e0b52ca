// The program's version values, as the model reads them.
#include "model/services/VersionInfo.h"

// Reads version values by index, where an index outside 0 to 11 gives an empty string, and builds
// registry paths from them, each longer path extending the shorter one.
std::string CVersionInfo::GetValue(int index) const {
  if (index < 0 || index >= kValueCount) return {};
  return values_[static_cast<std::size_t>(index)];
}

std::string CVersionInfo::GetFileVersion() const {
  std::string version = GetValue(FileVersion);
  // The search can resume at `at + 1` because the "." now standing at `at` cannot begin another
  // match.
  for (auto at = version.find(", "); at != std::string::npos; at = version.find(", ", at + 1)) {
    version.replace(at, 2, ".");
  }
  return version;
}

std::string CVersionInfo::GetCompanyRegistryPath() const { return "SOFTWARE\\" + GetValue(CompanyName); }

std::string CVersionInfo::GetProductRegistryPath() const {
  return GetCompanyRegistryPath() + "\\" + GetValue(ProductName);
}

std::string CVersionInfo::GetModuleRegistryPath() const {
  return GetProductRegistryPath() + "\\" + GetValue(InternalName);
}
