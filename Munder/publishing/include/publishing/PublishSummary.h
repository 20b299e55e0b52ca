// The rows of the publishing summaries: their texts, their order and what their check boxes decide.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "model/publishing/PublishItem.h"
#include "ui/ListRules.h"

/// The text columns of a summary row, in list order.
enum class PublishColumn { Status, Node, Platform, Action, Destination, Misc };
inline constexpr int kPublishTextColumns = 6;

/// One row of a summary list; the list owns it.
class CPublishItem : public CListItemData {
 public:
  int rowIndex = 0;
  BOOL checked = FALSE;
  std::string status;
  std::string node;
  std::string platform;
  std::string action;
  std::string destination;
  std::string misc;
  IPublishItem* item = nullptr;  ///< not owned

  const std::string& Text(PublishColumn column) const;
};

/// The display name of a device node's platform from its platform id.
using PlatformNameLookup = std::function<std::string(const std::string& platformId)>;

/// The display name of the top-level platform of `platformId` (the part
/// before the first '|') from the application's catalogue; empty when the
/// catalogue has no such platform.
std::string TopPlatformDisplayName(const std::string& platformId);

/// What a summary list shows and decides, apart from its window.
class CPublishSummary {
 public:
  /// `checkBoxes`: the Pre-Publish Summary (every entry, a check box per
  /// row); without: the Post-Publish Summary (entries with an action only).
  explicit CPublishSummary(BOOL checkBoxes) : checkBoxes_(checkBoxes) {}

  BOOL HasCheckBoxes() const { return checkBoxes_; }
  /// The rows of `entries`, in list order; a row is checked when its entry
  /// has an action.
  std::vector<std::unique_ptr<CPublishItem>> MakeRows(const std::vector<IPublishItem*>& entries,
                                                      const PlatformNameLookup& platformName) const;

  /// The list's columns: the check column first (with check boxes), then the six texts.
  int ColumnCount() const { return kPublishTextColumns + (checkBoxes_ ? 1 : 0); }
  /// The text column shown in list column `column`; false for the check column.
  bool TextColumn(int column, PublishColumn& text) const;
  static const char* ColumnTitle(PublishColumn column);
  /// Width in multiples of the width of "w".
  static int ColumnWidthUnits(PublishColumn column);
  static constexpr int kCheckColumnUnits = 3;

  /// Negative, zero or positive as `a` sorts before, with or after `b` in
  /// list column `column`: on the check column unchecked rows first, then by
  /// Node; on a text column by that text, case counting. Reversed when
  /// descending. Rows that tie keep their list order either way.
  int Compare(const CPublishItem& a, const CPublishItem& b, int column, bool ascending) const;

  /// After Next in the Pre-Publish Summary: a checked row whose entry has
  /// no action gets "publish", an unchecked row's entry loses its action,
  /// other checked rows keep theirs.
  static void ApplyChecks(const std::vector<const CPublishItem*>& rows);

 private:
  BOOL checkBoxes_;
};
