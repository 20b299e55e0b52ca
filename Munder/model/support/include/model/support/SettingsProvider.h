// Named settings in sections, read with a default and written as text, integer or boolean.
#pragma once

#include <string>
#include <string_view>

#include "base/HResult.h"
#include "base/WinTypes.h"

/// A store of named values grouped in sections: the user profile
/// (CProfileSettingsProvider) or an XML settings file (CXmlSettingsDocument).
/// A default applies only when the value is missing. Integers are stored as
/// signed decimal text, booleans as "true" or "false". Writes report whether
/// the store took the value; a refused write is never S_OK.
///
/// Not deleted through this interface (its destructor is protected).
class ISettingsProvider {
 public:
  virtual std::string GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) = 0;
  virtual int GetInt(const std::string& section, const std::string& key, int defaultValue) = 0;
  /// GetString with "true" or "false" as the default text: true when the text
  /// is "true" or "yes" in any case, false for any other text (an empty one too).
  virtual bool GetBool(const std::string& section, const std::string& key, BOOL defaultValue);
  virtual HRESULT SetString(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual HRESULT SetInt(const std::string& section, const std::string& key, int value) = 0;
  /// SetString with "true" or "false".
  virtual HRESULT SetBool(const std::string& section, const std::string& key, BOOL value);

 protected:
  ~ISettingsProvider() = default;
};

/// The boolean rule of every settings store: "true" or "yes" without regard
/// to case is true; anything else, the empty text included, is false.
bool IsTrueSettingText(std::string_view text);
/// The text a boolean is stored as: "true" or "false".
const char* BoolSettingText(bool value);
/// A stored integer: leading blanks, an optional sign and the digits up to the
/// first other character; 0 when there are none. Values beyond the 32-bit
/// range are clamped to it.
int ParseSettingInt(std::string_view text);
