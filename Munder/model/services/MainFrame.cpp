// The main frame and the page window's child frame as the model and the views call them.
#include "model/services/MainFrame.h"

std::vector<std::string> FontSizeEntries(DWORD platformUI) {
  if (platformUI & 0x80) return {"Default", "1", "2", "3", "4", "5", "6", "7"};
  if ((platformUI & 0x200) && (platformUI & 0x400)) return {"Default", "Big", "Small"};
  return {};
}
