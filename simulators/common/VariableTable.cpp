// Browser variables: set, read, never cleared.
#include "simcommon/VariableTable.h"

// Keeps values by name: a later SetVar replaces the earlier value, and a name not set reads as
// empty, with S_OK from GetVar.
HRESULT CVariableTable::SetVar(const std::string& name, const std::string& value) {
  values_[name] = value;
  return S_OK;
}

HRESULT CVariableTable::GetVar(const std::string& name, std::string& value) const {
  value = Get(name);
  return S_OK;
}

std::string CVariableTable::Get(const std::string& name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? std::string() : it->second;
}
