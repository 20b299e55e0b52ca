// What the XML layer does with libxslt, in a module of its own loaded at the first style sheet: a program that
// shows its window without transforming anything does not load libxslt and the libraries it brings.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "base/Result.h"
#include "xml/StyleSheet.h"

struct _xsltStylesheet;

namespace tellmar::xml::detail {

/// The module's one object. The caller has set up libxml2 (EnsureInitialized) and collects its errors.
class IXsltEngine {
 public:
  /// Compiles `sheet`. On success the compiled sheet owns the document; on failure it stays the caller's, and
  /// the error (ErrorKind::Invalid) carries the processor's text.
  virtual Result<_xsltStylesheet*> Compile(xmlDocPtr sheet) = 0;
  virtual void Free(_xsltStylesheet* style) = 0;
  /// What a run gives: its text, encoded or not, or its result tree when that tree is the one its text would
  /// parse back into (the text is then not written).
  enum class Output { Text, Bytes, TreeOrText };
  struct RunResult {
    std::string text;
    xmlDocPtr tree = nullptr;  // the caller's to free
  };
  /// How a run may use its source: copy it; read it in place and put back what the run marks on its nodes
  /// (no other thread may use the source meanwhile); or change it at will, no one else seeing it.
  enum class Source { Copy, ReadInPlace, Scratch };
  /// Runs `style` on `source` as `use` allows.
  virtual Result<RunResult> Run(_xsltStylesheet* style, xmlDocPtr source,
                                const std::vector<StyleSheetParameter>& parameters,
                                const ExtensionFunctions& extensions, Output output, Source use) = 0;

 protected:
  ~IXsltEngine() = default;
};

/// The module's file in the install folder and the one name it exports.
inline constexpr char kXsltModule[] = "libtellmar_xslt.so";
inline constexpr char kXsltEntry[] = "TellmarXslt";
using XsltEntry = IXsltEngine* (*)();

/// The engine of the install folder's module, loaded at the first call; the error names the file and why it did
/// not load.
Result<IXsltEngine*> XsltEngine();

}  // namespace tellmar::xml::detail
