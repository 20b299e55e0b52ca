// The settings interface over the application's user profile.
#include "model/support/ProfileSettingsProvider.h"

#include "model/services/ShellServices.h"

// Passes reads and writes of settings on to the user profile, whose address is taken from the
// application once, in the constructor. The profile is not owned here and must outlive the
// provider. Without an application, reads give the default.
CProfileSettingsProvider::CProfileSettingsProvider() {
  if (IApplication* app = GetTellmarApp()) profile_ = &app->GetUserProfile();
}

std::string CProfileSettingsProvider::GetString(const std::string& section, const std::string& key,
                                                const std::string& defaultValue) {
  return profile_ ? profile_->GetProfileString(section, key, defaultValue) : defaultValue;
}

int CProfileSettingsProvider::GetInt(const std::string& section, const std::string& key, int defaultValue) {
  return profile_ ? profile_->GetProfileInt(section, key, defaultValue) : defaultValue;
}

HRESULT CProfileSettingsProvider::SetString(const std::string& section, const std::string& key,
                                            const std::string& value) {
  // Without a profile a write reports E_FAIL, so the caller learns that nothing was stored.
  return profile_ && profile_->WriteProfileString(section, key, value) ? S_OK : E_FAIL;
}

HRESULT CProfileSettingsProvider::SetInt(const std::string& section, const std::string& key, int value) {
  return profile_ && profile_->WriteProfileInt(section, key, value) ? S_OK : E_FAIL;
}
