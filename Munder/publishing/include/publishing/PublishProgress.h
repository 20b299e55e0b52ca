// What a publishing progress dialog shows, kept up to date by the worker's messages.
#pragma once

#include <string>

#include "model/publishing/PublishDialogs.h"
#include "model/publishing/PublishMessages.h"

/// The texts and counters of the "Working..." or "Publishing..." dialog.
/// Apply runs on the user-interface thread, one posted message at a time.
class CPublishProgress {
 public:
  static constexpr const char* kPublishingText = "Publishing file(s)... please wait.";

  /// `total`: the number of entries the publishing pass sends.
  CPublishProgress(PublishPass pass, int total);

  /// Takes one message; true when it ends the pass (the dialog ends with OK).
  bool Apply(const CPublishMessage& message);

  PublishPass Pass() const { return pass_; }
  /// The publishing dialog's main text; the verifying dialog's progress line.
  const std::string& Text() const { return text_; }
  /// The entry being sent (publishing) or checked (verification); empty before the first.
  const std::string& CurrentFile() const { return currentFile_; }
  int Total() const { return total_; }
  int Succeeded() const { return succeeded_; }
  int Failed() const { return failed_; }
  /// Entries finished so far, for the progress bar (never above the total).
  int Done() const;
  bool Finished() const { return finished_; }

 private:
  PublishPass pass_;
  int total_;
  int succeeded_ = 0;
  int failed_ = 0;
  bool finished_ = false;
  std::string text_;
  std::string currentFile_;
};
