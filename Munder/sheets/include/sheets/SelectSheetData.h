// The records the selection-list sheets edit: a select's attributes and its options.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "sheets/WmlTaskHelper.h"
#include "xml/Node.h"

/// One option as a grid row shows it.
struct CSelectOptionItem {
  std::string m_strText;
  std::string m_strValue;
  std::string m_strDestination;  ///< the WML onpick; empty in the HTML-style sheet
  std::string m_strSelected;     ///< "Yes" or "No"
  /// The option the row was read from; writing updates it in place so that
  /// its other attributes and children stay. Null for a new row.
  tellmar::xml::Node node_;
};
using CSelectOptionArray = std::vector<CSelectOptionItem>;

/// The HTML-style record: name, size, multiple and the options.
struct CSelectData {
  BOOL ReadElement(tellmar::xml::Node element, const CWmlTaskHelper& helper);
  BOOL WriteElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) const;
  std::string m_strName;
  BOOL m_bMultiple = FALSE;
  CSelectOptionArray m_options;
  std::string m_strSize;
};

/// The WML record: name, index name, title, tab index, multiple, options.
struct CSelectWMLData {
  BOOL ReadElement(tellmar::xml::Node element, const CWmlTaskHelper& helper);
  BOOL WriteElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) const;
  std::string m_strName;
  BOOL m_bMultiple = FALSE;
  CSelectOptionArray m_options;
  std::string m_strIName;
  std::string m_strTitle;
  std::string m_strTabIndex;
  /// How the select stated its default selection when read: by `value`
  /// (without `ivalue`) it is written back by value, keeping the parts of
  /// it that name no option (a variable reference, say).
  bool byValue_ = false;
  std::vector<std::string> unmatchedValues_;
};

/// Whether option number `index` (from 1) with `value` is selected by the
/// select's `ivalue` (indices) or else its `value` (values, without case).
BOOL IsOptionSelected(int index, const std::string& value, const std::string& ivalue, const std::string& selectValue);

/// The grid rows of the options: text, value, (destination,) selected.
CGridRowList OptionsToRows(const CSelectOptionArray& options, bool withDestination);
/// The options of grid rows, dropping rows whose text and value are both
/// empty. `keys` holds, per row, 1 + the index in `read` of the option the
/// row came from, or 0 for a row typed in the grid; such rows keep their node.
CSelectOptionArray RowsToOptions(const CGridRowList& rows, const std::vector<int>& keys, const CSelectOptionArray& read,
                                 bool withDestination);
