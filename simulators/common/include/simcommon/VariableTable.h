// The browser variables of a simulator: names to values, for the control's whole life.
#pragma once

#include <map>
#include <string>

#include "base/HResult.h"

/// Variables as tasks and select lists set them and text reads them. Names
/// compare exactly (letter case counts). Nothing clears the table: variables
/// outlive every deck.
class CVariableTable {
 public:
  /// Sets `name` to `value`, replacing a value it had. S_OK.
  HRESULT SetVar(const std::string& name, const std::string& value);
  /// The value of `name`, or "" when it has none. S_OK.
  HRESULT GetVar(const std::string& name, std::string& value) const;
  /// The value of `name`, or "".
  std::string Get(const std::string& name) const;

  const std::map<std::string, std::string>& Values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};
