// Parsing bytes into a document under the layer's safety rules.
#pragma once

#include <libxml/parser.h>

#include <string_view>

#include "xml/Document.h"

namespace tellmar::xml::detail {

/// Parses `data`. With `isText` the data is UTF-8 text whose declared
/// encoding is not applied; otherwise the parser detects the encoding.
Result<Document> ParseData(std::string_view data, bool isText, const ParseOptions& options, ParseError* error);

/// What xmlCtxtReadMemory does, but a document that is not well-formed is
/// freed by FreeDocument (its DTD may share the cache's tables), not by
/// libxml2.
xmlDocPtr ReadDocument(xmlParserCtxtPtr ctxt, std::string_view data, const char* url, const char* encoding,
                       int options);

/// The XML declaration at the very start of `data` (after a byte order mark),
/// as text, or "" when there is none. Works for UTF-8 and UTF-16 bytes.
std::string LeadingDeclaration(std::string_view data);

/// Characters from the start of `data` to the given 1-based line and column.
int CharacterOffset(std::string_view data, int line, int column);

}  // namespace tellmar::xml::detail
