/*
 * Reads documents from text, bytes, files and streams, makes new nodes for them and writes them
 * out again. The four ways of reading all end in detail::ParseData, and writing goes through the
 * serializer. A Document is a handle on a shared DocState, which also owns the nodes made here
 * until they and the document are freed together. A handle without a state is allowed: the methods
 * answer it with an empty value or an error.
 */
#include "xml/Document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>

#include "DocState.h"
#include "EntityLoader.h"
#include "Parser.h"
#include "Serializer.h"
#include "base/File.h"
#include "base/SysError.h"

namespace tellmar::xml {

using detail::Access;
using detail::DocNode;

namespace {

Status OutOfMemory() { return Status::Error(ErrorKind::Internal, "Out of memory."); }

// Nothing thrown inside the layer (an allocation failure) leaves it.
template <typename Fn>
auto Guarded(Fn&& fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (...) {
    // Whatever was thrown is reported as out of memory. The Status must convert to the return type
    // of `fn`, so callers spell out Result on their lambdas.
    return OutOfMemory();
  }
}

const xmlChar* Chars(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// Registers the node before handing it out, so one that is never put into the tree is still freed
// with the document. One that is put there stays registered, and ~DocState passes over it because
// it has a parent. A failed allocation arrives as nullptr and leaves as a null Node.
Node Adopted(const std::shared_ptr<detail::DocState>& state, xmlNodePtr node) {
  if (node == nullptr) return {};
  state->Adopt(node);
  return Access::MakeNode(state, node);
}

}  // namespace

Document Document::CreateEmpty() {
  detail::EnsureInitialized();
  // Short of memory the state is null, and the caller gets a Document without one.
  return Document(detail::NewEmptyState());
}

Result<Document> Document::Parse(std::string_view text, const ParseOptions& options, ParseError* error) {
  return Guarded([&]() -> Result<Document> { return detail::ParseData(text, true, options, error); });
}

Result<Document> Document::ParseBytes(std::string_view bytes, const ParseOptions& options, ParseError* error) {
  return Guarded([&]() -> Result<Document> { return detail::ParseData(bytes, false, options, error); });
}

Result<Document> Document::ParseFile(const std::string& path, ParseOptions options, ParseError* error) {
  return Guarded([&]() -> Result<Document> {
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok()) {
      // A failure without a system error number counts as EIO, so there is a reason to show.
      // ENOENT alone becomes NotFound; EACCES, for example, becomes Io.
      const int err = bytes.status().sysError() != 0 ? bytes.status().sysError() : EIO;
      const std::string reason = SystemErrorText(err);
      if (error != nullptr) *error = ParseError{reason, 0, 0, 0};
      return Status::Error(err == ENOENT ? ErrorKind::NotFound : ErrorKind::Io, reason, err);
    }
    // `options` is taken by value for this: the file's own path serves as base unless the caller
    // named one. ParseStream has no path to offer, so there the caller must set it.
    if (options.baseUrl.empty()) options.baseUrl = path;
    return detail::ParseData(*bytes, false, options, error);
  });
}

Result<Document> Document::ParseStream(Stream& stream, const ParseOptions& options, ParseError* error) {
  return Guarded([&]() -> Result<Document> {
    auto bytes = ReadToEnd(stream);
    if (!bytes.ok()) {
      if (error != nullptr) *error = ParseError{bytes.status().message(), 0, 0, 0};
      return bytes.status();
    }
    return detail::ParseData(*bytes, false, options, error);
  });
}

Node Document::AsNode() const { return state_ ? Access::MakeNode(state_, DocNode(state_->doc)) : Node(); }

Node Document::Root() const { return state_ ? Access::MakeNode(state_, xmlDocGetRootElement(state_->doc)) : Node(); }

// Compares the shared state, not the tree: a detached node still belongs to its document, and
// copies of one Document handle own the same nodes.
bool Document::Owns(const Node& node) const {
  return state_ != nullptr && !node.IsNull() && Access::State(node) == state_;
}

std::string Document::Declaration() const { return state_ ? state_->declaration : std::string(); }

Status Document::SetDeclaration(std::string_view declaration) {
  if (!state_) return Status::Error(ErrorKind::Invalid, "No document.");
  // The size test comes first to keep both substr calls in range. Only the two ends are compared,
  // so "<?xml ?>" with its 8 characters is the shortest text accepted; "" takes the declaration
  // away.
  if (!declaration.empty() && (declaration.size() < 7 || declaration.substr(0, 6) != "<?xml " ||
                               declaration.substr(declaration.size() - 2) != "?>")) {
    return Status::Error(ErrorKind::Invalid, "Not an XML declaration.");
  }
  state_->declaration = std::string(declaration);
  return Status::Ok();
}

Result<Node> Document::CreateElement(std::string_view name) {
  if (!state_) return Status::Error(ErrorKind::Invalid, "No document.");
  const std::string n(name);
  if (xmlValidateName(Chars(n), 0) != 0) return Status::Error(ErrorKind::Invalid, "Not an element name: " + n);
  // No namespace is attached: a name such as "a:b" passes the check above and stays whole as the
  // element's name.
  Node node = Adopted(state_, xmlNewDocNode(state_->doc, nullptr, Chars(n), nullptr));
  if (node.IsNull()) return OutOfMemory();
  return node;
}

Result<Node> Document::CreateProcessingInstruction(std::string_view target, std::string_view data) {
  if (!state_) return Status::Error(ErrorKind::Invalid, "No document.");
  const std::string t(target);
  const std::string d(data);
  if (xmlValidateName(Chars(t), 0) != 0) {
    return Status::Error(ErrorKind::Invalid, "Not a processing instruction name: " + t);
  }
  // Empty data stays empty, not missing, so that it is written with its blank.
  Node node = Adopted(state_, xmlNewDocPI(state_->doc, Chars(t), Chars(d)));
  if (node.IsNull()) return OutOfMemory();
  return node;
}

// The text is taken literally: "a&amp;b" stays seven characters and is not read as a reference.
// Without a document or memory the result is a null Node, not a Status.
Node Document::CreateTextNode(std::string_view text) {
  if (!state_) return {};
  return Adopted(state_, xmlNewDocTextLen(state_->doc, reinterpret_cast<const xmlChar*>(text.data()),
                                          static_cast<int>(text.size())));
}

Node Document::CreateComment(std::string_view text) {
  if (!state_) return {};
  return Adopted(state_, xmlNewDocComment(state_->doc, Chars(std::string(text))));
}

Node Document::CreateCDataSection(std::string_view text) {
  if (!state_) return {};
  return Adopted(state_, xmlNewCDataBlock(state_->doc, reinterpret_cast<const xmlChar*>(text.data()),
                                          static_cast<int>(text.size())));
}

// The source may belong to any document and is left as it was; the copy belongs to this one and
// starts without a parent. With `deep` false, <a x="1"><b/></a> gives <a x="1"/>.
Result<Node> Document::ImportNode(const Node& node, bool deep) {
  if (!state_ || node.IsNull()) return Status::Error(ErrorKind::Invalid, "No node.");
  xmlNodePtr source = Access::Raw(node);
  if (source->type == XML_DOCUMENT_NODE || source->type == XML_DTD_NODE) {
    return Status::Error(ErrorKind::Invalid, "A document or document type cannot be imported.");
  }
  // 1 copies the subtree, 2 the node with its attributes only.
  Node copy = Adopted(state_, xmlDocCopyNode(source, state_->doc, deep ? 1 : 2));
  if (copy.IsNull()) return OutOfMemory();
  return copy;
}

std::string Document::Xml() const { return state_ ? detail::NodeXml(*state_, DocNode(state_->doc)) : ""; }

XmlPieces::XmlPieces() = default;
XmlPieces::~XmlPieces() = default;
XmlPieces::XmlPieces(XmlPieces&&) noexcept = default;
XmlPieces& XmlPieces::operator=(XmlPieces&&) noexcept = default;

std::string Document::XmlReusing(XmlPieces& pieces) const {
  if (!state_) return "";
  // Pieces of another document name nodes of that one.
  if (pieces.state_ != state_) {
    pieces.pieces_.clear();
    // Holding the state keeps the nodes named by the pieces alive between calls, even when the
    // caller has dropped the document.
    pieces.state_ = state_;
  }
  return detail::DocumentXmlReusing(*state_, pieces.pieces_);
}

std::string Document::IndentedXml() const { return state_ ? detail::IndentedDocumentXml(*state_) : ""; }

Result<std::string> Document::SaveBytes() const {
  if (!state_) return Status::Error(ErrorKind::Invalid, "No document.");
  return Guarded([&]() -> Result<std::string> { return detail::DocumentBytes(*state_); });
}

Status Document::SaveToStream(Stream& stream) const {
  // The whole output is built before the first write, so a document that cannot be serialized
  // leaves the stream untouched.
  auto bytes = SaveBytes();
  if (!bytes.ok()) return bytes.status();
  return stream.Write(*bytes);
}

}  // namespace tellmar::xml
