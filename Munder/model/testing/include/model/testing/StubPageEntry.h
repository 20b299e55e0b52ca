// A page entry of a project for tests and benchmarks: a file, its platform and its node, nothing linked.
#pragma once

#include "model/project/PageFileEntry.h"

/// A page file of a device node (or of the all-devices node, whose pages are
/// in the common form), as a page opened on its own is.
class StubPageEntry : public CPageFileEntry {
 public:
  using CPageFileEntry::CPageFileEntry;
};
