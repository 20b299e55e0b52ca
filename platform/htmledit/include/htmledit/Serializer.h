// Reading the document as HTML and as text: outerHTML, innerHTML and innerText.
#pragma once

#include <string>
#include <string_view>

#include "htmledit/Node.h"

namespace tellmar::htmledit {

/// HTML of a node. Tags are written in lower case; void elements (br, img,
/// base, ...) without an end tag and every other element with one; attribute
/// values double-quoted with & < > " escaped and LF, TAB, CR written as
/// character references; text with & < > escaped and U+00A0 as "&nbsp;";
/// the content of style and script as it is; comments and processing
/// instructions verbatim.
std::string OuterHtml(const Node& node);
/// HTML of an element's content (the top-level nodes for the root container).
std::string InnerHtml(const Element& element);

/// The content as the user reads it: hidden elements, comments and processing
/// instructions left out; white space collapsed as it renders (kept in
/// preformatted text); U+00A0 read as a blank; one LF for each BR and
/// between blocks; no LF at the start or the end.
std::string InnerText(const Element& element);

}  // namespace tellmar::htmledit
