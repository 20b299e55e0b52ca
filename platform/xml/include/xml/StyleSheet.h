// Compiled XSL style sheets over libxslt: runs with literal string parameters and named extension functions.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "xml/Document.h"
#include "xml/Node.h"

namespace tellmar::xml {

/// One argument of a call to an extension function, as XPath evaluated it.
struct ExtensionArgument {
  /// True for a node-set; `nodeCount` is then its size, and `firstNodeType`
  /// and `firstNodeText` describe its first node in document order (its type
  /// and its text content; NodeType::None for an empty set).
  bool isNodeSet = false;
  std::size_t nodeCount = 0;
  NodeType firstNodeType = NodeType::None;
  std::string firstNodeText;
  /// The argument's XPath string value (for a node-set: its first node's).
  std::string text;
};

/// An XPath extension function: its answer (a string), or a failure that
/// stops the run with the status's message. A wrong argument count is the
/// function's to refuse.
using ExtensionFunction = std::function<Result<std::string>(const std::vector<ExtensionArgument>& arguments)>;

/// A function offered to the style sheet under a namespace and a name.
struct NamedExtension {
  std::string namespaceUri;
  std::string name;
  ExtensionFunction function;
};
using ExtensionFunctions = std::vector<NamedExtension>;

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
  /// Compile, handing the document itself to the compiled sheet when no
  /// other handle or node shares it (no copy is made); otherwise as above.
  /// `sheet` is null afterwards either way.
  static Result<StyleSheet> Compile(Document&& sheet);

  bool IsNull() const { return compiled_ == nullptr; }

  /// Runs the style sheet on a copy of `source` (the source itself is never
  /// touched) and gives the result as text, with the XML declaration and
  /// DOCTYPE that xsl:output asks for. The text is UTF-8 whatever encoding
  /// the declaration names, the form Document::Parse reads (and
  /// Document::SaveBytes then writes in the declared encoding). A result
  /// without any node gives an empty text. The run may call `extensions`,
  /// and no other extension function: a sheet that calls one it is not given
  /// fails, on every run alike. A run that reports an error, whose extension
  /// function fails, or that is stopped by xsl:message terminate="yes" fails
  /// with ErrorKind::Invalid and the processor's text. Runs on a null sheet
  /// fail with ErrorKind::Internal.
  Result<std::string> Apply(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                            const ExtensionFunctions& extensions = {}) const;
  /// Apply, but reading `source` itself, not a copy, as ApplyToTree does:
  /// what the run marks on its nodes is put back, and no other thread may
  /// use `source` while it runs.
  Result<std::string> ApplyInPlace(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                                   const ExtensionFunctions& extensions = {}) const;
  /// Apply, with the result as the bytes of a file: encoded as xsl:output's
  /// encoding says.
  Result<std::string> ApplyToBytes(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                                   const ExtensionFunctions& extensions = {}) const;

  /// What ApplyToTree gives: the result tree, or (`tree` null) the text of
  /// Apply when the tree would not parse back into itself.
  struct TreeOrText {
    Document tree;
    std::string text;
  };
  /// Apply for a caller that would parse the text again (blank text kept),
  /// without writing it: the run's own tree, the same nodes that parse would
  /// give, but without the DTD the DOCTYPE names read in. When the written
  /// text would read back differently (HTML or text output, indenting, text
  /// written unescaped or as CDATA sections) the text comes instead.
  /// The run reads `source` itself, not a copy, and puts back what it marks
  /// on its nodes: no other thread may use `source` while it runs.
  Result<TreeOrText> ApplyToTree(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                                 const ExtensionFunctions& extensions = {}) const;
  /// Apply on `source` itself, without a copy, when no other handle or node
  /// shares it (the run may change it); otherwise on a copy. `source` is null
  /// afterwards either way.
  Result<std::string> Apply(Document&& source, const std::vector<StyleSheetParameter>& parameters,
                            const ExtensionFunctions& extensions = {}) const;

 private:
  // The text of RunOn.
  Result<std::string> Run(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                          const ExtensionFunctions& extensions, int output, int use) const;
  Result<TreeOrText> RunOn(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                           const ExtensionFunctions& extensions, int output, int use) const;

  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace tellmar::xml
