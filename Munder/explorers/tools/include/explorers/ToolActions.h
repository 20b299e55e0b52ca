// A tool click and a tool drag: what the Tools Explorer hands to the active page's design view.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/WinTypes.h"
#include "explorers/ToolInfo.h"

/// What a tool click or drag needs from the open pages; the main frame fills
/// it. A hook left empty counts as "nothing there" (no pending tools, no page).
struct ToolInsertionHooks {
  /// Every design view lets go of a tool an earlier drag left pending.
  std::function<void()> releasePendingTools;
  /// A page window is active.
  std::function<bool()> hasActiveDocument;
  /// The active page's design view is its active view.
  std::function<bool()> isDesignViewActive;
  /// Gives the active page's design view the keyboard focus (the grid never
  /// keeps it while a page is open).
  std::function<void()> focusActiveView;
  /// Gives the active page's design view the keyboard focus and inserts the
  /// tool keyed `toolId` there (the pending-tool path of a paste, without the
  /// clipboard); the design view tells the user when it fails.
  std::function<void(const std::string& toolId)> insertTool;
};

/// The message of a click while the active view is not a design view.
inline constexpr const char* kToolNeedsDesignView = "This tool can only be inserted into the design view.";

/// A click on `tool`: pending tools are released; with no page open nothing
/// happens (FALSE); when the active view is not a design view the user is told
/// so (FALSE); otherwise the tool goes to the design view (TRUE). The system
/// clipboard is left alone.
BOOL ClickTool(const CToolInfo& tool, const ToolInsertionHooks& hooks);

/// The start of a drag of `tool`: pending tools are released and the text the
/// drag carries is returned ("MUNDERTOOL:" and the key name); none for a key
/// name the transfer text cannot hold.
std::optional<std::string> BeginToolDrag(const CToolInfo& tool, const ToolInsertionHooks& hooks);
