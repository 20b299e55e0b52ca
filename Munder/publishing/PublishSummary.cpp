// The rows of the publishing summaries: their texts, their order and what their check boxes decide.
#include "publishing/PublishSummary.h"

#include "model/catalogue/Catalogue.h"
#include "model/catalogue/PlatformInfo.h"
#include "model/catalogue/PlatformMap.h"
#include "model/publishing/PublishingEngine.h"
#include "model/services/Application.h"
#include "model/services/ShellServices.h"

// Turns publish entries into summary rows, sorts those rows and writes the check marks back to the
// entries. MakeRows copies each entry's texts into a row but keeps a pointer to the entry, so the
// entry must outlive the row for as long as ApplyChecks may use it. Compare works on the copied
// texts and falls back on the row index that MakeRows assigned. TextColumn maps list columns to
// text columns, allowing for the check column, and Compare relies on it to tell the two kinds
// apart.
const std::string& CPublishItem::Text(PublishColumn column) const {
  switch (column) {
    case PublishColumn::Status: return status;
    case PublishColumn::Node: return node;
    case PublishColumn::Platform: return platform;
    case PublishColumn::Action: return action;
    case PublishColumn::Destination: return destination;
    case PublishColumn::Misc: break;
  }
  return misc;
}

std::string TopPlatformDisplayName(const std::string& platformId) {
  IApplication* app = GetTellmarApp();
  CCatalogue* catalogue = app ? app->GetCatalogue() : nullptr;
  if (!catalogue) return {};
  // Without a '|' find returns npos and substr takes the whole id; "a|b" is looked up as "a".
  const CPlatformInfo* platform = catalogue->GetPlatforms().Find(platformId.substr(0, platformId.find('|')));
  return platform ? platform->GetDisplayName() : std::string();
}

std::vector<std::unique_ptr<CPublishItem>> CPublishSummary::MakeRows(const std::vector<IPublishItem*>& entries,
                                                                     const PlatformNameLookup& platformName) const {
  std::vector<std::unique_ptr<CPublishItem>> rows;
  for (IPublishItem* entry : entries) {
    if (!checkBoxes_ && entry->GetPublishAction() == kPublishActionNone) continue;
    auto row = std::make_unique<CPublishItem>();
    // The index counts the rows kept, not the entries seen, so skipped entries leave no gaps.
    row->rowIndex = static_cast<int>(rows.size());
    row->checked = checkBoxes_ && entry->GetPublishAction() != kPublishActionNone;
    row->status = CPublishingEngine::GetStatusText(entry->GetPublishResult());
    // An entry without an owner keeps its row, with node and platform left empty.
    IPublishItem* node = entry->GetOwner();
    if (node) {
      row->node = node->GetName();
      if (platformName) row->platform = platformName(node->GetPlatformID());
    }
    row->action = CPublishingEngine::GetActionName(entry->GetPublishAction());
    row->destination = entry->GetPublishDestination();
    row->misc = entry->GetPublishMessage();
    row->item = entry;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool CPublishSummary::TextColumn(int column, PublishColumn& text) const {
  // With check boxes list column 0 becomes -1 and is refused, and column 1 becomes Status; without
  // them column 0 is Status. On refusal the output argument is left as it was.
  const int index = column - (checkBoxes_ ? 1 : 0);
  if (index < 0 || index >= kPublishTextColumns) return false;
  text = static_cast<PublishColumn>(index);
  return true;
}

const char* CPublishSummary::ColumnTitle(PublishColumn column) {
  // The titles are indexed by the enum's value, so they must stay in the order of PublishColumn;
  // the widths below depend on it in the same way.
  static const char* const titles[] = {"Status", "Node", "Platform", "Action", "Directory/Filename", "Misc."};
  return titles[static_cast<int>(column)];
}

int CPublishSummary::ColumnWidthUnits(PublishColumn column) {
  static const int units[] = {8, 10, 8, 8, 15, 15};
  return units[static_cast<int>(column)];
}

int CPublishSummary::Compare(const CPublishItem& a, const CPublishItem& b, int column, bool ascending) const {
  int result = 0;
  PublishColumn text{};
  if (TextColumn(column, text)) {
    result = a.Text(text).compare(b.Text(text));
  } else if (a.checked != b.checked) {
    result = a.checked ? 1 : -1;
  } else {
    result = a.node.compare(b.node);
  }
  // String comparison may return any int; reducing it to -1, 0 or 1 first makes the negation below
  // free of overflow.
  result = result < 0 ? -1 : result > 0 ? 1 : 0;
  if (!ascending) result = -result;
  // Rows that tie keep the order of the list they came from (the project
  // tree's), whichever way the sort goes: the list's own sort may reorder
  // equal rows at will.
  if (result == 0 && a.rowIndex != b.rowIndex) result = a.rowIndex < b.rowIndex ? -1 : 1;
  return result;
}

void CPublishSummary::ApplyChecks(const std::vector<const CPublishItem*>& rows) {
  for (const CPublishItem* row : rows) {
    if (!row->item) continue;
    // The entry itself is changed, so its earlier action is lost once an unchecked row has been
    // applied.
    if (!row->checked) {
      row->item->SetPublishAction(kPublishActionNone);
    } else if (row->item->GetPublishAction() == kPublishActionNone) {
      row->item->SetPublishAction(kPublishActionPublish);
    }
  }
}
