// Editing building blocks shared by the markup services, text ranges, commands and the editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

/// Inserts parsed nodes (a pasted or dropped fragment) at a position. Blocks
/// landing inside a paragraph split it, so that no paragraph holds a block.
/// Returns the position after the inserted content.
long InsertFragmentAt(Document& document, long cp, std::vector<NodePtr> nodes);

/// The innermost block element (by the document's style answers) that holds
/// position `cp`, or null.
Element* BlockAt(const Document& document, long cp);

/// True when the element is shown as a block.
bool IsBlock(const Document& document, const Element& element);
/// True when the element is not displayed.
bool IsHiddenElement(const Document& document, const Element& element);
/// True for the outermost element of an editable region: editable, and its
/// parent is not (or it is the body of a document in design mode).
bool IsEditingHost(const Document& document, const Element& element);
/// True for a non-editable element standing in editable content: it is
/// selected, skipped and deleted as a whole.
bool IsAtomic(const Document& document, const Element& element);

/// True for the inline formatting elements the editor creates and removes.
bool IsFormattingName(std::string_view lowerName);

/// Removes formatting elements left empty around position `cp` (no children,
/// no id, class or data attributes), so that deleting text leaves no `<b></b>`.
void DropEmptyFormatting(Document& document, long cp);

/// A detached copy of an element without content and without the attributes
/// that must stay unique (id, data-wml-id) or that mark a placeholder.
ElementPtr CloneShallow(Document& document, const Element& element);

/// Splits `top` and every element between it and position `cp` at `cp`, and
/// returns the new second part of `top`. Levels where `cp` lies at an edge
/// are not split. With `keepEmpty` false, no split of `top` happens when `cp`
/// lies at its very start or end (null is returned); with true, an empty
/// second (or first) part is made.
ElementPtr SplitUpTo(Document& document, Element& top, long cp, bool keepEmpty);

/// Joins text block `first` (P, PRE, LI, a heading) with the next block
/// (white space between them dropped) when both are editable and of one
/// kind. Returns the position of the junction, or -1 when nothing was joined.
long JoinWithNext(Document& document, Element& first);

/// The previous (next) sibling element, skipping text that is only blanks.
Element* PreviousElementSibling(const Node& node);
Element* NextElementSibling(const Node& node);

/// True for a text node of blanks that only lays out the markup: next to a
/// block, or alone in a block or at the top. It holds no caret position.
bool IsLayoutBlank(const Document& document, const Text& text);

/// True when an element holds no visible text and no void element.
bool IsVisiblyEmpty(const Document& document, const Element& element);

/// HTML of the content between two positions, with the inline elements
/// around it (so copied bold text stays bold).
std::string RangeHtml(const Document& document, long from, long to);

}  // namespace tellmar::htmledit
