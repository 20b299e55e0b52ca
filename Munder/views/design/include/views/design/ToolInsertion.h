// Tool insertion in the design view: the pending tool, its mark-up for the page's platform, where it goes and the insertion.
#pragma once

#include <optional>
#include <string>

#include "com/Unknown.h"
#include "interfaces/MunderLib.h"
#include "views/design/DesignContext.h"
#include "views/design/ToolObjects.h"

/// The design view's pending tool and its insertion, working through the
/// view's narrow context: the page document for the platform, the mark-up
/// and the markers, the prompter for what went wrong.
class CToolInsertion {
 public:
  explicit CToolInsertion(IDesignContext& context) : context_(context) {}

  /// Creates the tool keyed `toolId` (a GUID in braces; anything else is
  /// refused before any lookup) and keeps it pending when it serves the
  /// page's platform, or else the all-devices platform. Releases a tool
  /// still pending first. FALSE (nothing pending) otherwise.
  BOOL SetPendingTool(const std::string& toolId);
  IMunderTool* GetPendingTool() const { return pendingTool_.Get(); }
  void ReleasePendingTool() { pendingTool_.Reset(); }
  /// One insertion with the pending tool: the view committed, the tool
  /// activated and asked for mark-up (the all-devices mark-up converted for
  /// the page when it has none for the page's platform), the caret placed
  /// where the tool asks, the mark-up inserted with validation (selected
  /// afterwards with `select`). The tool is released in every case. TRUE
  /// when the page took the mark-up.
  BOOL InsertPendingTool(bool select);
  /// A tool handed in by id (a paste of its text, a click in the Tools
  /// Explorer): inserted at the caret, or the user told that the tool does
  /// not serve the page and the caret put back into a paragraph.
  BOOL InsertToolById(const std::string& toolId);
  /// Moves the page DOM's caret marker where the pending tool's insertion
  /// expressions for `platformId` point, nearest the user's caret, and
  /// commits the DOM. TRUE also when the tool gives no expression (the caret
  /// stays); FALSE when none matches or the page has no DOM. Mark-up that
  /// replaces the selection goes only inside a node the expressions name:
  /// with the caret beside such nodes it goes into a new one there
  /// (`GetWrapElement`), elsewhere the tool is refused (`GetRefusal` says why).
  BOOL PlaceCaretForTool(BSTR platformId);
  /// Why the last placement refused the tool; empty when it did not say.
  const std::string& GetRefusal() const { return refusal_; }
  /// The element the last placement puts the mark-up in, new; empty for none.
  const std::string& GetWrapElement() const { return wrapIn_; }
  /// Converts mark-up of the all-devices form for the platform `platformId`
  /// through that platform's publisher; the content of the result's
  /// document element into `out`. FALSE when any step fails.
  BOOL TransformCommonFormMarkup(const std::string& markup, const std::string& platformId, std::string& out);
  /// The tool objects behind the OBJECT elements of inserted tools.
  CToolObjects& GetToolObjects() { return objects_; }

 private:
  // PlaceCaretForTool; where the caret can be placed in the page text alone
  // and `placed` is given, that text goes there, not committed.
  BOOL PlaceCaret(BSTR platformId, std::optional<std::string>* placed);
  void MoveCaretMarkerForTool(const tellmar::xml::Node& node, const tellmar::xml::Node& anchor, int how);
  void ShowMessage(const std::string& text, UINT flags);

  IDesignContext& context_;
  tellmar::com::ComPtr<IMunderTool> pendingTool_;
  std::string refusal_;
  std::string wrapIn_;
  CToolObjects objects_{context_};
};

/// The page text as last committed has a caret marker, or a start marker
/// with an end marker after it: mark-up put in goes somewhere.
bool HasInsertionPlace(CMunderDoc* page);
