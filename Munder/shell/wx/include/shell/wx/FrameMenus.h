// The main frame's menus, standard toolbar and keys built from the command tables.
#pragma once

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <vector>

#include "shell/FrameCommands.h"

namespace shell {

/// A menu bar of the popups of `entries`.
wxMenuBar* BuildMenuBar(const std::vector<MenuEntry>& entries);
/// A popup of the entries of `popup`.
wxMenu* BuildMenu(const MenuEntry& popup);
/// Fills `toolbar` with the standard toolbar's buttons, their pictures and tips.
void FillStandardToolbar(wxToolBar& toolbar);
/// The command of a pressed key by the accelerator table, or 0.
UINT AcceleratorOf(const wxKeyEvent& event);

}  // namespace shell
