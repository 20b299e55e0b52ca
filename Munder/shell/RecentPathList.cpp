// A recent-path list (projects or files): most recent first, kept in a user-profile section, shown as menu items.
#include "shell/RecentPathList.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "registry/AppProfile.h"
#include "registry/Registry.h"
#include "registry/ScopedKey.h"
#include "ui/CmdUI.h"
#include "ui/MenuText.h"

namespace {

// Keeps a fixed number of slots, newest first, with empty strings in the unused ones. Paths are
// made absolute before they are compared, so one file does not take two slots under different
// spellings. Slot 0 is entry 1 in the profile, and ReadList and WriteList move the whole list
// between the two. UpdateMenu rebuilds the list's menu items from the slots, with names shortened
// by AbbreviatePath.
std::string EntryKey(const std::string& format, int number) {
  char key[64];
  std::snprintf(key, sizeof key, format.c_str(), number);
  return key;
}

// Trailing slashes go so that "/a/b/" and "/a/b" compare equal; the root keeps its own. Symbolic
// links are not resolved.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string normal = absolute.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace

// A path in the current folder shows as its title alone, even when the whole would fit. A negative
// maxDisplay means no limit. The title is never cut, so the result can be longer than the limit.
std::string AbbreviatePath(const std::string& path, const std::string& currentFolder, int maxDisplay) {
  const std::size_t slash = path.rfind('/');
  const std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string current = currentFolder;
  if (current.empty() || current.back() != '/') current += '/';
  if (folder == current) return title;
  const auto limit = static_cast<std::size_t>(maxDisplay);
  if (maxDisplay < 0 || path.size() <= limit) return path;
  if (title.size() > limit) return title;
  // The volume part is the root's first folder; then whole folders are
  // dropped from the front of the rest until it fits.
  const std::size_t volumeEnd = path.find('/', 1);
  // Shortening needs a folder below the first one: "/srv/a.prj" has none to drop.
  if (path.empty() || path.front() != '/' || volumeEnd == std::string::npos || volumeEnd >= slash) return title;
  const std::string volume = path.substr(0, volumeEnd) + "/...";
  // With limit 25, "/srv/work/projects/site/index.prj" (33) is tried as "/srv/..." plus the rest
  // from "/projects", 32 long, then from "/site", 23 long, which gives "/srv/.../site/index.prj".
  for (std::size_t tail = path.find('/', volumeEnd + 1); tail != std::string::npos && tail <= slash;
       tail = path.find('/', tail + 1)) {
    if (volume.size() + path.size() - tail <= limit) return volume + path.substr(tail);
  }
  return title;
}

CRecentPathList::CRecentPathList(CAppProfile& profile, UINT firstNumber, std::string section, std::string entryFormat,
                                 int size, int maxDisplay)
    : profile_(profile),
      names_(static_cast<std::size_t>(size > 0 ? size : 0)),
      section_(std::move(section)),
      entryFormat_(std::move(entryFormat)),
      firstNumber_(firstNumber),
      maxDisplay_(maxDisplay) {}

const std::string& CRecentPathList::operator[](int index) const {
  // Static, so that the reference returned for a bad index stays valid.
  static const std::string empty;
  return index >= 0 && index < GetSize() ? names_[static_cast<std::size_t>(index)] : empty;
}

// On FALSE the caller's path is left untouched.
BOOL CRecentPathList::GetEntry(std::string& path, int index) const {
  const std::string& entry = (*this)[index];
  if (entry.empty()) return FALSE;
  path = entry;
  return TRUE;
}

void CRecentPathList::Add(const std::string& path) {
  if (names_.empty() || path.empty()) return;
  const std::string absolute = AbsolutePath(path);
  // A path not found takes the last slot's place, dropping the oldest. With a, b, c: adding b
  // gives b, a, c; adding d gives d, a, b.
  std::size_t found = names_.size() - 1;
  for (std::size_t i = 0; i + 1 < names_.size(); ++i) {
    if (names_[i] == absolute) {
      found = i;
      break;
    }
  }
  for (std::size_t i = found; i > 0; --i) names_[i] = std::move(names_[i - 1]);
  names_[0] = absolute;
}

// Later entries move up to close the gap; the number of slots stays the same.
void CRecentPathList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  for (auto i = static_cast<std::size_t>(index); i + 1 < names_.size(); ++i) names_[i] = std::move(names_[i + 1]);
  names_.back().clear();
}

void CRecentPathList::ReadList() {
  for (int n = 1; n <= GetSize(); ++n) {
    names_[static_cast<std::size_t>(n - 1)] =
        profile_.GetProfileString(section_.c_str(), EntryKey(entryFormat_, n).c_str());
  }
}

// True only if the key holds exactly this list: the same text under the same numbers and nothing
// besides. An empty list gives false, so WriteList still clears what is stored.
bool CRecentPathList::IsListStored() const {
  const std::string path =
      "Software\\" + profile_.GetRegistryKey() + "\\" + profile_.GetProfileName() + "\\" + section_;
  ScopedKey key;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) return false;
  DWORD subKeys = 0, values = 0;
  if (RegQueryInfoKey(key.get(), &subKeys, nullptr, &values, nullptr, nullptr) != ERROR_SUCCESS || subKeys != 0) {
    return false;
  }
  DWORD expected = 0;
  for (int n = 1; n <= GetSize(); ++n) {
    const std::string& name = names_[static_cast<std::size_t>(n - 1)];
    if (name.empty()) continue;
    ++expected;
    std::vector<BYTE> stored;
    DWORD type = REG_NONE, size = 0;
    const std::string entry = EntryKey(entryFormat_, n);
    // The stored size counts the closing NUL: "/a/b" takes 5 bytes.
    if (RegQueryValueEx(key.get(), entry.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ ||
        size != name.size() + 1) {
      return false;
    }
    stored.resize(size);
    // The size is tested again, as the value may have changed between the two queries.
    if (RegQueryValueEx(key.get(), entry.c_str(), nullptr, &type, stored.data(), &size) != ERROR_SUCCESS ||
        size != name.size() + 1 || std::memcmp(stored.data(), name.c_str(), size) != 0) {
      return false;
    }
  }
  // The count catches leftovers, such as a fourth value after the list shrank to three.
  return expected > 0 && values == expected;
}

void CRecentPathList::WriteList() {
  // Every change rewrites the user's hive file and waits for the disk; a list
  // that is already there (reopening the last project) costs none of that.
  if (IsListStored()) return;
  (void)profile_.WriteProfileString(section_.c_str(), nullptr, nullptr);
  for (int n = 1; n <= GetSize(); ++n) {
    const std::string& name = names_[static_cast<std::size_t>(n - 1)];
    if (!name.empty()) {
      (void)profile_.WriteProfileString(section_.c_str(), EntryKey(entryFormat_, n).c_str(), name.c_str());
    }
  }
}

std::string CRecentPathList::GetDisplayName(int index, const std::string& currentFolder) const {
  const std::string& entry = (*this)[index];
  return entry.empty() ? std::string() : AbbreviatePath(entry, currentFolder, maxDisplay_);
}

void CRecentPathList::UpdateMenu(CCmdUI& update) {
  IMenuItems* popup = update.GetSubMenu();
  // Read once, before the items are replaced below, so that the text can return when the list is
  // empty again.
  if (placeholder_.empty() && popup) placeholder_ = popup->GetItemText(update.GetId());
  if (names_.empty() || names_[0].empty()) {
    if (!placeholder_.empty()) update.SetText(placeholder_);
    update.Enable(false);
    return;
  }
  if (!popup) return;
  // Only the list's own items go; anything else in the popup stays.
  const UINT first = update.GetId();
  const UINT last = first + static_cast<UINT>(names_.size());
  // Runs backwards, since a removal shifts the positions after it.
  for (int position = popup->GetItemCount() - 1; position >= 0; --position) {
    const UINT id = popup->GetItemId(position);
    if (id >= first && id < last) popup->RemoveItemAt(position);
  }
  std::error_code error;
  const std::string current = std::filesystem::current_path(error).string();
  for (int i = 0; i < GetSize(); ++i) {
    if (names_[static_cast<std::size_t>(i)].empty()) break;
    // Only the last digit is shown: with firstNumber_ 0 the tenth item gets 0 and the eleventh 1.
    const std::string text = "&" + std::to_string((firstNumber_ + static_cast<UINT>(i) + 1) % 10) + " " +
                             tellmar::ui::MenuText(GetDisplayName(i, current));
    popup->InsertItemAt(i, first + static_cast<UINT>(i), text);
  }
}
