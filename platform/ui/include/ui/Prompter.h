// The one modal seam of the program: message boxes, beeps, key state and file and folder choosers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/WinTypes.h"

// Message box buttons and icons, and the answers (the values stored settings
// and callers compare against).
inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x02;
inline constexpr UINT MB_YESNOCANCEL = 0x03;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_RETRYCANCEL = 0x05;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONHAND = MB_ICONSTOP;
inline constexpr UINT MB_ICONERROR = MB_ICONSTOP;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_TYPEMASK = 0x0F;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFMASK = 0xF00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

/// What an open or save file chooser shows and allows.
struct FileDialogRequest {
  bool open = true;              ///< open (true) or save (false)
  std::string defaultExtension;  ///< with its dot, added to a typed name without one
  std::string fileName;          ///< proposed name
  std::string filter;            ///< "Description|*.x;*.y|...||"
  int filterIndex = 0;           ///< the filter the chooser opens with, from 0
  std::string title;             ///< empty: the chooser's own title
  std::string initialFolder;     ///< empty: the chooser's choice
  bool allowMultiple = false;
  bool fileMustExist = false;
  bool pathMustExist = false;
  bool promptOverwrite = false;
  bool hideReadOnly = false;
};

/// What a folder chooser shows.
struct FolderDialogRequest {
  std::string title;          ///< the prompt above the folders; empty: "Choose a folder:"
  std::string initialFolder;  ///< selected when the chooser opens; empty: the chooser's choice
};

/// Everything that would stop in a modal loop or read the keyboard goes
/// through this interface: the shell installs the real one (wx), tests a
/// scripted fake, and headless code without either gets a silent one that
/// answers with the safe button.
class IPrompter {
 public:
  virtual ~IPrompter() = default;

  /// Shows `text` with the buttons, icon and default button of `flags`
  /// (MB_*); an empty caption is the product title. `helpContext` names the
  /// help topic, 0 for none. Returns the button chosen (IDOK, IDCANCEL, IDYES, ...).
  virtual int MessageBox(const std::string& text, const std::string& caption, UINT flags, UINT helpContext) = 0;
  /// The system sound for `type`: 0 the default beep, MB_ICONASTERISK etc.
  virtual void MessageBeep(UINT type) = 0;
  /// True while the Shift key is held.
  virtual bool IsShiftDown() = 0;
  /// Runs a file chooser; the chosen full paths, or nothing when cancelled.
  virtual std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest& request) = 0;
  /// Runs a folder chooser; the chosen folder's full path, or nothing when
  /// cancelled or when what was chosen is no folder of the file system.
  virtual std::optional<std::string> ChooseFolder(const FolderDialogRequest& request) = 0;
};

/// The answer a prompter gives without asking: Cancel when offered, else No,
/// else the first button (OK, Abort, Retry).
int SafeAnswer(UINT flags);
