// The folder side of a publishing pass: files written whole, made durable together.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/ReplaceBatch.h"
#include "model/publishing/PublishItem.h"

/// Records a failure with the system's error number `error` on the entry:
/// the system's text as its message, the number as its result (returned).
int RecordLocalFailure(IPublishItem& item, int error);

/// Writes the files of a pass into their destination folders, each whole or
/// not at all (base/ReplaceBatch.h), paying for the disk once per commit
/// instead of once per file. Each write records its outcome on its entry at
/// once; an entry staged with result 0 is on disk only after Commit, which
/// records the failure of any entry it could not replace. Entries not yet
/// committed when the writes go are not published (their temporaries are
/// removed). Used by one worker at a time.
class CPublishFolderWrites {
 public:
  /// Staged bytes past which a pass commits before going on: a bound on what
  /// waits in memory for the disk.
  static constexpr std::size_t kCommitBytes = 64u * 1024 * 1024;

  /// A file entry: the file at `source` to the entry's destination, its
  /// missing folders made. A folder entry: its destination folder made.
  int Copy(IPublishItem& item, const std::string& source);
  /// Text with CR LF line ends to the entry's destination.
  int WriteText(IPublishItem& item, const std::string& text);

  /// True when so much waits that the pass should commit now.
  bool Due() const { return batch_.StagedBytes() >= kCommitBytes; }
  /// Puts every staged file in place. Returns the entries that failed here
  /// (their result and message already say why).
  std::vector<IPublishItem*> Commit();

 private:
  int Stage(IPublishItem& item, std::string_view bytes);

  tellmar::ReplaceBatch batch_;
  std::vector<IPublishItem*> staged_;  // in the batch's order
  std::string buffer_;                 // the bytes of the file being copied, its room reused
};
