// The Window menu's list of page windows and the choice of the Windows list.
#include "shell/WindowList.h"

#include <strings.h>

#include "shell/FrameCommands.h"
#include "ui/MenuText.h"

using namespace shell;

// Builds the numbered window entries of the Window menu, and finds a line by its beginning or a
// window by its exact title. Both searches give the index of the first match, or -1.
std::vector<WindowMenuEntry> WindowMenuEntries(const std::vector<std::string>& titles) {
  std::vector<WindowMenuEntry> entries;
  const size_t listed = ID_WINDOW_LAST - ID_WINDOW_FIRST + 1;
  for (size_t i = 0; i < titles.size(); ++i) {
    // If there are ids for nine windows, a tenth title adds this one entry and ends the list;
    // exactly nine titles add none.
    if (i == listed) {
      entries.push_back({ID_WINDOWS, "&Windows...", false});
      break;
    }
    entries.push_back({ID_WINDOW_FIRST + static_cast<UINT>(i),
                       "&" + std::to_string(i + 1) + " " + tellmar::ui::MenuText(titles[i]), i == 0});
  }
  return entries;
}

int FirstLineStartingWith(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i) {
    // Case is ignored, and an empty text matches the first line.
    if (lines[i].size() >= text.size() && strncasecmp(lines[i].c_str(), text.c_str(), text.size()) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int FindWindowByTitle(const std::vector<std::string>& titles, const std::string& chosen) {
  for (size_t i = 0; i < titles.size(); ++i) {
    if (titles[i] == chosen) return static_cast<int>(i);
  }
  return -1;
}
