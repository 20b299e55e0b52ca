// Dropping white-space-only text while a document is parsed, by one rule for whole text nodes.
#pragma once

#include <libxml/parser.h>

namespace tellmar::xml::detail {

/// Makes the parse drop the white-space-only text nodes a document does not
/// keep. libxml2's own dropping judges each piece of text as it reads it, so
/// text split by a character or entity reference had its blank tail judged
/// apart from the rest, and the text written from the tree read back as
/// another tree. Here each text node is judged whole, once it ends: it stays
/// under xml:space="preserve" and in elements the DTD gives mixed content; it
/// goes in elements the DTD gives element content; elsewhere it stays when it
/// is its element's only content or when its element begins with text, and
/// goes otherwise. Parse without XML_PARSE_NOBLANKS.
void InstallBlankTextDropping(xmlParserCtxtPtr ctxt);

}  // namespace tellmar::xml::detail
