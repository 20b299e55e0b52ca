// A test stand-in for the application object and its user profile.
#include "model/testing/FakeApplication.h"

#include <algorithm>

#include "base/AppPaths.h"
#include "model/support/DocumentTypes.h"
#include "model/support/PathHelpers.h"

namespace {

// Answers the application's and the profile's questions from plain members a test can set and read
// back. Key lower-cases ASCII letters in both names, and every profile lookup, write and delete
// goes through it, so a value written under ("Settings", "ViewSource") is stored and found as
// ("settings", "viewsource"). A test that fills the map directly must use lower-cased keys itself.
// SetViewSource writes to the same map.
std::pair<std::string, std::string> Key(std::string section, std::string entry) {
  auto lower = [](std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  };
  lower(section);
  lower(entry);
  return {section, entry};
}

}  // namespace

std::string FakeUserProfile::GetProfileString(const std::string& section, const std::string& entry,
                                              const std::string& defaultValue) {
  auto it = values.find(Key(section, entry));
  return it == values.end() ? defaultValue : it->second;
}

int FakeUserProfile::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
  auto it = values.find(Key(section, entry));
  // The default serves a missing entry only. One that is present but not a number, or too large
  // for int, gives 0, and "12abc" gives 12.
  if (it == values.end()) return defaultValue;
  try {
    return std::stoi(it->second);
  } catch (...) {
    return 0;
  }
}

bool FakeUserProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                         const std::string& value) {
  values[Key(section, entry)] = value;
  return true;
}

bool FakeUserProfile::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  return WriteProfileString(section, entry, std::to_string(value));
}

bool FakeUserProfile::DeleteProfileValue(const std::string& section, const std::string& entry) {
  // Erasing an entry that isn't there changes nothing and still reports success.
  values.erase(Key(section, entry));
  return true;
}

FakeApplication::FakeApplication()
    : installPath(tellmar::InstallFolder()),
      versionInfo({"Zorvek", "Tellmar WAP authoring environment", "1, 0, 0, 1", "Tellmar", "Copyright (C) 2026 Zorvek",
                   "tellmar", "Tellmar", "1.0.0.1", "", "", "", ""}),
      colorItems(DefaultCodeColorItems()) {}

std::string FakeApplication::GetProjectPath(bool folder) {
  if (projectPath.empty() || !folder) return projectPath;
  return GetPathHead(projectPath, '/');
}

HKEY FakeApplication::GetMachineSectionKey(const std::string& section) {
  machineSectionsAsked.push_back(section);
  // The caller gets a null key whatever the section; the test checks which ones were asked for.
  return nullptr;
}

void FakeApplication::SetViewSource(bool show) {
  // Compared before the member changes, so only a real switch reaches the profile: from the
  // initial false, SetViewSource(false) writes nothing and SetViewSource(true) writes "on".
  if (show != viewSource) profile.WriteProfileString("Settings", "ViewSource", show ? "on" : "off");
  viewSource = show;
}

BOOL FakeApplication::IsDocumentExtension(const std::string& path) {
  // The leading :: is needed, since the member of the same name would otherwise hide the free
  // function.
  return ::IsDocumentExtension(docTypes, path) ? TRUE : FALSE;
}
