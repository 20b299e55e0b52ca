// The dialogs' placements in the user profile, one entry per dialog under its caption.
#pragma once

#include <wx/toplevel.h>

#include <memory>

#include "ui/wx/DialogPlacement.h"

/// Puts `dialog` where the user last left it and saves its place when the
/// returned object goes (keep it as a member). Without an application
/// object nothing is read or written.
[[nodiscard]] std::unique_ptr<tellmar::ui::CDialogPlacement> RememberDialogPosition(wxTopLevelWindow& dialog);
