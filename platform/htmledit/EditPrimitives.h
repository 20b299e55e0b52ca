// Editing building blocks shared by the markup services, text ranges and the editor.
#pragma once

#include <string_view>

#include "htmledit/Document.h"

namespace tellmar::htmledit {

/// How a range deletion tidies up: markup deletion removes exactly what lies
/// between the ends; a replacing deletion (new content follows at once) also
/// joins two sibling blocks of one kind that the ends lie in (two
/// paragraphs); an editing deletion in addition drops formatting elements it
/// left empty.
enum class DeleteMode { Markup, Replace, Edit };

/// Removes the content between stream positions `from` and `to`: characters
/// and nodes wholly inside go, elements only partly inside keep their tags.
/// Returns the collapsed position.
long DeleteRange(Document& document, long from, long to, DeleteMode mode);

/// Inserts text at a stream position, each LF as a BR and CR dropped.
/// Returns the position after the inserted content.
long InsertPlainText(Document& document, long cp, std::string_view text);

/// Inserts a detached node at a stream position (splitting a text node
/// there). Returns the position after it.
long InsertNodeAt(Document& document, long cp, NodePtr node);

/// The innermost block element (by the document's style answers) that holds
/// position `cp`, or null.
Element* BlockAt(const Document& document, long cp);

/// True for the inline formatting elements the editor creates and removes.
bool IsFormattingName(std::string_view lowerName);

/// Removes formatting elements left empty around position `cp` (no children,
/// no id, class or data attributes), so that deleting text leaves no `<b></b>`.
void DropEmptyFormatting(Document& document, long cp);

}  // namespace tellmar::htmledit
