// The caret and selection markers: processing instructions carried inside the page text.
//
// A page text carries no marker, one caret marker, or a start marker followed
// later by an end marker (a selection). They travel between the views, the
// document, the undo store, the tools and the simulators, and never reach a
// saved file. A marker is exactly one of the three instructions below: text
// that merely contains a marker's name is not one.
#pragma once

#include <string>
#include <string_view>

#include "xml/Node.h"

/// The forms of one marker.
struct MarkerForm {
  std::string_view instruction;  ///< in the page text, one blank before "?>"
  std::string_view name;         ///< the instruction's name (its target)
  std::string_view query;        ///< the XPath that finds it in a page DOM
  std::string_view hidden;       ///< the hidden element the views' HTML carries in its place
};

inline constexpr MarkerForm kCaretMarker{"<?ZORVEKTELLMAR_CARET ?>", "ZORVEKTELLMAR_CARET",
                                         "//processing-instruction('ZORVEKTELLMAR_CARET')",
                                         "<SPAN ID='ZORVEKTELLMAR_CARET' STYLE='display: none;'></SPAN>"};
inline constexpr MarkerForm kStartMarker{"<?ZORVEKTELLMAR_START ?>", "ZORVEKTELLMAR_START",
                                         "//processing-instruction('ZORVEKTELLMAR_START')",
                                         "<SPAN ID='ZORVEKTELLMAR_START' STYLE='display: none;'></SPAN>"};
inline constexpr MarkerForm kEndMarker{"<?ZORVEKTELLMAR_END ?>", "ZORVEKTELLMAR_END",
                                       "//processing-instruction('ZORVEKTELLMAR_END')",
                                       "<SPAN ID='ZORVEKTELLMAR_END' STYLE='display: none;'></SPAN>"};

/// Where the next `instruction` (a whole instruction's text, "<?" first)
/// begins in `text` at or after `from`, or npos. It is looked for by what
/// follows its "<?": a search for its "<" would stop at every tag.
std::size_t FindInstruction(std::string_view text, std::string_view instruction, std::size_t from = 0);

/// Removes every occurrence of the caret, start and end instructions, in that order.
void StripMarkers(std::string& text);

/// Takes the markers out of `text` and reports where they stood (byte
/// offsets; -1 when absent; null pointers are skipped). The first caret
/// instruction wins: when there is one, only it is removed. Otherwise the
/// first start instruction is removed, then the first end instruction of the
/// shortened text, whose offset is counted in that shortened text.
void ExtractMarkers(std::string& text, int* caret, int* start, int* end);

/// True for a processing instruction named exactly as one of the three markers.
bool IsMarkerInstruction(const tellmar::xml::Node& node);

/// The node the markers of a parsed page point at, or a null node: the
/// caret's parent; else, with both a start and an end marker, the node after
/// the start marker (an element or comment itself, a text node or instruction
/// its parent), or, when the start marker is its parent's last child, that
/// parent if the node before the end marker is or stands for it (a text node
/// or marker stands for its parent). `document` is any node of the page.
tellmar::xml::Node FindMarkedNode(const tellmar::xml::Node& document);

/// Whether `text` names any of the three markers: a page parsed from a text
/// that names none holds no marker, and FindMarkedNode need not walk it.
bool NamesAnyMarker(std::string_view text);
