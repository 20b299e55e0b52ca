// The process-wide entity loader: what a parse may read, and from where.
#pragma once

#include <libxml/parser.h>

#include <optional>
#include <string>
#include <vector>

namespace tellmar::xml::detail {

class ErrorCollector;

/// One parse or validation running on this thread. While it is alive the
/// entity loader reads only what the catalogs map and files inside `roots`;
/// an external entity (general or parameter) that is refused or missing is
/// reported to `errors` and marks the parse failed. The external DTD subset
/// alone may be missing without failing the parse (the document then simply
/// has no external declarations), as a page whose DTD is unknown still opens.
class LoadScope {
 public:
  LoadScope(std::vector<std::string> roots, ErrorCollector& errors);
  ~LoadScope();
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

  /// The scope of the innermost parse on this thread, or nullptr.
  static LoadScope* Current();

  const std::vector<std::string>& roots() const { return roots_; }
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

 private:
  std::vector<std::string> roots_;
  ErrorCollector& errors_;
  xmlParserCtxtPtr mainContext_ = nullptr;
  bool expectSubset_ = false;
  bool entityFailed_ = false;
  LoadScope* previous_;
};

/// Sets up libxml2 once per process: parser globals, our entity loader, no
/// default catalogs. Every entry point of the layer calls it first.
void EnsureInitialized();

/// Routes the context's external-subset event through our marker.
void InstallSubsetHook(xmlParserCtxtPtr ctxt);

/// The install folder and `extra`, with symbolic links resolved; folders that
/// do not exist are left out.
std::vector<std::string> CanonicalRoots(const std::vector<std::string>& extra);

/// The local path a URL or system identifier names, or "" when it names no
/// local file (another scheme, or a relative reference with nothing to
/// resolve it against).
std::string LocalPathOf(const std::string& url);

/// What the catalogs map the identifiers to, as a local path.
std::optional<std::string> ResolveThroughCatalogs(const char* publicId, const char* systemId);

}  // namespace tellmar::xml::detail
