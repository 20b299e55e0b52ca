// The name the program shows in the titles of its windows and message boxes.
#pragma once

namespace tellmar {

/// The maker's name before the program's: the main window's title (before
/// an open project's name is put in front), the title of the dialogs named
/// after the program and of every message box that has no caption of its own.
inline constexpr char kProductTitle[] = "Zorvek Tellmar";

}  // namespace tellmar
