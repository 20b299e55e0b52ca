/*
 * Lists font size choices by platformUI: 0x80 wins; otherwise 0x200 and 0x400 must both be set.
 */
#include "model/MainFrame.h"

std::vector<std::string> FontSizeEntries(DWORD platformUI) {
  if (platformUI & 0x80) return {"Default", "1", "2", "3", "4", "5", "6", "7"};
  if ((platformUI & 0x200) && (platformUI & 0x400)) return {"Default", "Big", "Small"};
  return {};
}
