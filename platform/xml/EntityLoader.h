// The process-wide entity loader: what a parse may read, and from where.
#pragma once

#include <libxml/parser.h>

#include <cstddef>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tellmar::xml::detail {

class ErrorCollector;
struct CachedSubset;

/// A file a DTD was read from, as it was then.
struct ReadFile {
  std::string path;      ///< resolved
  bool trusted = false;  ///< mapped by a catalogue, not judged by the allowed folders
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  timespec modified{};
};

/// One parse or validation running on this thread. While it is alive the
/// entity loader reads only what the catalogs map and files inside `roots`;
/// an external entity (general or parameter) that is refused or missing is
/// reported to `errors` and marks the parse failed. The external DTD subset
/// alone may be missing without failing the parse (the document then simply
/// has no external declarations), as a page whose DTD is unknown still opens.
class LoadScope {
 public:
  /// Folders as given, resolved (CanonicalRoots) only when a load first
  /// needs them: most parses read nothing outside the catalogs.
  struct Unresolved {
    const std::vector<std::string>& folders;
  };
  LoadScope(std::vector<std::string> roots, ErrorCollector& errors);
  LoadScope(Unresolved folders, ErrorCollector& errors);
  ~LoadScope();
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

  /// The scope of the innermost parse on this thread, or nullptr.
  static LoadScope* Current();

  const std::vector<std::string>& roots() const;
  bool entityFailed() const { return entityFailed_; }
  /// The context whose input position is reported with a refused entity.
  void SetMainContext(xmlParserCtxtPtr ctxt) { mainContext_ = ctxt; }
  /// The next load is the external DTD subset.
  void ExpectExternalSubset(bool expect) { expectSubset_ = expect; }
  bool TakeExpectExternalSubset() {
    bool e = expectSubset_;
    expectSubset_ = false;
    return e;
  }
  void FailEntity(const std::string& url, const std::string& why);

  /// The external subset may come from the cache (SubsetCache.h); the loader
  /// leaves the one it found here instead of reading the file.
  void OfferCachedSubset(bool offer) { offerCached_ = offer; }
  bool OffersCachedSubset() const { return offerCached_; }
  bool TakeOfferCachedSubset() {
    bool o = offerCached_;
    offerCached_ = false;
    return o;
  }
  void SetCachedSubset(std::shared_ptr<const CachedSubset> subset) { cached_ = std::move(subset); }
  /// A cached subset that is copied declares only the elements `text` names
  /// (ElementNamesIn), read off it when first asked for: a shared one needs
  /// no names.
  void DeclareOnlyElementsNamedIn(std::string_view text) {
    namedIn_ = text;
    declareNamed_ = true;
  }
  /// The elements to declare; null: every one.
  const std::unordered_set<std::string_view>* DeclaredOnly();
  std::shared_ptr<const CachedSubset> TakeCachedSubset() { return std::move(cached_); }
  /// The parse's owner calls TakeBackLentTables (SubsetCache.h) once the
  /// parse has ended, before its context is reset or freed: the cache may
  /// then lend the parse tables of its own, which the parser would free.
  void TakeBackLentTables() { takesBack_ = true; }
  bool TakesBackLentTables() const { return takesBack_; }
  void NoteLent(std::shared_ptr<const CachedSubset> subset) { lent_ = std::move(subset); }
  std::shared_ptr<const CachedSubset> TakeLent() { return std::move(lent_); }

  /// The external subset is the file at `path` (trusted), and every file
  /// read from now on is noted in `read`: the cache reads a DTD so.
  void ReadSubsetFrom(std::string path, std::vector<ReadFile>* read) {
    subsetPath_ = std::move(path);
    read_ = read;
  }
  const std::string& subsetPath() const { return subsetPath_; }
  void NoteRead(const std::string& path, bool trusted);

 private:
  mutable std::vector<std::string> roots_;
  mutable std::vector<std::string> unresolved_;
  mutable bool resolved_ = true;
  ErrorCollector& errors_;
  xmlParserCtxtPtr mainContext_ = nullptr;
  bool expectSubset_ = false;
  bool entityFailed_ = false;
  bool offerCached_ = false;
  std::shared_ptr<const CachedSubset> cached_;
  bool takesBack_ = false;
  std::shared_ptr<const CachedSubset> lent_;
  std::string_view namedIn_;
  bool declareNamed_ = false;
  std::optional<std::optional<std::unordered_set<std::string_view>>> named_;
  std::string subsetPath_;
  std::vector<ReadFile>* read_ = nullptr;
  LoadScope* previous_;
};

/// How many times, in this process, the loader has resolved the path of an
/// external DTD subset the long way (catalogues, then the file system's
/// links); tests tell a subset served from what an earlier load found by it.
std::size_t SubsetPathsResolved();
/// How many times, in this process, libxml2 has asked the loader for an
/// external DTD subset; tests tell a subset found before libxml2 resolves it.
std::size_t SubsetLoadsAsked();

/// Sets up libxml2 once per copy of the layer (the program's modules hold
/// copies of their own): parser globals, our entity loader, no default
/// catalogs. Each copy's loader goes over the one before and hands on the
/// loads no parse of its own asked for. Every entry point of the layer calls
/// it first.
void EnsureInitialized();

/// Routes the context's external-subset event through our marker.
void InstallSubsetHook(xmlParserCtxtPtr ctxt);

/// The install folder and `extra`, with symbolic links resolved; folders that
/// do not exist are left out.
std::vector<std::string> CanonicalRoots(const std::vector<std::string>& extra);

/// Whether the resolved `path` is one of `roots` or lies inside one.
bool IsInsideAny(const std::string& path, const std::vector<std::string>& roots);

/// The local path a URL or system identifier names, or "" when it names no
/// local file (another scheme, or a relative reference with nothing to
/// resolve it against).
std::string LocalPathOf(const std::string& url);

/// What the catalogs map the identifiers to, as a local path.
std::optional<std::string> ResolveThroughCatalogs(const char* publicId, const char* systemId);

/// Whether the resolved `path` lies in the folder of a catalog: one of the
/// DTDs the catalogs map, named by its file.
bool InCatalogFolder(const std::string& path);

}  // namespace tellmar::xml::detail
