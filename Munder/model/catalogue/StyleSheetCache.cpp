// The catalogue's style sheets, each read and compiled once when first run, shared by the transformers naming it.
#include "model/catalogue/StyleSheetCache.h"

#include "CatalogueRegistry.h"
#include "model/catalogue/XslTransform.h"
#include "model/support/XmlDocument.h"

using tellmar::xml::StyleSheet;

namespace {

constexpr const char* kXslNamespace = "http://www.w3.org/1999/XSL/Transform";

}  // namespace

CCompiledStyleSheet CompileCatalogueStyleSheet(const std::string& path, const std::string& doctypeSystem) {
  CCompiledStyleSheet compiled;
  try {
    CXmlDocument document;
    const HRESULT hr = document.LoadFile(path, FALSE);
    if (FAILED(hr)) {
      compiled.result = hr;
      return compiled;
    }
    if (hr != S_OK) {
      compiled.result = XSLT_E_NOTWELLFORMED;
      return compiled;
    }
    if (!doctypeSystem.empty()) {
      // The xsl:output element, found by namespace so that any prefix serves.
      const std::string xsl = std::string("namespace-uri()='") + kXslNamespace + "'";
      auto output = document.GetDomDocument().AsNode().SelectSingleNode("/*[local-name()='stylesheet' and " + xsl +
                                                                        "]/*[local-name()='output' and " + xsl + "]");
      if (output.ok() && !output->IsNull() && !output->SetAttribute("doctype-system", doctypeSystem).ok()) {
        return compiled;
      }
    }
    // The document is read for this sheet alone: the compiled sheet takes it.
    tellmar::xml::Document dom = document.GetDomDocument();
    document.Reset();
    auto sheet = StyleSheet::Compile(std::move(dom));
    if (!sheet.ok()) return compiled;
    compiled.sheet = std::move(*sheet);
    compiled.result = S_OK;
    return compiled;
  } catch (...) {
    compiled.result = E_OUTOFMEMORY;
    return compiled;
  }
}

const CCompiledStyleSheet& CStyleSheetCache::Get(const std::string& path, const std::string& doctypeSystem) {
  // Entries are never removed, so the reference stays good after the lock.
  std::lock_guard<std::mutex> lock(mutex_);
  auto key = std::make_pair(tellmar::catalogue::CanonicalFileKey(path), doctypeSystem);
  auto found = sheets_.find(key);
  if (found != sheets_.end()) return found->second;
  return sheets_.emplace(std::move(key), CompileCatalogueStyleSheet(path, doctypeSystem)).first->second;
}

std::size_t CStyleSheetCache::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sheets_.size();
}
