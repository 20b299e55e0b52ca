// One registered tool as the Tools Explorer reads it from the user's tool registry.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "com/Guid.h"

/// The Tools Explorer's keys under HKEY_CURRENT_USER.
inline constexpr const char* kToolsExplorerKey = "Software\\Zorvek\\Tellmar\\Tools Explorer";
inline constexpr const char* kToolGroupsKey = "Software\\Zorvek\\Tellmar\\Tools Explorer\\Groups";
inline constexpr const char* kToolsKey = "Software\\Zorvek\\Tellmar\\Tools Explorer\\Tools";

/// The record of one tool, built from its key under Tools. A string value counts only when
/// it holds one to 259 characters ("Object" one to 38); an empty, missing or longer value
/// counts as absent and leaves its field empty.
struct CToolInfo {
  std::string m_strKeyName;      ///< the key's name; empty when the key could not be opened
  std::string m_strDisplayName;  ///< (default): the label under the icon
  std::string m_strIconFile;     ///< "IconFile": "module,N" or a picture file
  std::string m_strInfoTip;      ///< "InfoTip"
  std::string m_strXMLFile;      ///< "XMLFile": a generic tool's definition file
  std::string m_strObject;       ///< "Object" as read
  CLSID m_clsidObject{};         ///< "Object" as a class id; all zero when absent (a generic tool)
  GUID m_guidTool{};             ///< the key name as a GUID (read even when the key does not open)
  std::string m_strHelpFile;     ///< "HelpFile"; kept, nothing acts on it
  DWORD m_dwFlags = 0;           ///< "Flags"; kept, nothing acts on it

  /// The record of the tool whose key under Tools is named `keyName`.
  static CToolInfo FromKeyName(const std::string& keyName);

  /// True for a generic tool (no class of its own).
  bool IsGeneric() const { return m_clsidObject == CLSID_NULL; }
};
