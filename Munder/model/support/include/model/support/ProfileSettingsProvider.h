// The settings interface over the application's user profile.
#pragma once

#include <string>

#include "model/services/UserProfile.h"
#include "model/support/SettingsProvider.h"

/// ISettingsProvider over a user profile: by default the application's
/// (GetTellmarApp()->GetUserProfile()), looked up when the provider is made.
/// Holds nothing else; make one on the stack where it is needed.
///
/// Without an application, reads give their default and writes E_FAIL. A
/// write the profile refuses is E_FAIL.
class CProfileSettingsProvider : public ISettingsProvider {
 public:
  CProfileSettingsProvider();
  explicit CProfileSettingsProvider(IUserProfile& profile) : profile_(&profile) {}
  virtual ~CProfileSettingsProvider() = default;

  std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue) override;
  int GetInt(const std::string& section, const std::string& key, int defaultValue) override;
  HRESULT SetString(const std::string& section, const std::string& key, const std::string& value) override;
  HRESULT SetInt(const std::string& section, const std::string& key, int value) override;

 private:
  IUserProfile* profile_ = nullptr;
};
