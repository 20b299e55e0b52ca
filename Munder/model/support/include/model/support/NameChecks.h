// The checks of names and lengths that dialogs run while their data are saved.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/WinTypes.h"

class CProjectItem;

/// One exchange of a dialog's data: whether it is saving (and so checking)
/// and whether a check failed (the dialog then stays open with the focus on
/// the control that was checked).
struct CDataExchange {
  bool m_bSaveAndValidate = true;
  bool m_bFailed = false;
  void Fail() { m_bFailed = true; }
};

/// The longest name a file or folder can have, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

/// Why no file or folder can be called `name` (one name, not a path): it is
/// longer than 255 bytes, or holds a control character (a line break, a tab,
/// ...). The message says so as the name checks of the dialogs do; "" when
/// the name is fine on both counts.
std::string FileNameLimitProblem(std::string_view name);

/// FileNameLimitProblem for each folder name of a path with '/' between them.
std::string PathLimitProblem(std::string_view path);

/// Refuses a project or folder name holding ? * " | < > (and, when paths are
/// not allowed, also / \ :) with "A project or folder name cannot contain any
/// of the following characters:\n\n\t%s"; an empty name with "A project or
/// folder name cannot be empty."; when paths are not allowed, the names "."
/// and ".." (they name folders that exist already); and a name (or, with
/// paths, a folder name in it) that FileNameLimitProblem refuses, with its
/// message. OK-only message box, no icon. Acts only while saving.
void ValidateItemName(CDataExchange* pDX, const std::string& name, BOOL pathsAllowed);

/// Refuses a text of fewer than `minimum` characters with "Please enter at
/// least %1 character(s)." (exclamation icon, help context 21470). Acts only
/// while saving.
void DDX_MinLength(CDataExchange* pDX, const std::string& text, int minimum);

/// FALSE for every item: the Project Explorer's default answer when it asks
/// whether an item is special while labelling, copying or deleting.
BOOL ReturnFalse(CProjectItem* item);
