// The idle rule of the program: an idle count per idle period, and the documents' idle work from the third call on.
#pragma once

#include <functional>

#include "base/WinTypes.h"

namespace tellmar::ui {

/// Counts the idle calls of one idle period. Every event that is not itself
/// part of idle processing ends the period and starts the count at 0 again,
/// so the first idle call after any input or message has the count 0.
class CIdleCounter {
 public:
  /// The count for this idle call; the next call gets one more.
  LONG Next() { return count_ < kMaxCount ? count_++ : count_; }
  /// An event that is not idle processing: the next idle call counts 0.
  void Reset() { count_ = 0; }
  LONG Peek() const { return count_; }

 private:
  static constexpr LONG kMaxCount = 0x7FFFFFFF;
  LONG count_ = 0;
};

/// The first count at which the documents get their idle work.
inline constexpr LONG kDocumentIdleCount = 2;

/// One idle call of the application. `frameworkMore` is whether the
/// toolkit's own idle processing asked for more; `documents` runs every
/// open document's idle work and says whether any of them has work left.
/// The documents run only from the count kDocumentIdleCount on. TRUE (more
/// idle calls wanted) while the count is below that, while the toolkit wants
/// more, or while a document does.
BOOL RunIdle(LONG count, BOOL frameworkMore, const std::function<BOOL()>& documents);

}  // namespace tellmar::ui
