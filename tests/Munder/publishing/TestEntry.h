// A publishing entry for the dialogs' tests, made in one line: a name, a kind, its device node and a path.
#pragma once

#include <string>

#include "PublishingTestSupport.h"
#include "model/project/ProjectEntryTypes.h"

namespace publishdialogs_test {

struct TestEntry : publishing_test::FixtureItem {
  /// A device node is its own owner.
  TestEntry(std::string entryName, DWORD entryType, TestEntry* node, std::string path = {}) {
    name = std::move(entryName);
    type = entryType;
    owner = (entryType & kTypeDeviceNode) ? this : node;
    fullPath = std::move(path);
  }
};

}  // namespace publishdialogs_test
