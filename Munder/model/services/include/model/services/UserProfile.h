// The user's profile: sections of named string and integer values.
#pragma once

#include <string>

/// The application's per-user profile (the framework's profile calls).
class IUserProfile {
 public:
  virtual ~IUserProfile() = default;
  virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                       const std::string& defaultValue) = 0;
  virtual int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) = 0;
  virtual bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) = 0;
  virtual bool WriteProfileInt(const std::string& section, const std::string& entry, int value) = 0;
  /// Removes the value; true when it is gone afterwards.
  virtual bool DeleteProfileValue(const std::string& section, const std::string& entry) = 0;
};
