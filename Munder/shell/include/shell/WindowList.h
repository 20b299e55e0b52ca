// The Window menu's list of page windows and the choice of the Windows list.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"

/// One item the Window menu lists after its three fixed items.
struct WindowMenuEntry {
  UINT id = 0;
  std::string text;
  bool checked = false;
};

/// The items for the page windows' titles in z-order (the active window
/// first): "&1 title" to "&5 title" with ids 32846 to 32850, the first
/// checked; a sixth window adds "&Windows..." (32797) instead and ends the
/// list. An '&' of a title is doubled so that it shows as itself.
std::vector<WindowMenuEntry> WindowMenuEntries(const std::vector<std::string>& titles);

/// The line the Windows list selects first: the first of `lines` that begins
/// with `text`, ignoring case; -1 when none does.
int FirstLineStartingWith(const std::vector<std::string>& lines, const std::string& text);

/// The Windows list's Activate: the first window (z-order) whose title
/// equals `chosen` exactly, or -1.
int FindWindowByTitle(const std::vector<std::string>& titles, const std::string& chosen);
