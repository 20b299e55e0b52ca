// A tool of a tool-definition file: its TOOL element and what the generic tool reads from it
// (mark-up per platform, selected-text placeholders, insertion points, dialog and script).
//
//   <TOOLDEF>
//     <TOOL GUID="{...}" SCRIPT="card.js">
//       <MARKUP PLATFORM="wap:1.1|*" InvalidSelectionNodes="//p">
//         <![CDATA[<a href="#">]]><SELTEXT>Link</SELTEXT><![CDATA[</a>]]>
//         <INSERT id="0" InsertWhere="//p" InsertHow="insertReplaceSelection"/>
//       </MARKUP>
//     </TOOL>
//   </TOOLDEF>
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "com/Guid.h"
#include "interfaces/MunderLib.h"
#include "xml/Document.h"

namespace tellmar::mundertools {

/// The platform id of every device node's common form.
inline constexpr std::string_view kAllDevicesPlatform = "~alldevices:1.0";

/// The family id of `platformId`: the text up to and including its first '|' that is
/// followed by at least one more character, then '*' ("wap:1.1|openwave:3.1" gives
/// "wap:1.1|*"). None for an id without such a '|', the empty id included.
std::optional<std::string> FamilyPlatformId(std::string_view platformId);

/// The position an InsertHow name stands for, compared without regard to case;
/// insertInvalid for any other name.
MunderToolInsertHow InsertHowFromName(std::string_view name);

/// One insertion point of a MARKUP: an XPath over the page and where the mark-up goes
/// relative to the node it selects.
struct InsertionPoint {
  std::string expression;
  MunderToolInsertHow how = insertInvalid;
};

/// The TOOL element of a loaded definition file; the element keeps its document alive.
/// The methods that change it change the loaded copy only; the file is never written.
class ToolDefinition {
 public:
  /// Loads the definition file at `path` (without validation, never from the network) and
  /// keeps its first TOOL child of the TOOLDEF document element whose GUID attribute reads
  /// as `guid`. Fails when the file cannot be read or parsed, has another document element,
  /// or holds no such TOOL.
  static Result<ToolDefinition> Load(const std::string& path, const GUID& guid);

  /// The first MARKUP child whose PLATFORM equals `platformId` exactly; null when none.
  xml::Node Markup(std::string_view platformId) const;
  /// The MARKUP for `*platformId`, else for its family id, in which case `*platformId`
  /// becomes the family id. Null (and `*platformId` unchanged) when neither has one.
  xml::Node MarkupOrFamily(std::string* platformId) const;

  /// The mark-up of a MARKUP: its text (all text inside it, descendants included) without
  /// the white space at either end.
  static std::string MarkupText(const xml::Node& markup);
  /// Sets the text of every SELTEXT child of `markup` to `text`.
  static void SubstituteSelection(const xml::Node& markup, std::string_view text);
  /// True when `selectedText` is well-formed inside a wrapper element and has none of the
  /// nodes the MARKUP's InvalidSelectionNodes XPath names (below the wrapper).
  static bool IsSelectionValid(const xml::Node& markup, std::string_view selectedText);

  /// Insertion point `index`: the first INSERT whose id is `index` in decimal, under a
  /// MARKUP whose PLATFORM equals `platformId` exactly. InsertWhere defaults to "//*",
  /// InsertHow to "insertCollapseSelection". None when there is no such INSERT.
  std::optional<InsertionPoint> FindInsertionPoint(std::string_view platformId, int index) const;

  /// The TOOL's DIALOG and SCRIPT attributes ("" when absent).
  std::string Dialog() const;
  std::string Script() const;
  /// The path of the definition file it was loaded from.
  const std::string& Path() const { return path_; }

 private:
  ToolDefinition(xml::Node tool, std::string path) : tool_(std::move(tool)), path_(std::move(path)) {}

  xml::Node tool_;
  std::string path_;
};

}  // namespace tellmar::mundertools
