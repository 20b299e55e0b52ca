// When and what a file operation's progress window shows, without a window.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "model/services/ShellFileOperation.h"

namespace tellmar {

class GioFileOperations;

/// The window that shows a long file operation.
class IFileOperationProgressView {
 public:
  virtual ~IFileOperationProgressView() = default;
  virtual void Show(const std::string& title) = 0;
  /// Shows `text` under the title; false once the user asked to stop.
  virtual bool Update(const std::string& text) = 0;
  virtual void Hide() = 0;
};

/// Follows one operation at a time. The window appears only when the
/// operation is not silent and is still running after kShowDelay, so quick
/// operations never flash a window; it goes when the operation ends.
class FileOperationProgress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kShowDelay{500};

  explicit FileOperationProgress(IFileOperationProgressView& view, Clock clock = std::chrono::steady_clock::now)
      : view_(view), clock_(std::move(clock)) {}

  void Begin(const FileOperationRequest& request);
  /// The operation reached `path`; false when the user asked to stop.
  [[nodiscard]] bool Step(const std::string& path);
  void End();

  [[nodiscard]] bool Shown() const { return shown_; }
  [[nodiscard]] const std::string& Title() const { return title_; }
  /// The text for `path`: its name and folder, or nothing with simple progress.
  [[nodiscard]] std::string TextFor(const std::string& path) const;

 private:
  IFileOperationProgressView& view_;
  Clock clock_;
  std::chrono::steady_clock::time_point started_;
  std::string title_;
  bool silent_ = true;
  bool simple_ = false;
  bool shown_ = false;
};

/// The title of an operation without its own: "Copying...", "Moving...",
/// "Deleting..." or "Renaming...".
[[nodiscard]] std::string DefaultProgressTitle(FileOperationKind kind);

/// Runs each operation through `operations` with `progress` following it.
class ProgressFileOperations : public IShellFileOperations {
 public:
  ProgressFileOperations(GioFileOperations& operations, FileOperationProgress& progress)
      : operations_(operations), progress_(progress) {}

  FileOperationOutcome Execute(const FileOperationRequest& request) override;

 private:
  GioFileOperations& operations_;
  FileOperationProgress& progress_;
};

}  // namespace tellmar
