// Writing nodes and documents as XML text and bytes.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <unordered_map>

#include "DocState.h"
#include "base/Result.h"

namespace tellmar::xml::detail {

/// The node as UTF-8 XML text (the document node with its declaration when
/// it has one, and a line feed after each top-level node).
std::string NodeXml(const DocState& state, xmlNodePtr node);

/// The same text as NodeXml of the document node, with the text of each
/// child of the document element taken from `pieces` when that node was
/// written before; `pieces` then holds the children written now.
std::string DocumentXmlReusing(const DocState& state, std::unordered_map<const void*, std::string>& pieces);

/// The whole document as the bytes of a file: the same text, encoded as its
/// XML declaration says.
Result<std::string> DocumentBytes(const DocState& state);

/// The document laid out for people (see Document::IndentedXml).
std::string IndentedDocumentXml(const DocState& state);

/// The encoding the declaration names, or "" when it names none.
std::string DeclaredEncoding(const std::string& declaration);

}  // namespace tellmar::xml::detail
