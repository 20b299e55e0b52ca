// The prompter of the program: message boxes, beeps, the Shift key and the file and folder choosers of the desktop.
#pragma once

#include <string>

#include "ui/Prompter.h"

namespace tellmar::ui {

/// IPrompter over wxWidgets. Message boxes show the Windows button sets
/// (OK, OK/Cancel, Yes/No, Yes/No/Cancel, Retry/Cancel, Abort/Retry/Ignore),
/// icons and default buttons of their MB_* flags, with the product title as
/// caption when none is given, over the active top-level window. Used on the
/// user-interface thread only.
class CWxPrompter : public IPrompter {
 public:
  int MessageBox(const std::string& text, const std::string& caption, UINT flags, UINT helpContext) override;
  void MessageBeep(UINT type) override;
  bool IsShiftDown() override;
  std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(const FolderDialogRequest& request) override;
};

/// The wxMessageDialog style for MB_* flags: buttons, icon (wxICON_NONE
/// without one) and default button.
long MessageDialogStyle(UINT flags);
/// The IDOK... answer for the wx button id a dialog of `flags` ended with.
int MessageAnswer(UINT flags, int wxId);
/// A "Description|*.x;*.y|...||" filter as a wxFileDialog wildcard: cut at
/// the closing bars, and an unpaired last description dropped.
std::string FileDialogWildcard(const std::string& filter);
/// `name` with `defaultExtension` (with its dot) added when its file name has
/// no extension; unchanged without a default extension.
std::string WithDefaultExtension(const std::string& name, const std::string& defaultExtension);

}  // namespace tellmar::ui
