// The Windows list: the page windows by title, and the one the user activates.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>
#include <vector>

class wxListBox;

/// Dialog 281 "Windows": a sorted list of the page windows' titles under
/// "Select window to activate:", "Activate" (the default button, also
/// Enter and Escape) and "Cancel" (and the close box). The line that begins
/// with the active window's title is selected first.
class CWindowsDlg : public wxDialog {
 public:
  static constexpr int kListId = 1180;
  static constexpr int kActivateId = 2;
  static constexpr int kCancelId = 3;

  /// `titles` of the page windows; `first` is the active window's.
  CWindowsDlg(wxWindow* parent, const std::vector<std::string>& titles, const std::string& first);

  /// After Activate (ShowModal gave wxID_OK): the selected line's title, or
  /// nothing when no line was selected.
  const std::optional<std::string>& Chosen() const { return chosen_; }

 private:
  void OnActivate();

  wxListBox* list_ = nullptr;
  std::optional<std::string> chosen_;
};
