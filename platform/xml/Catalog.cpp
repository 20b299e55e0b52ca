/*
 * Maps the public and system identifiers of DTDs and entities to local files through one
 * process-wide list of XML catalogs. The entity loader asks here before it falls back on a URL's
 * own path, and asks whether a file it found lies in a catalog's folder. Adding and looking up
 * work on the shared list under one lock, once the install folder's catalog has been tried, so no
 * set-up call is needed.
 */
#include "xml/Catalog.h"

#include <libxml/catalog.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "EntityLoader.h"
#include "ErrorCollector.h"
#include "SubsetCache.h"
#include "base/AppPaths.h"

namespace tellmar::xml {
namespace {

// Our own catalog objects, not libxml2's global catalog: the system's
// /etc/xml/catalog must not decide what a page resolves to.
struct Catalogs {
  std::recursive_mutex mutex;
  bool defaultLoaded = false;
  std::vector<xmlCatalogPtr> list;
  // Not parallel to `list`: a folder that cannot be resolved is left out, so an index into one
  // says nothing about the other.
  std::vector<std::string> folders;  // where each catalog lies, resolved
};

Catalogs& TheCatalogs() {
  static Catalogs* catalogs = new Catalogs;  // lives for the process; used from loader callbacks
  return *catalogs;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FolderOf(const std::string& path) {
  std::error_code ec;
  const auto folder = std::filesystem::canonical(std::filesystem::path(path).parent_path(), ec);
  return ec ? std::string() : folder.string();
}

void LoadDefaultCatalog(Catalogs& c) {
  if (c.defaultLoaded) return;
  // Set before the attempt, so a missing or unreadable catalog is not tried again at each look-up.
  c.defaultLoaded = true;
  const std::string path = InstallFolder() + "/dtd/catalog.xml";
  if (!FileExists(path)) return;
  if (xmlCatalogPtr catalog = xmlLoadACatalog(path.c_str())) {
    c.list.insert(c.list.begin(), catalog);
    if (std::string folder = FolderOf(path); !folder.empty()) c.folders.push_back(folder);
  }
}

}  // namespace

Status AddCatalog(const std::string& path) {
  detail::EnsureInitialized();
  if (!FileExists(path)) return Status::Error(ErrorKind::NotFound, "No catalog at " + path);
  Catalogs& c = TheCatalogs();
  std::lock_guard lock(c.mutex);
  LoadDefaultCatalog(c);
  detail::ErrorCollector errors;
  xmlCatalogPtr catalog = xmlLoadACatalog(path.c_str());
  if (catalog == nullptr) return Status::Error(ErrorKind::Parse, "Cannot read the catalog " + path);
  c.list.push_back(catalog);
  if (std::string folder = FolderOf(path); !folder.empty()) c.folders.push_back(folder);
  // A DTD may now resolve elsewhere.
  detail::ForgetSubsets();
  return Status::Ok();
}

namespace detail {

std::optional<std::string> ResolveThroughCatalogs(const char* publicId, const char* systemId) {
  if (publicId == nullptr && systemId == nullptr) return std::nullopt;
  Catalogs& c = TheCatalogs();
  std::lock_guard lock(c.mutex);
  LoadDefaultCatalog(c);
  for (xmlCatalogPtr catalog : c.list) {
    xmlChar* found = xmlACatalogResolve(catalog, BAD_CAST publicId, BAD_CAST systemId);
    if (found == nullptr && systemId != nullptr) found = xmlACatalogResolveURI(catalog, BAD_CAST systemId);
    if (found == nullptr) continue;
    std::string path = LocalPathOf(reinterpret_cast<const char*>(found));
    xmlFree(found);
    if (!path.empty()) return path;
  }
  return std::nullopt;
}

// Paths are compared as text, so `path` must have its links resolved already, as the entity
// loader's has. The folder "/i/dtd" takes in "/i/dtd/x.dtd" but not "/i/dtd2/x.dtd".
bool InCatalogFolder(const std::string& path) {
  Catalogs& c = TheCatalogs();
  std::lock_guard lock(c.mutex);
  LoadDefaultCatalog(c);
  return IsInsideAny(path, c.folders);
}

}  // namespace detail
}  // namespace tellmar::xml
