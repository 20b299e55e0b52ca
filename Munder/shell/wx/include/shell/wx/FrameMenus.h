// The main frame's menus, standard toolbar and keys built from the command tables.
#pragma once

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cstddef>
#include <vector>

#include "shell/FrameCommands.h"
#include "ui/wx/CommandIds.h"

namespace shell {

using tellmar::ui::CommandOf;
using tellmar::ui::WxIdOf;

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
