// A tool click and a tool drag: what the Tools Explorer hands to the active page's design view.
#include "explorers/ToolActions.h"

#include "explorers/ToolTransferText.h"
#include "model/services/ShellServices.h"

namespace {

void ReleasePending(const ToolInsertionHooks& hooks) {
  if (hooks.releasePendingTools) hooks.releasePendingTools();
}

// The transfer text as the design view reads it: up to its terminating zero.
std::optional<std::string> TransferText(const CToolInfo& tool) {
  const auto block = MakeToolTransferText(tool.m_strKeyName);
  if (!block) return std::nullopt;
  return std::string(block->data());
}

}  // namespace

BOOL ClickTool(const CToolInfo& tool, const ToolInsertionHooks& hooks) {
  ReleasePending(hooks);
  if (!hooks.hasActiveDocument || !hooks.hasActiveDocument()) return FALSE;
  if (!hooks.isDesignViewActive || !hooks.isDesignViewActive()) {
    GetPrompter().MessageBox(kToolNeedsDesignView, "", MB_OK | MB_ICONERROR, 0);
    return FALSE;
  }
  // The design view gets exactly what it would have read from a paste: the key after the prefix.
  const auto text = TransferText(tool);
  const auto key = text ? ToolKeyFromTransferText(*text) : std::nullopt;
  if (!key || !hooks.insertTool) return FALSE;
  hooks.insertTool(*key);
  return TRUE;
}

std::optional<std::string> BeginToolDrag(const CToolInfo& tool, const ToolInsertionHooks& hooks) {
  ReleasePending(hooks);
  return TransferText(tool);
}
