// Reading a tool of a tool-definition file: lookups by platform, placeholders, insertion points.
#include "mundertools/ToolDefinition.h"

#include <strings.h>

#include "interfaces/MunderLibInfo.h"

namespace tellmar::mundertools {
namespace {

// Finds one TOOL element by GUID in an XML definition file and answers questions about it by
// platform id. Load picks the element, and the lookups then walk its children afresh on each call,
// so text written into a node shows up in later answers. For a selection the order is
// IsSelectionValid, SubstituteSelection, then MarkupText, as the proxy's GetMarkup does it.
// Element and attribute names are matched with case, while the names of insertion modes are not.
constexpr std::string_view kToolDef = "TOOLDEF";
constexpr std::string_view kTool = "TOOL";
constexpr std::string_view kMarkup = "MARKUP";
constexpr std::string_view kSelText = "SELTEXT";
constexpr std::string_view kInsert = "INSERT";

// The type is tested too, so that text, comments and other non-element children are passed over.
bool IsElement(const xml::Node& node, std::string_view name) {
  return node.Type() == xml::NodeType::Element && node.Name() == name;
}

// The sizes are compared first, so "ab" never matches the start of "abc", and strncasecmp stays
// inside views that may have no terminating zero.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The result is a view into the argument and lives no longer than its text. For "\n a b \n" first
// is 2 and the last kept character is at 4, which gives length 3, "a b".
std::string_view TrimXmlSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  std::size_t first = text.find_first_not_of(kSpace);
  // Blank text has to leave here, since substr with npos would throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

// Cuts after the first bar and adds a star: "A|B|C" gives "A|*". An id with no bar, or with
// nothing after it as in "A|", has no family.
std::optional<std::string> FamilyPlatformId(std::string_view platformId) {
  std::size_t bar = platformId.find('|');
  if (bar == std::string_view::npos || bar + 1 >= platformId.size()) return std::nullopt;
  return std::string(platformId.substr(0, bar + 1)) + "*";
}

MunderToolInsertHow InsertHowFromName(std::string_view name) {
  // The names are MunderLib's own, so they are read from its descriptor.
  for (const com::EnumInfo& info : munderlib::Library().enums) {
    if (std::string_view(info.name) != "MunderToolInsertHow") continue;
    for (const com::EnumValueInfo& value : info.values) {
      if (SameNameIgnoringCase(value.name, name)) return static_cast<MunderToolInsertHow>(value.value);
    }
  }
  // An unknown name is no error here; the caller gets insertInvalid as an ordinary value.
  return insertInvalid;
}

// Only TOOL elements directly under the root count, and the first with the GUID wins.
Result<ToolDefinition> ToolDefinition::Load(const std::string& path, const GUID& guid) {
  auto document = xml::Document::ParseFile(path);
  if (!document) return document.status();
  xml::Node root = document->Root();
  if (!IsElement(root, kToolDef)) {
    return Status::Error(ErrorKind::Invalid, path + ": the document element is not " + std::string(kToolDef));
  }
  for (const xml::Node& child : root.ChildNodes()) {
    if (!IsElement(child, kTool)) continue;
    auto toolGuid = com::ParseGuid(child.GetAttribute("GUID"));
    // A GUID that does not parse rules out just its own TOOL, so the tools after it can still be
    // found.
    if (toolGuid && *toolGuid == guid) return ToolDefinition(child, path);
  }
  return Status::Error(ErrorKind::NotFound, path + ": no tool " + com::FormatGuid(guid));
}

xml::Node ToolDefinition::Markup(std::string_view platformId) const {
  for (const xml::Node& child : tool_.ChildNodes()) {
    // HasAttribute keeps an element without PLATFORM from matching an empty platform id.
    if (IsElement(child, kMarkup) && child.HasAttribute("PLATFORM") && child.GetAttribute("PLATFORM") == platformId) {
      return child;
    }
  }
  return {};
}

// The id is both input and output: it becomes the family id only when the family's mark-up was the
// one found, and is otherwise left alone. GetMarkup compares it afterwards to learn which platform
// it was really served. An exact match always comes before the family.
xml::Node ToolDefinition::MarkupOrFamily(std::string* platformId) const {
  xml::Node markup = Markup(*platformId);
  if (markup) return markup;
  auto family = FamilyPlatformId(*platformId);
  if (!family) return {};
  markup = Markup(*family);
  if (markup) *platformId = std::move(*family);
  return markup;
}

// The trimmed view is copied into a string before the full expression ends, while the text it
// refers to still exists.
std::string ToolDefinition::MarkupText(const xml::Node& markup) { return std::string(TrimXmlSpace(markup.Text())); }

// Fills each SELTEXT that is a direct child; one nested deeper is not reached.
void ToolDefinition::SubstituteSelection(const xml::Node& markup, std::string_view text) {
  for (xml::Node child : markup.ChildNodes()) {
    if (IsElement(child, kSelText)) (void)child.SetText(text);  // an element always takes text
  }
}

bool ToolDefinition::IsSelectionValid(const xml::Node& markup, std::string_view selectedText) {
  // The wrapper gives the selection a single root, so a fragment such as "a<b>c</b>" can be parsed
  // as a document.
  std::string wrapped = "<TOOLSELTEXT>";
  wrapped.append(selectedText);
  wrapped.append("</TOOLSELTEXT>");
  auto parsed = xml::Document::Parse(wrapped);
  if (!parsed) return false;
  if (!markup.HasAttribute("InvalidSelectionNodes")) return true;
  std::string invalid = markup.GetAttribute("InvalidSelectionNodes");
  // The query is tied to the wrapper: "//B" becomes "/TOOLSELTEXT//B" and finds B at any depth,
  // while "B" becomes "/TOOLSELTEXT/B" and finds only top-level ones.
  std::string query = invalid.starts_with('/') ? "/TOOLSELTEXT" + invalid : "/TOOLSELTEXT/" + invalid;
  auto wrapper = parsed->AsNode().SelectSingleNode("/TOOLSELTEXT");
  if (!wrapper || !*wrapper) return false;
  auto found = wrapper->SelectNodes(query);
  // A query that fails counts as an invalid selection, the same as one that finds a forbidden
  // node.
  return found && found->empty();
}

// Takes the platform id as given, with no step to the family. Unlike Markup it goes on to further
// MARKUP elements of the same platform when the first lacks the index.
std::optional<InsertionPoint> ToolDefinition::FindInsertionPoint(std::string_view platformId, int index) const {
  const std::string id = std::to_string(index);
  for (const xml::Node& markup : tool_.ChildNodes()) {
    if (!IsElement(markup, kMarkup) || !markup.HasAttribute("PLATFORM") ||
        markup.GetAttribute("PLATFORM") != platformId) {
      continue;
    }
    for (const xml::Node& insert : markup.ChildNodes()) {
      // Ids are compared as text, so index 1 matches "1" but not "01".
      if (!IsElement(insert, kInsert) || !insert.HasAttribute("id") || insert.GetAttribute("id") != id) continue;
      InsertionPoint point;
      point.expression = insert.HasAttribute("InsertWhere") ? insert.GetAttribute("InsertWhere") : "//*";
      // The default mode is used only when InsertHow is absent; a name that is present but unknown
      // yields insertInvalid.
      point.how = InsertHowFromName(insert.HasAttribute("InsertHow") ? insert.GetAttribute("InsertHow")
                                                                     : "insertCollapseSelection");
      return point;
    }
  }
  return std::nullopt;
}

// The proxy reads an empty answer as "no dialog" and only then turns to Script, so a dialog wins
// when both are given.
std::string ToolDefinition::Dialog() const { return tool_.GetAttribute("DIALOG"); }
std::string ToolDefinition::Script() const { return tool_.GetAttribute("SCRIPT"); }

}  // namespace tellmar::mundertools
