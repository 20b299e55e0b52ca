// XML documents over libxml2: safe parsing, node creation, validation, serialisation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Result.h"
#include "xml/Node.h"
#include "xml/Stream.h"

namespace tellmar::xml {

/// Where and why a parse or a validation failed.
struct ParseError {
  std::string reason;  ///< the parser's text, one line, no trailing full stop added
  int line = 0;        ///< 1-based; 0 when unknown
  int linePos = 0;     ///< 1-based character position in the line; 0 when unknown
  int filePos = 0;     ///< characters from the start of the input; 0 when unknown
};

/// How a text is parsed. Every parse refuses the network, substitutes
/// entities, reads the external DTD subset through the catalogs or from the
/// allowed folders, and never adds attribute defaults from the DTD (they
/// would be written into the page). External entities that cannot be read or
/// are not allowed make the parse fail; libxml2's expansion limits stay on.
struct ParseOptions {
  /// Keep text nodes that hold only white space between elements.
  bool preserveWhiteSpace = false;
  /// Without preserveWhiteSpace: the names (local names) of elements whose
  /// content is elements alone, for documents whose DTD does not declare
  /// them. Blank text is then dropped only between the children of such
  /// elements, or of elements the DTD declares with element content, and
  /// kept everywhere else (mixed content such as "<b>Hot</b> <i>dog</i>"
  /// keeps its blank); xml:space="preserve" keeps it anywhere. Empty: the
  /// parser's own guess of which blank text is ignorable.
  std::vector<std::string> elementOnly;
  /// The document's location (a path): relative DTD and entity references
  /// resolve against it. Parses of a file default to the file's own path.
  std::string baseUrl;
  /// Folders besides the install folder from which DTDs and external entities
  /// may be read (the project folder).
  std::vector<std::string> allowedRoots;
  /// A DTD the process keeps read (the catalogues' own) that is copied into
  /// each document declares only the elements the text names, with their
  /// attributes, where that parses and validates the text as the whole DTD
  /// does: a part of a page parsed on its own needs no more. The document's
  /// DTD then holds only those. (Most such DTDs are not copied but shared,
  /// whole, by every document: nothing to leave out.)
  bool declareNamedElementsOnly = false;
};

/// The text of each child of a document element as Document::XmlReusing last
/// wrote it, kept for writing the same document again.
class XmlPieces {
 public:
  XmlPieces();
  ~XmlPieces();
  XmlPieces(XmlPieces&&) noexcept;
  XmlPieces& operator=(XmlPieces&&) noexcept;

 private:
  friend class Document;
  // The document they were written from, kept alive so that no node of it
  // is freed (and its place taken by another) while it names a piece.
  std::shared_ptr<detail::DocState> state_;
  std::unordered_map<const void*, std::string> pieces_;
};

/// A shared handle to one document; copies name the same document. A null
/// handle names none. A document is used by one thread at a time.
class Document {
 public:
  Document() = default;

  /// A new document with no nodes and no XML declaration.
  static Document CreateEmpty();

  /// Parses UTF-8 text. The encoding named in its XML declaration is kept as
  /// text but not applied (the text is already decoded). On failure the
  /// status is ErrorKind::Parse with the reason, and `error` (when given)
  /// receives reason and position.
  static Result<Document> Parse(std::string_view text, const ParseOptions& options = {}, ParseError* error = nullptr);
  /// Parses the bytes of a file or stream: the encoding comes from a byte
  /// order mark, else the XML declaration, else UTF-8.
  static Result<Document> ParseBytes(std::string_view bytes, const ParseOptions& options = {},
                                     ParseError* error = nullptr);
  /// Reads and parses a file. A file that cannot be read fails with
  /// ErrorKind::NotFound or ErrorKind::Io and the system's text as reason.
  static Result<Document> ParseFile(const std::string& path, ParseOptions options = {}, ParseError* error = nullptr);
  /// Parses a stream from its current position to its end.
  static Result<Document> ParseStream(Stream& stream, const ParseOptions& options = {}, ParseError* error = nullptr);

  bool IsNull() const { return state_ == nullptr; }
  explicit operator bool() const { return state_ != nullptr; }

  /// The document node.
  Node AsNode() const;
  /// The document element, or a null handle when there is none.
  Node Root() const;
  /// True when `node` belongs to this document (in its tree or detached).
  bool Owns(const Node& node) const;

  /// The XML declaration as the text had it ("<?xml version="1.0"?>"), or ""
  /// when the document has none.
  std::string Declaration() const;
  /// Gives the document this declaration text, or takes it away with "".
  /// The text must begin with "<?xml" and end with "?>".
  Status SetDeclaration(std::string_view declaration);

  /// New detached nodes of this document. Names must be XML names; a
  /// processing instruction with empty data is written "<?NAME ?>".
  Result<Node> CreateElement(std::string_view name);
  Result<Node> CreateProcessingInstruction(std::string_view target, std::string_view data);
  Node CreateTextNode(std::string_view text);
  Node CreateComment(std::string_view text);
  Node CreateCDataSection(std::string_view text);
  /// A detached copy of `node` (of any document) owned by this document; with
  /// `deep` its descendants are copied too.
  Result<Node> ImportNode(const Node& node, bool deep);

  /// The document as text (see Node::Xml), UTF-8.
  std::string Xml() const;
  /// The document as UTF-8 text laid out for people: the declaration
  /// <?xml version="1.0" encoding="UTF-8"?> on a line of its own, then the
  /// top-level nodes but the document type, with nothing between them and no
  /// line end after the last (as XSLT writes them). An element that holds text of its
  /// own, or lies where the nearest xml:space says "preserve", is written as
  /// it is; any other element puts each element, comment and instruction it
  /// holds on a new line, indented two blanks deeper than itself, and leaves
  /// its white-space-only text out; CDATA sections stay CDATA sections. Read
  /// with white-space-only text dropped, the text gives the same tree back.
  std::string IndentedXml() const;
  /// The same text as Xml(), written again only for the children of the
  /// document element that `pieces` holds no text of: a child written before
  /// is taken from there. For a document whose nodes are not changed in place
  /// between two calls, only replaced (as ReparseChange replaces the children
  /// of a changed text), so that a changed child is a new node.
  std::string XmlReusing(XmlPieces& pieces) const;
  /// The bytes a file or stream receives: the same text encoded as the XML
  /// declaration names (UTF-8 without one); characters the encoding cannot
  /// hold become character references.
  Result<std::string> SaveBytes() const;
  /// Writes SaveBytes() at the stream's current position.
  Status SaveToStream(Stream& stream) const;

  /// Validates the tree against its DTD (internal subset, and the external
  /// subset read as a parse would read it). A document without a DTD is
  /// invalid. An invalid document gives ErrorKind::Invalid with the first
  /// error; `error` receives its reason and line, `errors` every error found
  /// in document order (the first 32), so that a caller can tell the errors
  /// a change brought in from those the tree had before.
  Status Validate(ParseError* error = nullptr, std::vector<ParseError>* errors = nullptr) const;

  /// Brings the document from a parse of `previous` (the text it was parsed
  /// from, unchanged since) to a parse of `text` by parsing again only the
  /// element child of the document element that holds the whole change: in
  /// the document's own prologue (the same DTD and entities, the same lines),
  /// validated when `validate`, with the same IDs as before; it then takes
  /// the old child's place, which stays detached for handles that name it.
  /// False, with the document untouched, when the change cannot be taken so
  /// (it reaches outside one child, the prologue has an internal subset, the
  /// child does not parse or is not valid, its IDs differ): the caller then
  /// parses the whole text, which also finds the error and its line.
  bool ReparseChange(std::string_view previous, std::string_view text, bool validate, const ParseOptions& options);

  friend bool operator==(const Document& a, const Document& b) { return a.state_ == b.state_; }
  friend bool operator!=(const Document& a, const Document& b) { return a.state_ != b.state_; }

 private:
  friend struct detail::Access;
  explicit Document(std::shared_ptr<detail::DocState> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::DocState> state_;
};

}  // namespace tellmar::xml
