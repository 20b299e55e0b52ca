// The progress window of a long file operation: its title, the file at hand and Cancel.
#pragma once

#include <wx/progdlg.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>

#include "shell/FileOperationProgress.h"

namespace tellmar {

/// Shows a moving bar under the title with the file being worked on; Cancel
/// stops the operation at the next file. The operation runs on the GUI
/// thread, so each update lets the window paint and take the click.
class CFileOperationProgressWnd : public IFileOperationProgressView {
 public:
  /// `parent` gives the window its owner when asked (it may answer null).
  explicit CFileOperationProgressWnd(std::function<wxWindow*()> parent = {}) : parent_(std::move(parent)) {}
  ~CFileOperationProgressWnd() override;

  void Show(const std::string& title) override;
  bool Update(const std::string& text) override;
  void Hide() override;

  /// The window while it is shown, else null.
  wxGenericProgressDialog* Window() const { return dialog_.get(); }

 private:
  std::function<wxWindow*()> parent_;
  wxWeakRef<wxGenericProgressDialog> dialog_;
};

}  // namespace tellmar
