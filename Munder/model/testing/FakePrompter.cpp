// A scripted prompter for tests: answers from a queue and records every question.
#include "model/testing/FakePrompter.h"

// Records each question first, then takes the front of the matching queue, falling back to a safe
// or cancelled answer when it is empty.
int FakePrompter::MessageBox(const std::string& text, const std::string& caption, UINT flags, UINT helpContext) {
  messages.push_back({text, caption, flags, helpContext});
  if (whileShown) {
    // A copy, because a nested question grows messages and may move its elements.
    const Message shown = messages.back();  // the hook may ask again
    whileShown(shown);
  }
  // Read after the hook, so a nested question takes the earlier answer: with IDYES, IDNO queued,
  // it gets IDYES and the outer box IDNO.
  if (answers.empty()) return SafeAnswer(flags);
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::vector<std::string>> FakePrompter::ChooseFiles(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileChoices.empty()) return std::nullopt;
  auto choice = fileChoices.front();
  fileChoices.pop_front();
  return choice;
}

std::optional<std::string> FakePrompter::ChooseFolder(const FolderDialogRequest& request) {
  folderRequests.push_back(request);
  if (folderChoices.empty()) return std::nullopt;
  auto choice = folderChoices.front();
  folderChoices.pop_front();
  return choice;
}
