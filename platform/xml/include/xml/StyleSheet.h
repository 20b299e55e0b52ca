// Compiled XSL style sheets over libxslt: runs with literal string parameters and extension functions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "xml/Document.h"

struct _xsltTransformContext;  // opaque: libxslt's record of one run

namespace tellmar::xml {

/// Called on the running thread before each run starts, with the run's
/// context, to register extension functions on it (xsltRegisterExtFunction).
/// The context lives only for that run.
using ExtensionHook = std::function<void(_xsltTransformContext*)>;

/// One top-level parameter of a run. The value reaches the style sheet as a
/// string, exactly as given: it is never read as an expression, so quotes,
/// brackets or '$' in a path cannot change what the style sheet computes.
struct StyleSheetParameter {
  std::string name;
  std::string value;
};

/// One compiled style sheet. Copies share it. A compiled sheet is never
/// changed after Compile, so any number of threads may run it at once, each
/// run with its own parameters and extension functions.
///
/// Runs may read further documents (document(), xsl:import) only as the XML
/// layer's entity loader allows (local files, no network); they may never
/// write files, create folders or reach the network.
class StyleSheet {
 public:
  StyleSheet() = default;

  /// Compiles a style sheet from a parsed document. The sheet is copied: the
  /// document stays the caller's. Relative references in it (xsl:import,
  /// document()) resolve against the document's location. Errors come back
  /// as ErrorKind::Invalid with the processor's text.
  static Result<StyleSheet> Compile(const Document& sheet);

  bool IsNull() const { return compiled_ == nullptr; }

  /// Runs the style sheet on a copy of `source` (the source itself is never
  /// touched) and gives the result as text, with the XML declaration and
  /// DOCTYPE that xsl:output asks for. The text is UTF-8 whatever encoding
  /// the declaration names, the form Document::Parse reads (and
  /// Document::SaveBytes then writes in the declared encoding). A result
  /// without any node gives an empty text. A run that reports an error or is stopped by
  /// xsl:message terminate="yes" fails with ErrorKind::Invalid and the
  /// processor's text. Runs on a null sheet fail with ErrorKind::Internal.
  Result<std::string> Apply(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                            const ExtensionHook& extensions = {}) const;

 private:
  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace tellmar::xml
