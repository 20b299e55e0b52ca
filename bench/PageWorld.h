// The benchmarks' page world: the staged install folder with a design publisher, a project folder with the decks, and a page entry.
#pragma once

#include <memory>
#include <string>

#include "model/catalogue/Catalogue.h"
#include "model/project/PageEntry.h"
#include "model/testing/ScopedShellServices.h"

namespace bench {

/// A page entry of the WAP 1.1 platform in the benchmark's project folder.
class BenchEntry : public IPageEntry {
 public:
  explicit BenchEntry(std::string path) : path_(std::move(path)) {}
  CProjectItem* GetItem() override { return nullptr; }
  DWORD GetType() override;
  std::string GetPlatformID() override { return "wap:1.1"; }
  BOOL IsInUnpublishedDeviceNode() override { return FALSE; }
  std::string GetFullPath() override { return path_; }
  std::string GetProjectRelativePath() override { return path_.substr(path_.rfind('/') + 1); }
  std::string GetParentPathWithSlash() override { return path_.substr(0, path_.rfind('/') + 1); }
  std::string GetAbsoluteLinkedPath() override { return {}; }
  void SetOpenDocument(CMunderDoc*) override {}
  HRESULT GenerateLinkedPageMarkup(std::string&) override { return E_NOTIMPL; }
  HRESULT ConvertImage() override { return E_NOTIMPL; }
  HRESULT CopyLinkedFile() override { return E_NOTIMPL; }

 private:
  std::string path_;
};

/// The staged install folder with the benchmark's design publisher added to
/// the machine hive's overlay, a private configuration and project folder
/// holding the decks (page-5k.wml, page-500k.wml, with the WML 1.1
/// DOCTYPE), the fake shell and the catalogue loaded as start-up loads it.
struct PageWorld {
  PageWorld();
  ~PageWorld();
  PageWorld(const PageWorld&) = delete;
  PageWorld& operator=(const PageWorld&) = delete;

  /// The deck of `size` (kSmall or kLarge).
  std::string DeckPath(std::size_t size) const;

  std::string folder;
  std::unique_ptr<FakeShell> shell;
  CCatalogue catalogue;
  bool ok = false;
};

/// The one world of a benchmark program, made on first use.
PageWorld& ThePageWorld();

}  // namespace bench
