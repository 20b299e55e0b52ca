// The benchmarks' page world: the staged install folder, a project folder with the decks, and a page entry.
#pragma once

#include <memory>
#include <string>

#include "model/catalogue/Catalogue.h"
#include "model/testing/StubPageEntry.h"
#include "model/testing/ScopedShellServices.h"

namespace bench {

/// A page entry of the WAP 1.1 platform in the benchmark's project folder.
class BenchEntry : public StubPageEntry {
 public:
  explicit BenchEntry(std::string path) : StubPageEntry(std::move(path), "wap:1.1") {}
};

/// The staged install folder with its catalogue, a private configuration and
/// project folder for the decks (page-5k.wml ... page-5m.wml, with the WML
/// 1.1 DOCTYPE, written when first asked for), the fake shell and the
/// catalogue loaded as start-up loads it.
struct PageWorld {
  PageWorld();
  ~PageWorld();
  PageWorld(const PageWorld&) = delete;
  PageWorld& operator=(const PageWorld&) = delete;

  /// The deck of `size` (one of kDeckSizes), written on first use.
  std::string DeckPath(std::size_t size) const;

  std::string folder;
  std::unique_ptr<FakeShell> shell;
  CCatalogue catalogue;
  bool ok = false;
};

/// The one world of a benchmark program, made on first use.
PageWorld& ThePageWorld();

}  // namespace bench
