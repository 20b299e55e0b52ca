// What the design view shows: the page's design HTML or the reason it cannot, and whether the caret has been put in.
#pragma once

#include <string>

/// The design view's showing state, read by its window adapter, the
/// program's driver and tests; the view keeps it up to date.
class CDesignViewState {
 public:
  /// The view shows design HTML of the page (not the reason it cannot).
  bool IsShowingDesign() const { return showingDesign_; }
  /// Why the page is not shown (empty while it is).
  const std::string& GetUnshownReason() const { return unshownReason_; }
  /// The caret has been put into the page once since the view was made: a
  /// load puts it back where the markers are, not into the first paragraph.
  bool IsCaretPlaced() const { return caretPlaced_; }

  void SetShowingDesign() {
    showingDesign_ = true;
    unshownReason_.clear();
  }
  void SetUnshown(const std::string& reason) {
    showingDesign_ = false;
    unshownReason_ = reason;
  }
  void SetCaretPlaced(bool placed) { caretPlaced_ = placed; }

 private:
  bool showingDesign_ = false;
  std::string unshownReason_;
  bool caretPlaced_ = false;
};
