// The catalogue's style sheets, each read and compiled once when first run, shared by the transformers naming it.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "base/HResult.h"
#include "xml/StyleSheet.h"

/// What reading and compiling one catalogue style sheet gave: S_OK with the
/// compiled sheet; XSLT_E_NOTWELLFORMED when the file cannot be read or does
/// not parse; E_FAIL when it does not compile.
struct CCompiledStyleSheet {
  HRESULT result = E_FAIL;
  tellmar::xml::StyleSheet sheet;
};

/// Reads the style sheet at `path` (not validated), points its xsl:output's
/// doctype-system at `doctypeSystem` when that is not empty, and compiles it.
CCompiledStyleSheet CompileCatalogueStyleSheet(const std::string& path, const std::string& doctypeSystem);

/// The style sheets of one catalogue load, by file (compared by canonical
/// path, so the same file reached by two spellings is one) and doctype-system
/// value: several transformers naming one file share one compiled sheet, and
/// a sheet that fails fails alike for each of them. The transformers keep it
/// and ask for their sheet when first run, from any thread.
class CStyleSheetCache {
 public:
  /// CompileCatalogueStyleSheet's answer, computed the first time this file
  /// and doctype-system are asked for.
  const CCompiledStyleSheet& Get(const std::string& path, const std::string& doctypeSystem);

  /// How many distinct sheets were read.
  std::size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, CCompiledStyleSheet> sheets_;
};
