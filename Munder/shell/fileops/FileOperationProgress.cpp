// When and what a file operation's progress window shows, without a window.
#include "shell/FileOperationProgress.h"

#include "shell/GioFileOperations.h"

namespace tellmar {

// Wraps the file operations so that a long one shows a window naming the path it has reached.
// Execute starts the clock with Begin, lends Step to the operations as their callback, then takes
// it back and calls End. What Step returns travels back through that callback, so a false from the
// view asks the running operation to stop.
std::string DefaultProgressTitle(FileOperationKind kind) {
  switch (kind) {
    case FileOperationKind::Move: return "Moving...";
    case FileOperationKind::Copy: return "Copying...";
    case FileOperationKind::Delete: return "Deleting...";
    case FileOperationKind::Rename: return "Renaming...";
    case FileOperationKind::None: break;
  }
  return std::string();
}

void FileOperationProgress::Begin(const FileOperationRequest& request) {
  // Must come before the flags are set, because End leaves silent_ true.
  End();
  started_ = clock_();
  title_ = request.progressTitle.empty() ? DefaultProgressTitle(request.kind) : request.progressTitle;
  silent_ = request.flags.silent;
  simple_ = request.flags.simpleProgress;
}

bool FileOperationProgress::Step(const std::string& path) {
  if (silent_) return true;
  if (!shown_) {
    if (clock_() - started_ < kShowDelay) return true;
    view_.Show(title_);
    shown_ = true;
  }
  return view_.Update(TextFor(path));
}

void FileOperationProgress::End() {
  if (shown_) view_.Hide();
  shown_ = false;
  silent_ = true;
}

std::string FileOperationProgress::TextFor(const std::string& path) const {
  if (simple_) return std::string();
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  // "/x/y.txt" gives "y.txt" and "in /x"; "/y.txt" gives "in /", not an empty folder.
  const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
  return path.substr(slash + 1) + "\nin " + folder;
}

FileOperationOutcome ProgressFileOperations::Execute(const FileOperationRequest& request) {
  progress_.Begin(request);
  operations_.SetProgress([this](const std::string& path) { return progress_.Step(path); });
  const FileOperationOutcome outcome = operations_.Execute(request);
  // The callback holds this object, so it is taken back before returning.
  operations_.SetProgress({});
  progress_.End();
  return outcome;
}

}  // namespace tellmar
