// The progress window of a long file operation: its title, the file at hand and Cancel.
#include "shell/wx/FileOperationProgressWnd.h"

namespace tellmar {

CFileOperationProgressWnd::~CFileOperationProgressWnd() { Hide(); }

void CFileOperationProgressWnd::Show(const std::string& title) {
  Hide();
  wxWindow* parent = parent_ ? parent_() : nullptr;
  // Two lines of text are kept free for the file's name and its folder.
  dialog_ = new wxGenericProgressDialog(wxString::FromUTF8(title), "\n", 100, parent,
                                        wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME);
}

bool CFileOperationProgressWnd::Update(const std::string& text) {
  if (!dialog_) return true;
  return dialog_->Pulse(wxString::FromUTF8(text));
}

void CFileOperationProgressWnd::Hide() {
  // Deleted at once, so the windows it disabled are usable again now.
  delete dialog_.get();
  dialog_ = nullptr;
}

}  // namespace tellmar
