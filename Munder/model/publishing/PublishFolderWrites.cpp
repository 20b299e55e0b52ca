// The folder side of a publishing pass: files staged beside their destinations, committed together.
#include "PublishFolderWrites.h"

#include <cerrno>

#include "model/project/ProjectEntryTypes.h"
#include "model/support/FileHelpers.h"
#include "model/support/PathHelpers.h"

// Writes a pass's files through a batch: Copy and WriteText make the missing folders and Stage
// hands over the bytes, recording a provisional result 0. Commit then replaces that result for
// entries whose file could not be put in place. Entries are held as plain pointers between the two
// steps, so they must stay alive until Commit returns.
int RecordLocalFailure(IPublishItem& item, int error) {
  item.SetPublishMessage(GetErrorText(static_cast<DWORD>(error)));
  return RecordPublishResult(item, error);
}

namespace {

// A failure without a system error number becomes EIO, since 0 would be recorded as success.
int ErrorOf(const tellmar::Status& status) { return status.sysError() != 0 ? status.sysError() : EIO; }

}  // namespace

int CPublishFolderWrites::Copy(IPublishItem& item, const std::string& source) {
  const std::string& destination = item.GetPublishDestination();
  // A folder entry is finished once its folder exists; nothing is staged, so Commit does not
  // report on it.
  if ((item.GetType() & kTypeFile) == 0) {
    if (tellmar::Status made = batch_.MakeFolders(destination); !made.ok())
      return RecordLocalFailure(item, ErrorOf(made));
    item.SetPublishMessage({});
    return RecordPublishResult(item, 0);
  }
  if (tellmar::Status made = batch_.MakeFolders(GetPathHead(destination)); !made.ok()) {
    return RecordLocalFailure(item, ErrorOf(made));
  }
  if (const DWORD error = ReadFileBytes(source, buffer_); error != 0)
    return RecordLocalFailure(item, static_cast<int>(error));
  return Stage(item, buffer_);
}

int CPublishFolderWrites::WriteText(IPublishItem& item, const std::string& text) {
  if (tellmar::Status made = batch_.MakeFolders(GetPathHead(item.GetPublishDestination())); !made.ok()) {
    return RecordLocalFailure(item, ErrorOf(made));
  }
  return Stage(item, WithCrLfLineEnds(text));
}

int CPublishFolderWrites::Stage(IPublishItem& item, std::string_view bytes) {
  // Whole or not at all, and never over a file the user protected.
  if (tellmar::Status staged = batch_.Stage(item.GetPublishDestination(), bytes); !staged.ok()) {
    return RecordLocalFailure(item, ErrorOf(staged));
  }
  // Added only after staging succeeded, because Commit pairs staged_[i] with the batch's i-th
  // status. If B is refused between A and C, C must sit at index 1.
  staged_.push_back(&item);
  item.SetPublishMessage({});
  return RecordPublishResult(item, 0);
}

std::vector<IPublishItem*> CPublishFolderWrites::Commit() {
  const std::vector<tellmar::Status> statuses = batch_.Commit();
  std::vector<IPublishItem*> failed;
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    if (statuses[i].ok()) continue;
    RecordLocalFailure(*staged_[i], ErrorOf(statuses[i]));
    failed.push_back(staged_[i]);
  }
  // The next round's statuses count from 0 again, so old entries must not remain.
  staged_.clear();
  return failed;
}
