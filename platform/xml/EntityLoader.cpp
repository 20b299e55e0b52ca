#include "EntityLoader.h"

#include <libxml/SAX2.h>
#include <libxml/catalog.h>
#include <dlfcn.h>
#include <libxml/parserInternals.h>
#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "ErrorCollector.h"
#include "SubsetCache.h"
#include "base/AppPaths.h"

namespace tellmar::xml::detail {
namespace {

thread_local LoadScope* tCurrentScope = nullptr;
std::atomic<std::size_t> gSubsetPathsResolved{0};
std::atomic<std::size_t> gSubsetLoadsAsked{0};

// The program's modules (the simulators, the tools) hold copies of this layer
// while libxml2 keeps one loader for the process: each copy puts its loader
// over the one before. A load outside this copy's parses goes down to the
// copy whose parse asked for it, and the first copy serves loads outside any
// parse of the layer. Without this the last module loaded took every load,
// with no scope: no DTD came from a copy's cache.
xmlExternalEntityLoader gEarlierCopy = nullptr;

// Whether `loader` is another copy's rather than libxml2's own.
bool IsAnotherCopy(xmlExternalEntityLoader loader) {
  Dl_info theirs{}, libxml{};
  if (loader == nullptr || dladdr(reinterpret_cast<void*>(loader), &theirs) == 0) return false;
  return dladdr(reinterpret_cast<void*>(&xmlGetExternalEntityLoader), &libxml) != 0 &&
         theirs.dli_fbase != libxml.dli_fbase;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= s.size()) return false;
    char a = s[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  if (::realpath(path.c_str(), buf) == nullptr) return {};
  return buf;
}

bool IsInside(const std::string& path, const std::string& root) {
  if (root == "/") return true;
  return path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// "http:", "file:": a letter, then letters, digits, "+", "-" or ".", then a colon.
bool HasScheme(const xmlChar* reference) {
  if (reference == nullptr || !std::isalpha(reference[0])) return false;
  for (const xmlChar* c = reference + 1; *c != 0; ++c) {
    if (*c == ':') return true;
    if (!std::isalnum(*c) && *c != '+' && *c != '-' && *c != '.') return false;
  }
  return false;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Every load of a DTD or an external entity, by every parse in the process,
// comes through here: nothing is fetched from the network, and outside the
// catalogs only files inside the allowed folders are read.
xmlParserInputPtr LoadEntity(const char* url, const char* publicId, xmlParserCtxtPtr ctxt) {
  LoadScope* scope = tCurrentScope;
  if (scope == nullptr && gEarlierCopy != nullptr) return gEarlierCopy(url, publicId, ctxt);
  const bool isSubset = scope != nullptr && scope->TakeExpectExternalSubset();
  if (isSubset) gSubsetLoadsAsked.fetch_add(1, std::memory_order_relaxed);
  const std::string urlText = url ? url : (publicId ? publicId : "");
  // A DTD of the catalogues that came from the cache before comes from there
  // again while its files are unchanged: no catalogue look-up, no links
  // followed.
  if (isSubset && ctxt != nullptr && scope->subsetPath().empty() && scope->OffersCachedSubset()) {
    if (auto cached = RememberedSubset(publicId, url, ctxt, *scope)) {
      scope->TakeOfferCachedSubset();
      scope->SetCachedSubset(std::move(cached));
      return nullptr;
    }
  }

  std::string path;
  bool trusted = false;
  if (isSubset && !scope->subsetPath().empty()) {
    path = scope->subsetPath();
    trusted = true;
  } else if (auto mapped = ResolveThroughCatalogs(publicId, url)) {
    path = *mapped;
    trusted = true;
  } else if (url != nullptr) {
    path = LocalPathOf(url);
  }

  std::string why;
  std::string real;
  if (path.empty()) {
    const bool relative = url != nullptr && url[0] != '/' && std::string(url).find(':') == std::string::npos;
    why = relative ? "a relative reference needs the document's location" : "only local files are read";
  } else {
    if (isSubset) gSubsetPathsResolved.fetch_add(1, std::memory_order_relaxed);
    real = RealPath(path);
    if (real.empty() && path.find('%') != std::string::npos) real = RealPath(PercentDecoded(path));
    if (real.empty()) {
      why = "no such file";
    } else if (!trusted) {
      // Without a scope (a libxml2 user outside this layer) only the install
      // folder is open.
      const auto roots = scope != nullptr ? scope->roots() : CanonicalRoots({});
      if (!IsInsideAny(real, roots)) why = "outside the project and install folders";
    }
    if (why.empty() && !IsRegularFile(real)) why = "not a file";
  }
  // A DTD of the catalogs (by identifier or by its file) is read once per
  // process; the parse gets its declarations again.
  if (why.empty() && isSubset && ctxt != nullptr && scope->TakeOfferCachedSubset() &&
      (trusted || InCatalogFolder(real))) {
    if (auto cached = FindSubset(real, ctxt, *scope)) {
      // Noted for the loads after this one where every parse may read the
      // file: mapped by a catalogue, or in the install folder, which every
      // scope allows.
      if (trusted || IsInsideAny(real, CanonicalRoots({}))) RememberSubset(publicId, url, path, cached);
      scope->SetCachedSubset(std::move(cached));
      return nullptr;
    }
  }
  if (why.empty() && ctxt != nullptr) {
    if (scope != nullptr) scope->NoteRead(real, trusted);
    if (xmlParserInputPtr input = xmlNewInputFromFile(ctxt, real.c_str())) return input;
    why = "cannot be read";
  }
  if (why.empty()) why = "cannot be read";
  if (scope != nullptr && !isSubset) scope->FailEntity(urlText, why);
  return nullptr;
}

void ReadExternalSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  LoadScope* scope = tCurrentScope;
  if (scope == nullptr) {
    xmlSAX2ExternalSubset(ctx, name, externalId, systemId);
    return;
  }
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  const bool mayCome = SubsetMayComeFromCache(ctxt);
  // A system identifier with a scheme is the URL libxml2 would hand the
  // loader as it stands: a DTD remembered under these very identifiers is
  // found without libxml2 building the URL and looking for it on disk, at
  // every parse.
  std::shared_ptr<const CachedSubset> cached;
  if (mayCome && scope->subsetPath().empty() && HasScheme(systemId)) {
    cached = RememberedSubset(reinterpret_cast<const char*>(externalId), reinterpret_cast<const char*>(systemId), ctxt,
                              *scope);
  }
  if (!cached) {
    scope->ExpectExternalSubset(true);
    scope->OfferCachedSubset(mayCome);
    xmlSAX2ExternalSubset(ctx, name, externalId, systemId);
    scope->ExpectExternalSubset(false);
    scope->OfferCachedSubset(false);
    cached = scope->TakeCachedSubset();
  }
  // The loader found the subset in the cache and read nothing: the document
  // gets its declarations, or, short of memory, reads the file after all.
  if (cached) {
    if (!AttachSubset(ctxt, cached, name, externalId, systemId, *scope)) {
      scope->ExpectExternalSubset(true);
      xmlSAX2ExternalSubset(ctx, name, externalId, systemId);
      scope->ExpectExternalSubset(false);
    }
  }
}

}  // namespace

LoadScope::LoadScope(std::vector<std::string> roots, ErrorCollector& errors)
    : roots_(std::move(roots)), errors_(errors), previous_(tCurrentScope) {
  tCurrentScope = this;
}

LoadScope::LoadScope(Unresolved folders, ErrorCollector& errors)
    : unresolved_(folders.folders), resolved_(false), errors_(errors), previous_(tCurrentScope) {
  tCurrentScope = this;
}

LoadScope::~LoadScope() { tCurrentScope = previous_; }

const std::vector<std::string>& LoadScope::roots() const {
  if (!resolved_) {
    roots_ = CanonicalRoots(unresolved_);
    resolved_ = true;
  }
  return roots_;
}

LoadScope* LoadScope::Current() { return tCurrentScope; }

const std::unordered_set<std::string_view>* LoadScope::DeclaredOnly() {
  if (!declareNamed_) return nullptr;
  if (!named_) named_ = ElementNamesIn(namedIn_);
  return *named_ ? &**named_ : nullptr;
}

void LoadScope::FailEntity(const std::string& url, const std::string& why) {
  entityFailed_ = true;
  int line = 0, column = 0;
  if (mainContext_ != nullptr && mainContext_->input != nullptr) {
    line = mainContext_->input->line;
    column = mainContext_->input->col;
  }
  errors_.Add(XML_ERR_FATAL, "Cannot read the external entity \"" + url + "\": " + why, line, column);
}

void LoadScope::NoteRead(const std::string& path, bool trusted) {
  if (read_ == nullptr) return;
  ReadFile file;
  file.path = path;
  file.trusted = trusted;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    file.device = st.st_dev;
    file.inode = st.st_ino;
    file.size = st.st_size;
    file.modified = st.st_mtim;
  }
  read_->push_back(std::move(file));
}

std::size_t SubsetPathsResolved() { return gSubsetPathsResolved.load(std::memory_order_relaxed); }
std::size_t SubsetLoadsAsked() { return gSubsetLoadsAsked.load(std::memory_order_relaxed); }

void EnsureInitialized() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlCatalogSetDefaults(XML_CATA_ALLOW_NONE);
    if (const xmlExternalEntityLoader before = xmlGetExternalEntityLoader(); IsAnotherCopy(before)) {
      gEarlierCopy = before;
    }
    xmlSetExternalEntityLoader(&LoadEntity);
  });
}

void InstallSubsetHook(xmlParserCtxtPtr ctxt) {
  if (ctxt != nullptr && ctxt->sax != nullptr) ctxt->sax->externalSubset = &ReadExternalSubset;
}

std::vector<std::string> CanonicalRoots(const std::vector<std::string>& extra) {
  std::vector<std::string> roots;
  auto add = [&](const std::string& folder) {
    if (folder.empty()) return;
    std::string real = RealPath(folder);
    if (!real.empty()) roots.push_back(real);
  };
  add(InstallFolder());
  for (const auto& folder : extra) add(folder);
  return roots;
}

bool IsInsideAny(const std::string& path, const std::vector<std::string>& roots) {
  for (const auto& root : roots) {
    if (IsInside(path, root)) return true;
  }
  return false;
}

std::string LocalPathOf(const std::string& url) {
  if (url.empty()) return {};
  if (StartsWithNoCase(url, "file://")) {
    std::string rest = url.substr(7);
    if (StartsWithNoCase(rest, "localhost/")) rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/') return {};
    return PercentDecoded(rest);
  }
  const auto colon = url.find(':');
  const auto slash = url.find('/');
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return {};
  if (url[0] != '/') return {};
  return url;
}

}  // namespace tellmar::xml::detail
