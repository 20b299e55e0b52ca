// A recent-path list (projects or files): most recent first, kept in a user-profile section, shown as menu items.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"

class CAppProfile;
class CCmdUI;

/// The program's own list of recently used paths. Entry 0 is the most
/// recent; empty entries are free places and end the shown list. The list
/// is read from and written to a section of the user profile, one value per
/// entry ("Project1".."Project8").
class CRecentPathList {
 public:
  /// `entryFormat` holds one "%d", numbered from 1. `maxDisplay` is the
  /// longest display text in characters, -1 for none.
  CRecentPathList(CAppProfile& profile, UINT firstNumber, std::string section, std::string entryFormat, int size,
                  int maxDisplay = 30);

  /// Puts the path, made absolute and normal, at the top: an equal path
  /// among the first size - 1 entries moves up, otherwise the last entry
  /// drops out. Paths compare exactly (file names differ by case here).
  void Add(const std::string& path);
  /// Empties that place and moves the following entries up one place;
  /// nothing for an index out of range.
  void Remove(int index);
  /// Rebuilds the list's items in the popup of `update` (ids from the
  /// update's id, texts "&1 " ... with '&' doubled), or shows the popup's
  /// first text greyed while the list is empty.
  void UpdateMenu(CCmdUI& update);
  /// Every entry from the profile; missing ones are empty.
  void ReadList();
  /// Replaces the profile section with the non-empty entries; writes
  /// nothing when the section holds exactly those already.
  void WriteList();

  int GetSize() const { return static_cast<int>(names_.size()); }
  /// The entry at `index`, empty for a free place or an index out of range.
  const std::string& operator[](int index) const;
  /// Copies entry `index` into `path`; FALSE, leaving `path` alone, for an
  /// empty place or an index out of range.
  BOOL GetEntry(std::string& path, int index) const;
  /// What the menu shows of entry `index` with `currentFolder` as the
  /// process's current folder; empty for an empty place.
  std::string GetDisplayName(int index, const std::string& currentFolder) const;

 private:
  bool IsListStored() const;

  CAppProfile& profile_;
  std::vector<std::string> names_;
  std::string section_;
  std::string entryFormat_;
  UINT firstNumber_;
  int maxDisplay_;
  std::string placeholder_;
};

/// `path` shortened to `maxDisplay` characters for a menu: unchanged when it
/// fits; the file name alone when the file lies in `currentFolder` or when
/// even the name does not fit; otherwise the first folder, "/..." and as
/// many of the last folders as fit ("/home/.../site/Sample.zpj").
std::string AbbreviatePath(const std::string& path, const std::string& currentFolder, int maxDisplay);
