// A page view for tests: flags the test raises, commits and requests it counts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/page/MunderView.h"

class FakeMunderView : public IMunderView {
 public:
  void CommitContent() override {
    contentChanged = false;
    ++contentCommits;
    if (onCommit) onCommit(0);
  }
  void CommitSelection() override {
    selectionChanged = false;
    ++selectionCommits;
    if (onCommit) onCommit(1);
  }
  void ShowMarkupError() override { ++errorsShown; }
  BOOL SetReadOnly(BOOL value) override {
    const BOOL previous = readOnly;
    readOnly = value;
    return previous;
  }
  void ShowMarkup(const std::string& text) override {
    shownMarkup.push_back(text);
    if (onShowMarkup) onShowMarkup(text);
  }
  bool IsContentChanged() const override { return contentChanged; }
  bool IsSelectionChanged() const override { return selectionChanged; }

  bool contentChanged = false;
  bool selectionChanged = false;
  BOOL readOnly = FALSE;
  int contentCommits = 0;
  int selectionCommits = 0;
  int errorsShown = 0;
  std::vector<std::string> shownMarkup;
  /// Runs when the document hands the view a text (a source view gives it back).
  std::function<void(const std::string&)> onShowMarkup;
  /// Runs at each commit with its kind (0 content, 1 selection).
  std::function<void(int)> onCommit;
};
