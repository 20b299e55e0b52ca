// The user profile of the application over the registry layer's profile calls.
#pragma once

#include <string>

#include "model/services/UserProfile.h"
#include "registry/AppProfile.h"

/// IUserProfile over a CAppProfile (HKEY_CURRENT_USER\Software\<maker>\<program>):
/// what the shell's application object hands the model. Texts are REG_SZ
/// values, integers REG_DWORD values, as the framework's profile calls keep
/// them. The CAppProfile stays the caller's and must outlive this object.
class CRegistryUserProfile : public IUserProfile {
 public:
  explicit CRegistryUserProfile(CAppProfile& profile) : profile_(profile) {}

  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) override;
  int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) override;
  bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) override;
  bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
  bool DeleteProfileValue(const std::string& section, const std::string& entry) override;

 private:
  CAppProfile& profile_;
};
