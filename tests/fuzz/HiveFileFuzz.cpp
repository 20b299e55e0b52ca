// Fuzz target: the registry's hive files, read, written and read again.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "HiveXml.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
namespace registry = tellmar::registry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto tree = registry::ParseHive(AsText(data, size));
  if (!tree.ok()) return 0;
  const std::string written = registry::SerializeHive(*tree);
  auto again = registry::ParseHive(written);
  Check(again.ok(), "a written hive reads back");
  Check(again.ok() && *again == *tree, "a written hive reads back as the same keys and values");
  // An overlay that records the tree over nothing gives the tree back.
  const registry::KeyNode seed;
  Check(registry::Merge(seed, registry::Diff(seed, registry::Merge(seed, *tree))) == registry::Merge(seed, *tree),
        "the overlay of a tree over an empty seed restores it");
  return 0;
}
