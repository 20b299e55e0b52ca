// Reading the Tools Explorer's groups and the member tools of a group.
#include "explorers/ToolRegistry.h"

#include "com/Guid.h"
#include "registry/ScopedKey.h"

namespace {

// The names of the subkeys of `key`, in registry order, up to the first that cannot be read.
std::vector<std::string> SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[260];
    // Set anew in each round, because the call overwrites it with the length of the name it
    // returned.
    DWORD size = sizeof name;
    if (RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

}  // namespace

// Returns the group names in display order: registry order, changed by each group's Position
// value. Without the root key the list is empty.
std::vector<std::string> ReadToolGroups() {
  std::vector<std::string> groups;
  ScopedKey root;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kToolGroupsKey, 0, KEY_READ, root.out()) != ERROR_SUCCESS) return groups;
  const std::vector<std::string> names = SubkeyNames(root.get());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Each earlier round inserted one name, so `i` is the end of the list and the place of a group
    // without a usable Position.
    std::size_t place = i;
    ScopedKey group;
    if (RegOpenKeyEx(root.get(), names[i].c_str(), 0, KEY_READ, group.out()) == ERROR_SUCCESS) {
      DWORD type = 0;
      DWORD position = 0;
      DWORD size = sizeof position;
      if (RegQueryValueEx(group.get(), "Position", nullptr, &type, reinterpret_cast<LPBYTE>(&position), &size) ==
              ERROR_SUCCESS &&
          type == REG_DWORD && position <= i) {
        // Only positions up to `i` are taken, which keeps the insertion inside the list. With A, B
        // and C where only C has Position 0, the result is C, A, B; a Position of 5 on B would
        // leave it at the end.
        place = position;
      }
    }
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(place), names[i]);
  }
  return groups;
}

std::vector<CToolInfo> ReadGroupTools(const std::string& group) {
  std::vector<CToolInfo> tools;
  ScopedKey root;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kToolGroupsKey, 0, KEY_READ, root.out()) != ERROR_SUCCESS) return tools;
  ScopedKey members;
  if (group.empty() || RegOpenKeyEx(root.get(), group.c_str(), 0, KEY_READ, members.out()) != ERROR_SUCCESS) {
    return tools;
  }
  for (const std::string& name : SubkeyNames(members.get())) {
    if (!tellmar::com::ParseGuid(name)) continue;
    CToolInfo info = CToolInfo::FromKeyName(name);
    // The key name stays empty when the tool's own key cannot be opened, so a member that names no
    // readable tool is dropped.
    if (!info.m_strKeyName.empty()) tools.push_back(std::move(info));
  }
  return tools;
}
