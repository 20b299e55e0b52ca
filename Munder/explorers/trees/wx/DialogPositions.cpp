// The dialogs' placements in the user profile, one entry per dialog under its caption.
#include "explorers/wx/DialogPositions.h"

#include "model/services/ShellServices.h"
#include "ui/DialogPlacement.h"

// Gives the placement object two callbacks that read and write one profile entry. The caption is
// read once, here, so the title must be set before the call; later title changes keep the same
// key.
std::unique_ptr<tellmar::ui::CDialogPlacement> RememberDialogPosition(wxTopLevelWindow& dialog) {
  const std::string caption = dialog.GetTitle().utf8_string();
  auto load = [caption] {
    IApplication* app = GetTellmarApp();
    return app ? app->GetUserProfile().GetProfileString(tellmar::ui::kDialogPositionsSection, caption, "")
               : std::string();
  };
  auto save = [caption](const std::string& text) {
    // Without an application object the placement is silently not stored.
    if (IApplication* app = GetTellmarApp())
      (void)app->GetUserProfile().WriteProfileString(tellmar::ui::kDialogPositionsSection, caption, text);
  };
  return std::make_unique<tellmar::ui::CDialogPlacement>(dialog, load, save);
}
