// Building a tool's record from its key under the Tools Explorer's Tools key.
#include "explorers/ToolInfo.h"

#include <vector>

#include "com/Activation.h"
#include "registry/ScopedKey.h"

namespace {

// A string value read into a buffer of `bufferBytes`: taken when it fits with its
// terminator and holds at least one character.
std::string ReadString(HKEY key, const char* name, DWORD bufferBytes) {
  std::vector<char> buffer(bufferBytes);
  DWORD type = 0;
  DWORD size = bufferBytes;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS) {
    return {};
  }
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size < 2) return {};
  std::string text(buffer.data(), size);
  text.resize(text.find('\0'));
  return text;
}

DWORD ReadDword(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD) {
    return 0;
  }
  return value;
}

constexpr DWORD kValueBytes = 260;
constexpr DWORD kObjectBytes = 39;  // a braced class id and its terminator

}  // namespace

CToolInfo CToolInfo::FromKeyName(const std::string& keyName) {
  CToolInfo info;
  info.m_guidTool = tellmar::com::ParseGuid(keyName).value_or(GUID{});
  ScopedKey tools;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kToolsKey, 0, KEY_READ, tools.out()) != ERROR_SUCCESS) return info;
  ScopedKey tool;
  if (keyName.empty() || RegOpenKeyEx(tools.get(), keyName.c_str(), 0, KEY_READ, tool.out()) != ERROR_SUCCESS) {
    return info;
  }
  info.m_strKeyName = keyName;
  info.m_strDisplayName = ReadString(tool.get(), nullptr, kValueBytes);
  info.m_strHelpFile = ReadString(tool.get(), "HelpFile", kValueBytes);
  info.m_strIconFile = ReadString(tool.get(), "IconFile", kValueBytes);
  info.m_strInfoTip = ReadString(tool.get(), "InfoTip", kValueBytes);
  info.m_strXMLFile = ReadString(tool.get(), "XMLFile", kValueBytes);
  info.m_strObject = ReadString(tool.get(), "Object", kObjectBytes);
  if (!info.m_strObject.empty() && FAILED(CLSIDFromString(info.m_strObject.c_str(), &info.m_clsidObject))) {
    info.m_clsidObject = CLSID_NULL;
  }
  info.m_dwFlags = ReadDword(tool.get(), "Flags");
  return info;
}
