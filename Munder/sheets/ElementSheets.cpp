// Running a page element's property sheet on the page document and committing its result.
#include "sheets/ElementSheets.h"

#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/services/ShellServices.h"
#include "model/support/XmlDocument.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// Each edit function runs a sheet over one page element: the element must belong to the current
// DOM, a record is filled from it, the runner shows the sheet, and an accepted record is written
// back and committed. The anchor, key, event and timer sheets share one template for this path,
// while the select and page property sheets take their own. CommitSheetChanges ends the path by
// keeping the changed DOM or restoring it from the page text. It needs to know whether the page
// was valid before the write, so callers sample that first.
CWmlTaskHelper HelperOf(CMunderDoc& doc) {
  return CWmlTaskHelper(doc.GetScripts(), doc.GetXmlDocument().GetDomDocument());
}

// A node the sheets may change: an element of the document's DOM as it is now.
bool IsEditable(CMunderDoc& doc, Node element) {
  // The null test comes first, so a null node never reaches the calls on it. An element left over
  // from an earlier DOM is refused by the last test.
  return element && element.Type() == NodeType::Element && doc.GetXmlDocument().IsNodeOfDocument(element);
}

}  // namespace

// Call this after the DOM has been changed. A page that was already invalid, or a common form, is
// committed without validation, so earlier errors do not block an edit. False means the change was
// rolled back.
bool CommitSheetChanges(CMunderDoc& doc, bool wasValid) {
  CXmlDocument& xml = doc.GetXmlDocument();
  if (wasValid && !doc.IsCommonForm() && xml.Validate() != S_OK) {
    const std::string reason = xml.GetParseErrorText();
    GetPrompter().MessageBox("The changes were not made: the page would no longer be valid.\n\n" + reason, "",
                             MB_OK | MB_ICONEXCLAMATION, 0);
    // The DOM goes back to the page text, which never took the change.
    std::string markup;
    if (doc.GetMarkup(markup)) (void)xml.LoadXml(markup, TRUE);
    return false;
  }
  doc.CommitDomChanges();
  return true;
}

namespace {

// Data supplies ReadElement and WriteElement, and run returns whether the sheet was accepted. TRUE
// comes back on every path, also for a refused element or a cancelled sheet, so it does not tell
// that the page changed.
template <typename Data, typename Run>
BOOL RunTaskSheet(CMunderDoc& doc, Node element, ISheetRunner& runner, bool extensionTest, Run&& run) {
  if (!IsEditable(doc, element)) return TRUE;
  const CWmlTaskHelper helper = HelperOf(doc);
  BOOL viewSource = FALSE;
  // Whichever way the user answers, an extended element never gets a sheet.
  if (extensionTest && helper.IsExtendedElement(element, GetPrompter(), viewSource)) {
    if (viewSource && doc.GetSourceView() != nullptr) runner.ShowSourceView(doc);
    return TRUE;
  }
  Data data;
  (void)data.ReadElement(element, helper);
  if (!run(data)) return TRUE;
  const bool wasValid = doc.GetXmlDocument().IsValid();
  (void)data.WriteElement(element, helper);
  CommitSheetChanges(doc, wasValid);
  return TRUE;
}

}  // namespace

// The search begins at the node itself, so a text node inside a card climbs to that card, and a
// card finds itself. The result is null when no ancestor matches.
Node FindEnclosingElement(Node node, const std::string& name) {
  for (Node at = node; at; at = at.Parent()) {
    if (at.Type() == NodeType::Element && at.Name() == name) return at;
  }
  return Node();
}

BOOL EditAnchor(CMunderDoc& doc, Node element, ISheetRunner& runner) {
  return RunTaskSheet<CAnchorData>(doc, element, runner, true,
                                   [&](CAnchorData& d) { return runner.RunAnchorSheet(d); });
}

BOOL EditAssignKey(CMunderDoc& doc, Node element, ISheetRunner& runner) {
  return RunTaskSheet<CAssignKeyData>(doc, element, runner, true,
                                      [&](CAssignKeyData& d) { return runner.RunAssignKeySheet(d); });
}

BOOL EditAssignEvent(CMunderDoc& doc, Node element, ISheetRunner& runner) {
  return RunTaskSheet<CAssignEventData>(doc, element, runner, true,
                                        [&](CAssignEventData& d) { return runner.RunAssignEventSheet(d); });
}

// The extension search looks only below the element, and a timer's task sits in a sibling onevent,
// so the test is switched off here.
BOOL EditTimer(CMunderDoc& doc, Node element, ISheetRunner& runner) {
  return RunTaskSheet<CTimerData>(doc, element, runner, false, [&](CTimerData& d) { return runner.RunTimerSheet(d); });
}

BOOL EditSelectList(CMunderDoc& doc, Node element, ISheetRunner& runner) {
  if (!IsEditable(doc, element)) return TRUE;
  const CWmlTaskHelper helper = HelperOf(doc);
  IPageEntry* entry = doc.GetEntry();
  // A page without an entry gets the plain select sheet.
  const bool wap = entry != nullptr && entry->GetPlatformID().find("wap") != std::string::npos;
  bool ok = false;
  const bool wasValid = doc.GetXmlDocument().IsValid();
  if (wap) {
    CSelectWMLData data;
    (void)data.ReadElement(element, helper);
    if ((ok = runner.RunSelectWMLSheet(data))) (void)data.WriteElement(element, helper);
  } else {
    CSelectData data;
    (void)data.ReadElement(element, helper);
    if ((ok = runner.RunSelectSheet(data))) (void)data.WriteElement(element, helper);
  }
  if (ok) CommitSheetChanges(doc, wasValid);
  return TRUE;
}

BOOL EditPageProperties(CMunderDoc& doc, ISheetRunner& runner) {
  CPagePropertiesData data;
  ReadPageMeta(doc, data);
  if (runner.RunPagePropertiesSheet(data, doc.GetPlatformUI())) WritePageMeta(doc, data);
  return TRUE;
}
