// A scripted prompter for tests: answers from a queue and records every question.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/services/Prompter.h"

class FakePrompter : public IPrompter {
 public:
  struct Message {
    std::string text;
    std::string caption;
    UINT flags = 0;
    UINT helpContext = 0;
  };

  /// Takes the next scripted answer; with none left, the safe button.
  int MessageBox(const std::string& text, const std::string& caption, UINT flags, UINT helpContext) override;
  void MessageBeep(UINT type) override { beeps.push_back(type); }
  bool IsShiftDown() override { return shiftDown; }
  /// Takes the next scripted choice; with none left, a cancelled chooser.
  std::optional<std::vector<std::string>> ChooseFiles(const FileDialogRequest& request) override;
  /// Takes the next scripted folder; with none left, a cancelled chooser.
  std::optional<std::string> ChooseFolder(const FolderDialogRequest& request) override;

  /// Runs inside each MessageBox, while a real box would be showing (its
  /// focus change, events of the window behind); none by default.
  std::function<void(const Message&)> whileShown;

  std::deque<int> answers;
  std::deque<std::optional<std::vector<std::string>>> fileChoices;
  std::deque<std::optional<std::string>> folderChoices;
  bool shiftDown = false;

  std::vector<Message> messages;
  std::vector<UINT> beeps;
  std::vector<FileDialogRequest> fileRequests;
  std::vector<FolderDialogRequest> folderRequests;
};
