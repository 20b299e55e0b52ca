// Running a page element's property sheet on the page document and committing its result.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "sheets/ElementSheetData.h"
#include "sheets/PageHead.h"
#include "sheets/SelectSheetData.h"
#include "xml/Node.h"

class CMunderDoc;

/// Shows the sheets: the wx dialogs in the program, a scripted fake in
/// tests. Each Run edits the record and answers true for OK.
class ISheetRunner {
 public:
  virtual ~ISheetRunner() = default;
  virtual bool RunAnchorSheet(CAnchorData& data) = 0;
  virtual bool RunAssignKeySheet(CAssignKeyData& data) = 0;
  virtual bool RunAssignEventSheet(CAssignEventData& data) = 0;
  virtual bool RunTimerSheet(CTimerData& data) = 0;
  virtual bool RunSelectSheet(CSelectData& data) = 0;
  virtual bool RunSelectWMLSheet(CSelectWMLData& data) = 0;
  virtual bool RunPagePropertiesSheet(CPagePropertiesData& data, DWORD platformUI) = 0;
  /// The page window shows its source view with the focus (after the
  /// extension question was answered Yes).
  virtual void ShowSourceView(CMunderDoc& doc) = 0;
};

/// The nearest element, `node` itself included, named `name`, walking up;
/// null when there is none. The design view's context menu finds the
/// element of "Anchor Properties" ("anchor"), "Do Properties" ("do"),
/// "OnEvent Properties" ("onevent"), "Timer Properties" ("timer") and
/// "Select Properties" ("select") this way from the DOM's current node.
tellmar::xml::Node FindEnclosingElement(tellmar::xml::Node node, const std::string& name);

/// Commits the DOM as one undoable change. When the page was valid
/// (`wasValid`) and the change made it invalid, the user is told why and the
/// DOM is parsed from the page text again, so nothing changes; false then.
bool CommitSheetChanges(CMunderDoc& doc, bool wasValid);

/// Each runs its sheet on `element` (of the document's DOM) and, on OK,
/// writes the record into it and commits the DOM as one undoable change.
/// An anchor, do or onevent holding exit, spawn or throw gets the "Extended
/// Element" question instead, and is not changed. TRUE, as the menu expects.
BOOL EditAnchor(CMunderDoc& doc, tellmar::xml::Node element, ISheetRunner& runner);
BOOL EditAssignKey(CMunderDoc& doc, tellmar::xml::Node element, ISheetRunner& runner);
BOOL EditAssignEvent(CMunderDoc& doc, tellmar::xml::Node element, ISheetRunner& runner);
BOOL EditTimer(CMunderDoc& doc, tellmar::xml::Node element, ISheetRunner& runner);
/// The WML sheet for a platform id that contains "wap", else the HTML-style one.
BOOL EditSelectList(CMunderDoc& doc, tellmar::xml::Node element, ISheetRunner& runner);
/// The page properties sheet: read, run, and on OK write the head and commit.
BOOL EditPageProperties(CMunderDoc& doc, ISheetRunner& runner);
