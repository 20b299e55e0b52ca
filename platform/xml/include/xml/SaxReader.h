// Event-driven reading of XML: elements, text and instructions handed to a handler while the bytes are read.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tellmar::xml {

/// One attribute of a start tag, as written (entities replaced). The views
/// are valid during the StartElement call only.
struct SaxAttribute {
  std::string_view localName;
  std::string_view qualifiedName;
  std::string_view namespaceUri;
  std::string_view value;
};

/// What a parse reports besides its events. Line and column are 1-based (0
/// when unknown).
struct SaxDiagnostic {
  enum class Level { Warning, Error, Fatal };
  Level level = Level::Error;
  std::string message;
  int line = 0;
  int column = 0;
};

/// Receives a document's events in document order. Every method returns
/// true to go on; false stops the parse, which then fails. Text arrives
/// whole: the text between two tags (with its entity replacements and
/// CDATA sections) is one Characters call, however the bytes were split.
/// Comments, the document type declaration and attribute defaults from the
/// DTD are not reported.
class SaxContentHandler {
 public:
  virtual ~SaxContentHandler() = default;

  virtual bool StartDocument() { return true; }
  virtual bool EndDocument() { return true; }
  virtual bool StartPrefixMapping(std::string_view /*prefix*/, std::string_view /*uri*/) { return true; }
  virtual bool EndPrefixMapping(std::string_view /*prefix*/) { return true; }
  virtual bool StartElement(std::string_view /*namespaceUri*/, std::string_view /*localName*/,
                            std::string_view /*qualifiedName*/, std::span<const SaxAttribute> /*attributes*/) {
    return true;
  }
  virtual bool EndElement(std::string_view /*namespaceUri*/, std::string_view /*localName*/,
                          std::string_view /*qualifiedName*/) {
    return true;
  }
  virtual bool Characters(std::string_view /*text*/) { return true; }
  virtual bool ProcessingInstruction(std::string_view /*target*/, std::string_view /*data*/) { return true; }
  /// An entity reference the parser could not replace (its declaration was
  /// not read); only reached when the error handler let the parse go on.
  virtual bool SkippedEntity(std::string_view /*name*/) { return true; }
};

/// Hears warnings, errors and fatal errors. Returns true to let the parse go
/// on (it never goes on after a fatal error); false stops it, and it fails.
class SaxErrorHandler {
 public:
  virtual ~SaxErrorHandler() = default;
  virtual bool Report(const SaxDiagnostic& diagnostic) = 0;
};

/// How a document is read. Like every parse of the layer: never the network,
/// entities replaced, the external DTD subset read through the catalogs or
/// from the allowed folders (it may be missing), libxml2's expansion limits on.
struct SaxOptions {
  /// Folders besides the install folder from which DTDs may be read.
  std::vector<std::string> allowedRoots;
  /// A DTD the process keeps read and copies declares only the elements the bytes name,
  /// with their attributes, where that reads them as the whole DTD does (as
  /// ParseOptions::declareNamedElementsOnly): the same events and
  /// diagnostics, for less work on a short document.
  bool declareNamedElementsOnly = false;
};

/// Reads documents and reports them to its handlers. One reader serves one
/// parse at a time; it may be reused.
class SaxReader {
 public:
  SaxReader();
  ~SaxReader();
  SaxReader(const SaxReader&) = delete;
  SaxReader& operator=(const SaxReader&) = delete;

  /// The handlers (not owned; null: none).
  void SetContentHandler(SaxContentHandler* handler) { content_ = handler; }
  void SetErrorHandler(SaxErrorHandler* handler) { errors_ = handler; }

  /// Reads `bytes` (the encoding from a byte order mark, else the XML
  /// declaration, else UTF-8). Fails with ErrorKind::Parse for a document
  /// that is not well-formed or whose error the error handler would not pass
  /// over (without an error handler only warnings are passed over), and with
  /// ErrorKind::Cancelled when the content handler stopped it; the message
  /// says why.
  Status Parse(std::string_view bytes, const SaxOptions& options = {});

  /// Line and column (1-based) of the event being reported, during a parse.
  int Line() const;
  int Column() const;

 private:
  struct Run;
  SaxContentHandler* content_ = nullptr;
  SaxErrorHandler* errors_ = nullptr;
  Run* run_ = nullptr;
};

}  // namespace tellmar::xml
