// The design view's context menu as data: the standard entries and the construct entries read from the page DOM.
#include "views/ContextMenu.h"

#include "model/text/ScriptLibrary.h"

namespace {

using tellmar::xml::Node;
using tellmar::xml::NodeType;

// What the caret stands in, one bit per construct.
enum Construct : unsigned {
  kAnchor = 1u << 0,
  kLink = 1u << 1,
  kComment = 1u << 2,
  kScript = 1u << 3,
  kSelect = 1u << 4,
  kDo = 1u << 5,
  kOnEvent = 1u << 6,
  kTimer = 1u << 7,
  kImage = 1u << 8,
};

struct ElementCommand {
  unsigned construct;
  unsigned id;
  const char* nodeName;
  const char* text;
};

// The follow and edit commands, each followed by its own separator.
constexpr ElementCommand kLeadCommands[] = {
    {kAnchor, context_cmd::kFollowAnchor, "anchor", "Follow Anchor..."},
    {kLink, context_cmd::kFollowLink, "a", "Follow Link..."},
    {kComment, context_cmd::kEditComment, nullptr, "Edit Comment..."},
    {kScript, context_cmd::kEditScript, nullptr, "Edit Script..."},
};

// The property commands, one separator after the last one inserted.
constexpr ElementCommand kPropertyCommands[] = {
    {kSelect, context_cmd::kSelectListProperties, "select", "Select List Properties..."},
    {kDo, context_cmd::kAssignKeyProperties, "do", "Assign Key Properties..."},
    {kOnEvent, context_cmd::kAssignEventProperties, "onevent", "Assign Event Properties..."},
    {kTimer, context_cmd::kTimerProperties, "timer", "Timer Properties..."},
    {kAnchor, context_cmd::kAnchorProperties, "anchor", "Anchor Properties..."},
    {kLink, context_cmd::kLinkProperties, "a", "Link Properties..."},
    {kImage, context_cmd::kImageProperties, "img", "Image Properties..."},
};

// Gives the single bit for this one node, or 0 for text and for elements with no command. The
// caller combines the bits of nested nodes.
unsigned ClassifyNode(const Node& node) {
  if (node.Type() == NodeType::Comment) {
    // Scripts can stand in the page DOM as comment nodes, so the comment's text decides: one that
    // the script library recognises gets Edit Script, any other Edit Comment.
    return CScriptLibrary::ClassifyScriptText(node.Value()) == CScriptLibrary::kNoScript ? kComment : kScript;
  }
  if (node.Type() != NodeType::Element) return 0;
  const std::string name = node.Name();
  if (name == "img") return kImage;
  // The property table doubles as the map from element name to construct, so each of its rows
  // needs a nodeName. A null one, as the lead table has, must not be put there.
  for (const ElementCommand& command : kPropertyCommands) {
    if (name == command.nodeName) return command.construct;
  }
  return 0;
}

}  // namespace

std::vector<ContextMenuEntry> ContextMenuElementEntries(const Node& current) {
  unsigned constructs = 0;
  // Ancestors count too. With the caret on an img inside an a, the bits are 256 | 2 = 258, and the
  // menu gets Follow Link, a separator, Link Properties, Image Properties and a separator. An
  // empty node gives no bits and so no entries.
  for (Node node = current; node && node.Type() != NodeType::Document; node = node.Parent()) {
    constructs |= ClassifyNode(node);
  }
  std::vector<ContextMenuEntry> entries;
  for (const ElementCommand& command : kLeadCommands) {
    if (!(constructs & command.construct)) continue;
    entries.push_back({command.id, command.text});
    entries.push_back({});
  }
  bool anyProperty = false;
  for (const ElementCommand& command : kPropertyCommands) {
    if (!(constructs & command.construct)) continue;
    entries.push_back({command.id, command.text});
    anyProperty = true;
  }
  // Added only after a property command, as the entries before this point already end in a
  // separator and a second one would stand right behind it.
  if (anyProperty) entries.push_back({});
  return entries;
}

std::vector<ContextMenuEntry> BuildContextMenuEntries(const Node& current) {
  using namespace context_cmd;
  std::vector<ContextMenuEntry> entries = {
      {kCut, "Cut"},
      {kCopy, "Copy"},
      {kPaste, "Paste"},
      {},
      {kSelectAll, "&Select All"},
      {},
      {kFont, "Font..."},
      {kParagraph, "Paragaph..."},
      {kBulletsNumbering, "Bullets and Numbering..."},
      {},
  };
  // The returned vector lives until the loop ends, so its entries can be moved out. They land
  // between the fixed formatting entries and Page Properties.
  for (ContextMenuEntry& entry : ContextMenuElementEntries(current)) entries.push_back(std::move(entry));
  entries.push_back({kPageProperties, "Page Properties..."});
  entries.push_back({});
  entries.push_back({kViewSource, "View So&urce\tCtrl+W"});
  return entries;
}

// Searches the property commands only: the Timer Properties id gives "timer", while the follow and
// edit commands, like unknown ids, give an empty string.
std::string ContextCommandNodeName(unsigned id) {
  for (const ElementCommand& command : kPropertyCommands) {
    if (command.id == id) return command.nodeName;
  }
  return std::string();
}
