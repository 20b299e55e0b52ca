// The records the selection-list sheets edit: a select's attributes and its options.
#include "sheets/SelectSheetData.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// Turns a select element into a record of attributes and options, turns options into grid rows,
// and reverses both steps. Each option read keeps its DOM node, and row keys lead an edited row
// back to that node, so that unchanged mark-up inside an option survives. The plain select marks
// its defaults on the options, whereas the WML select names them on the select itself, by number
// in ivalue or by value in value. Its reader remembers which form the page used and which values
// matched no option, and its writer depends on both.
bool EqualsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The result always has at least one piece: "1;3" gives "1" and "3", "a;" gives "a" and an empty
// piece, and an empty list gives one empty piece.
std::vector<std::string> SplitPieces(const std::string& list) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t bar = list.find(';', start);
    pieces.push_back(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return pieces;
}

// The options are gathered in a list of their own, so WriteOptions can remove them from the select
// while walking it. Options nested deeper are not included.
std::vector<Node> OptionChildren(Node select) {
  std::vector<Node> options;
  for (const Node& child : select.ChildNodes()) {
    if (child.Type() == NodeType::Element && child.Name() == "option") options.push_back(child);
  }
  return options;
}

bool IsYes(const std::string& text) { return EqualsNoCase(text, "Yes"); }

// Common part of both writers: every direct option goes, then each option of
// the record is appended in order (its old node when it has one, patched),
// and `onEach` sees it with its number.
template <typename Patch>
void WriteOptions(Node select, const CSelectOptionArray& options, const CWmlTaskHelper& helper, Patch&& patch) {
  // Everything is taken out first, so that appending gives the order of the record and an option
  // deleted in the sheet does not come back.
  for (const Node& option : OptionChildren(select)) (void)select.RemoveChild(option);
  int number = 0;
  for (const CSelectOptionItem& item : options) {
    // Numbers start at 1, which is how ivalue counts options.
    ++number;
    Node option = item.node_;
    if (!option) option = helper.CreateElement("option");
    if (!option) continue;
    (void)select.AppendChild(option);
    helper.SetOrRemoveAttribute(option, "value", item.m_strValue);
    // Text is replaced only when it changed, so that mark-up inside an
    // option (an onevent, say) survives an OK that did not touch it.
    if (!item.node_ || option.Text() != item.m_strText) (void)option.SetText(item.m_strText);
    // The patch runs last, on an option that already has its value and text.
    patch(option, item, number);
  }
}

}  // namespace

BOOL IsOptionSelected(int index, const std::string& value, const std::string& ivalue, const std::string& selectValue) {
  if (!ivalue.empty()) {
    for (const std::string& piece : SplitPieces(ivalue)) {
      // A piece that is not a number gives 0, which matches no option because callers count from
      // 1. With ivalue "1;3", option 3 is selected. When no number matches, the values are tried
      // next.
      if (std::atoi(piece.c_str()) == index) return TRUE;
    }
  }
  // Without this test the split would give one empty piece, and every option without a value would
  // count as selected.
  if (selectValue.empty()) return FALSE;
  for (const std::string& piece : SplitPieces(selectValue)) {
    if (EqualsNoCase(piece, value)) return TRUE;
  }
  return FALSE;
}

BOOL CSelectData::ReadElement(Node element, const CWmlTaskHelper& helper) {
  helper.GetElementAttribute(element, "name", m_strName);
  helper.GetElementAttribute(element, "size", m_strSize);
  m_bMultiple = EqualsNoCase(element.GetAttribute("multiple"), "true") ? TRUE : FALSE;
  // Cleared so that reading twice into the same record does not double the options.
  m_options.clear();
  for (const Node& option : OptionChildren(element)) {
    CSelectOptionItem item;
    helper.GetElementAttribute(option, "value", item.m_strValue);
    item.m_strSelected = EqualsNoCase(option.GetAttribute("selected"), "true") ? "Yes" : "No";
    item.m_strText = option.Text();
    // This link lets the writer patch the old node instead of building a new one.
    item.node_ = option;
    m_options.push_back(std::move(item));
  }
  return TRUE;
}

BOOL CSelectData::WriteElement(Node element, const CWmlTaskHelper& helper) const {
  if (!element) return FALSE;
  helper.SetOrRemoveAttribute(element, "name", m_strName);
  helper.SetOrRemoveAttribute(element, "size", m_strSize);
  // An empty string makes the helper remove the attribute, so a false flag leaves no trace in the
  // mark-up.
  helper.SetOrRemoveAttribute(element, "multiple", m_bMultiple ? "true" : "");
  WriteOptions(element, m_options, helper, [&](Node option, const CSelectOptionItem& item, int) {
    helper.SetOrRemoveAttribute(option, "selected", IsYes(item.m_strSelected) ? "true" : "");
  });
  return TRUE;
}

BOOL CSelectWMLData::ReadElement(Node element, const CWmlTaskHelper& helper) {
  helper.GetElementAttribute(element, "name", m_strName);
  helper.GetElementAttribute(element, "iname", m_strIName);
  helper.GetElementAttribute(element, "title", m_strTitle);
  helper.GetElementAttribute(element, "tabindex", m_strTabIndex);
  std::string value, ivalue;
  helper.GetElementAttribute(element, "value", value);
  helper.GetElementAttribute(element, "ivalue", ivalue);
  m_bMultiple = EqualsNoCase(element.GetAttribute("multiple"), "true") ? TRUE : FALSE;
  m_options.clear();
  int number = 0;
  for (const Node& option : OptionChildren(element)) {
    CSelectOptionItem item;
    helper.GetElementAttribute(option, "value", item.m_strValue);
    helper.GetElementAttribute(option, "onpick", item.m_strDestination);
    item.m_strText = option.Text();
    // The increment comes before the call, so the first option is tested as number 1.
    item.m_strSelected = IsOptionSelected(++number, item.m_strValue, ivalue, value) ? "Yes" : "No";
    item.node_ = option;
    m_options.push_back(std::move(item));
  }
  // True only when the page chose its default by value alone. With an ivalue present, the writer
  // uses numbers.
  byValue_ = !value.empty() && ivalue.empty();
  unmatchedValues_.clear();
  if (!value.empty()) {
    for (const std::string& piece : SplitPieces(value)) {
      const bool matched = std::any_of(m_options.begin(), m_options.end(), [&](const CSelectOptionItem& item) {
        return EqualsNoCase(item.m_strValue, piece);
      });
      // Given options "a" and "b" and the value "b;$x", only "$x" is kept here. Empty pieces are
      // dropped.
      if (!matched && !piece.empty()) unmatchedValues_.push_back(piece);
    }
  }
  return TRUE;
}

BOOL CSelectWMLData::WriteElement(Node element, const CWmlTaskHelper& helper) const {
  if (!element) return FALSE;
  helper.SetOrRemoveAttribute(element, "name", m_strName);
  helper.SetOrRemoveAttribute(element, "iname", m_strIName);
  helper.SetOrRemoveAttribute(element, "title", m_strTitle);
  helper.SetOrRemoveAttribute(element, "tabindex", m_strTabIndex);
  helper.SetOrRemoveAttribute(element, "multiple", m_bMultiple ? "true" : "");
  std::string indices;
  std::string values;
  // Unmatched pieces go in first and the selected options follow: "$x" kept from reading and "b"
  // selected give "$x;b".
  for (const std::string& piece : unmatchedValues_) values += (values.empty() ? "" : ";") + piece;
  WriteOptions(element, m_options, helper, [&](Node option, const CSelectOptionItem& item, int number) {
    helper.SetOrRemoveAttribute(option, "onpick", item.m_strDestination);
    if (!IsYes(item.m_strSelected)) return;
    // Selecting the first and third options gives "1;3".
    indices += (indices.empty() ? "" : ";") + std::to_string(number);
    // An option without a value cannot be named in the value list, only by its number.
    if (!item.m_strValue.empty()) values += (values.empty() ? "" : ";") + item.m_strValue;
  });
  if (byValue_) {
    // The page chose its default by value: it stays so.
    helper.SetOrRemoveAttribute(element, "value", values);
    return TRUE;
  }
  // Reached when the page used ivalue or had no default. With nothing selected the string is empty
  // and the attribute is removed.
  helper.SetOrRemoveAttribute(element, "ivalue", indices);
  // A value that named no option (a variable reference) is never dropped.
  helper.SetOrRemoveAttribute(element, "value", unmatchedValues_.empty() ? "" : values);
  return TRUE;
}

CGridRowList OptionsToRows(const CSelectOptionArray& options, bool withDestination) {
  CGridRowList rows;
  for (const CSelectOptionItem& item : options) {
    // The column order is text, value, destination if wanted, then selected. RowsToOptions relies
    // on the same order and must be called with the same flag.
    CGridRow row{item.m_strText, item.m_strValue};
    if (withDestination) row.push_back(item.m_strDestination);
    row.push_back(item.m_strSelected);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The keys run parallel to the rows. Key k stands for the option at k - 1 in the list that was
// read, and 0 stands for a row without a source.
CSelectOptionArray RowsToOptions(const CGridRowList& rows, const std::vector<int>& keys, const CSelectOptionArray& read,
                                 bool withDestination) {
  CSelectOptionArray options;
  const size_t columns = withDestination ? 4 : 3;
  for (size_t i = 0; i < rows.size(); ++i) {
    CGridRow row = rows[i];
    // Short rows are padded, so that the fixed indexes below stay in range.
    row.resize(columns);
    // A row with neither text nor value makes no option.
    if (row[0].empty() && row[1].empty()) continue;
    CSelectOptionItem item;
    item.m_strText = row[0];
    item.m_strValue = row[1];
    if (withDestination) item.m_strDestination = row[2];
    // Selected is the last column: index 3 with a destination, 2 without.
    item.m_strSelected = row[columns - 1];
    const int key = i < keys.size() ? keys[i] : 0;
    // Key 2 takes the node of read[1]. A key outside the list leaves the node null, and the writer
    // then creates a new option.
    if (key > 0 && static_cast<size_t>(key) <= read.size()) item.node_ = read[key - 1].node_;
    options.push_back(std::move(item));
  }
  return options;
}
