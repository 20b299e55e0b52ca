// The design view's context menu: the standard entries and the element commands the construct at the caret adds.
#pragma once

#include <string>
#include <vector>

#include "xml/Node.h"

/// Command ids of the design view's context menu (the program's menu ids).
namespace context_cmd {
inline constexpr unsigned kSeparator = 0;
inline constexpr unsigned kCut = 57635;
inline constexpr unsigned kCopy = 57634;
inline constexpr unsigned kPaste = 57637;
inline constexpr unsigned kSelectAll = 57642;
inline constexpr unsigned kFont = 32825;
inline constexpr unsigned kParagraph = 32804;
inline constexpr unsigned kBulletsNumbering = 32805;
inline constexpr unsigned kPageProperties = 32790;
inline constexpr unsigned kViewSource = 32808;
inline constexpr unsigned kFollowAnchor = 32922;
inline constexpr unsigned kFollowLink = 32888;
inline constexpr unsigned kEditComment = 32923;
inline constexpr unsigned kEditScript = 32924;
inline constexpr unsigned kSelectListProperties = 32915;
inline constexpr unsigned kAssignKeyProperties = 32916;
inline constexpr unsigned kAssignEventProperties = 32917;
inline constexpr unsigned kTimerProperties = 32918;
inline constexpr unsigned kAnchorProperties = 32919;
inline constexpr unsigned kLinkProperties = 32920;
inline constexpr unsigned kImageProperties = 32921;
}  // namespace context_cmd

/// One entry of a menu: a command and its text, or a separator (id 0).
struct ContextMenuEntry {
  unsigned id = context_cmd::kSeparator;
  std::string text;
};

/// The element commands for the construct at `current` (the page DOM's
/// current node) and its ancestors, separators included, in menu order;
/// empty when there is none. Node names are compared exactly.
std::vector<ContextMenuEntry> ContextMenuElementEntries(const tellmar::xml::Node& current);

/// The whole context menu: the standard entries with the element entries of
/// `current` inserted before "Page Properties...".
std::vector<ContextMenuEntry> BuildContextMenuEntries(const tellmar::xml::Node& current);

/// The node names the property commands edit ("select", "do", ...); empty
/// for any other id.
std::string ContextCommandNodeName(unsigned id);
