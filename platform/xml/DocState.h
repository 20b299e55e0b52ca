// Shared ownership of one libxml2 document and of the nodes detached from it.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "xml/Document.h"
#include "xml/Node.h"

namespace tellmar::xml::detail {

/// Where the element children of the document element lie in a text.
struct ChildSpan {
  std::size_t begin = 0;  ///< at its "<"
  std::size_t end = 0;    ///< after its end tag
};

struct TopLevel {
  std::size_t contentBegin = 0;  ///< after the document element's start tag
  std::size_t contentEnd = 0;    ///< at its end tag
  std::vector<ChildSpan> children;
};

/// One parsed or created document. Every handle holds it, so a node never
/// outlives the memory it lives in. Nodes we create or cut out of the tree are
/// kept in `detached` and freed with the document, never one by one, which is
/// why this layer never calls a libxml2 function that frees or merges nodes.
struct DocState {
  explicit DocState(xmlDocPtr document);
  ~DocState();
  DocState(const DocState&) = delete;
  DocState& operator=(const DocState&) = delete;

  /// Keeps `node` (created here or unlinked from the tree) until the end.
  void Adopt(xmlNodePtr node) { detached.insert(node); }

  xmlDocPtr doc;
  std::unordered_set<xmlNodePtr> detached;
  /// The XML declaration as written, "" when the document has none; libxml2
  /// keeps no trace of whether the text had one.
  std::string declaration;
  /// The folders the parse allowed, kept for a later validation's DTD load.
  std::vector<std::string> allowedRoots;
  /// The text a re-parse last left the document standing for, with its top
  /// level (Reparse.cpp): the next re-parse from that text reads no more of
  /// it than the change.
  std::string reparsedText;
  std::optional<TopLevel> reparsedTop;
};

/// How many times this thread has read the top level of a whole text for a
/// re-parse: a re-parse from the text the last one left reads only its change.
std::size_t TopLevelScans();

/// The one place that builds handles from raw pointers and back.
struct Access {
  static Node MakeNode(const std::shared_ptr<DocState>& state, xmlNodePtr node) {
    return node ? Node(state, node) : Node();
  }
  static Document MakeDocument(std::shared_ptr<DocState> state) { return Document(std::move(state)); }
  static const std::shared_ptr<DocState>& State(const Node& node) { return node.doc_; }
  static const std::shared_ptr<DocState>& State(const Document& doc) { return doc.state_; }
  static xmlNodePtr Raw(const Node& node) { return node.node_; }
};

/// The document as a node (libxml2 lays out both records alike).
inline xmlNodePtr DocNode(xmlDocPtr doc) { return reinterpret_cast<xmlNodePtr>(doc); }

/// A new document with no nodes, its text encoding noted as UTF-8 so that
/// non-ASCII attribute text is written as characters, not references.
std::shared_ptr<DocState> NewEmptyState();

}  // namespace tellmar::xml::detail
