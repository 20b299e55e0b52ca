// The one modal seam of the program: message boxes, beeps, key state and file choosers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/WinTypes.h"

// Message box buttons and icons, and the answers (the values stored settings
// and callers compare against).
inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_YESNOCANCEL = 0x03;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_TYPEMASK = 0x0F;
inline constexpr UINT MB_ICONMASK = 0xF0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

/// What an open or save file chooser shows and allows.
struct FileDialogRequest {
  bool open = true;              ///< open (true) or save (false)
  std::string defaultExtension;  ///< with its dot, added to a typed name without one
  std::string fileName;          ///< proposed name
  std::string filter;            ///< "Description|*.x;*.y|...||"
  std::string title;             ///< empty: the chooser's own title
  std::string initialFolder;     ///< empty: the chooser's choice
  bool allowMultiple = false;
  bool fileMustExist = false;
  bool pathMustExist = false;
  bool promptOverwrite = false;
  bool hideReadOnly = false;
};

/// Everything that would stop in a modal loop or read the keyboard goes
/// through this interface: the shell installs the real one (wx), tests a
/// scripted fake, and headless code without either gets a silent one that
/// answers with the safe button (Cancel, else No, else OK).
class IPrompter {
 public:
  virtual ~IPrompter() = default;

  /// Shows `text` with the buttons and icon of `flags` (MB_*); an empty
  /// caption is the program's name. `helpContext` names the help topic, 0 for
  /// none. Returns the button chosen (IDOK, IDCANCEL, IDYES, IDNO).
  virtual int MessageBox(const std::string& text, const std::string& caption, UINT flags,
                         UINT helpContext) = 0;
  /// The system sound for `type`: 0 the default beep, MB_ICONASTERISK etc.
  virtual void MessageBeep(UINT type) = 0;
  /// True while the Shift key is held.
  virtual bool IsShiftDown() = 0;
  /// Runs a file chooser; the chosen full paths, or nothing when cancelled.
  virtual std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest& request) = 0;
};

/// The answer a prompter gives without asking: Cancel when offered, else No,
/// else OK.
int SafeAnswer(UINT flags);
