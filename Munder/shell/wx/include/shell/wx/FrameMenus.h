// The main frame's menus, standard toolbar and keys built from the command tables.
#pragma once

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cstddef>
#include <vector>

#include "shell/FrameCommands.h"

namespace shell {

/// The toolkit takes window and menu ids below 0x7FFF only: the commands
/// from 32768 and from 57344 on are shown to it moved into 6000-6999 and
/// 7000-9999; every other id is the same on both sides.
int WxIdOf(UINT command);
UINT CommandOf(int wxId);

/// A menu bar of the popups of `entries`.
wxMenuBar* BuildMenuBar(const std::vector<MenuEntry>& entries);
/// A popup of the entries of `popup`.
wxMenu* BuildMenu(const MenuEntry& popup);
/// Adds `buttons` from `first` on, with their pictures and tips (a gap as a separator).
void AddToolbarButtons(wxToolBar& toolbar, const std::vector<ToolbarButton>& buttons, std::size_t first = 0);
/// Fills `toolbar` with the standard toolbar's buttons, their pictures and tips.
void FillStandardToolbar(wxToolBar& toolbar);
/// The command of a pressed key by the accelerator table, or 0.
UINT AcceleratorOf(const wxKeyEvent& event);

}  // namespace shell
