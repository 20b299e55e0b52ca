// Reading and writing a WML element's task, its variable rows and plain attributes in the page's DOM.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/WinTypes.h"
#include "xml/Document.h"
#include "xml/Node.h"

class CScriptLibrary;
class IPrompter;

/// One grid row as exchanged with the sheets: one text per column.
using CGridRow = std::vector<std::string>;
/// An ordered list of rows (a name-value list holds rows of two texts).
using CGridRowList = std::vector<CGridRow>;

/// The task an anchor, do, onevent or timer carries.
struct CTaskRecord {
  std::string m_strKind;    ///< "go", "prev", "refresh", "noop", or empty
  std::string m_strHref;    ///< the go's href
  std::string m_strMethod;  ///< "get" or "post", else empty
};

/// The task kinds in the order the sheets offer them.
inline constexpr const char* kTaskKinds[] = {"go", "prev", "refresh", "noop"};

/// Stateless helpers over the nodes of one DOM (`document`, which makes the
/// new nodes). Attribute values pass through the
/// script-block rule: an in-tag script marker reads as the script the user
/// wrote, and a value holding a script is stored as its marker.
class CWmlTaskHelper {
 public:
  CWmlTaskHelper(const CScriptLibrary& scripts, tellmar::xml::Document document)
      : scripts_(scripts), document_(std::move(document)) {}

  /// A new, detached element of the DOM (null when the name is not valid).
  tellmar::xml::Node CreateElement(const std::string& name) const;

  /// The node's first child that is an element (null when none).
  BOOL FindFirstChildElement(tellmar::xml::Node node, tellmar::xml::Node& child) const;
  /// The task child (the first child element when it is named exactly go,
  /// prev, refresh or noop) into `task`; FALSE and `task` unchanged otherwise.
  BOOL ReadTaskElement(tellmar::xml::Node element, CTaskRecord& task) const;
  /// FALSE (text unchanged) when the attribute is missing.
  BOOL GetElementAttribute(tellmar::xml::Node node, const std::string& name, std::string& text) const;
  /// Sets a non-empty value (an empty one does nothing); TRUE.
  BOOL SetElementAttribute(tellmar::xml::Node node, const std::string& name, const std::string& value) const;
  /// TRUE only when an attribute was removed.
  BOOL RemoveElementAttribute(tellmar::xml::Node node, const std::string& name) const;
  /// Sets a non-empty value, removes the attribute for an empty one.
  void SetOrRemoveAttribute(tellmar::xml::Node node, const std::string& name, const std::string& value) const;
  /// Sets a non-empty value; an empty one leaves the attribute as it is
  /// (for attributes a valid page must keep, such as a do's type).
  void SetOrKeepAttribute(tellmar::xml::Node node, const std::string& name, const std::string& value) const;
  /// The owner's first direct child element named go, prev, refresh or noop.
  tellmar::xml::Node FindTaskChild(tellmar::xml::Node owner) const;
  /// Appends one (name, value) row per direct child called `childName`.
  BOOL ReadNameValueChildren(tellmar::xml::Node node, const std::string& childName, CGridRowList& rows) const;
  /// Appends one child called `childName` per row that has a name or value,
  /// with both attributes (the value may be empty, never missing: a page
  /// needs both).
  BOOL WriteNameValueChildren(tellmar::xml::Node node, const std::string& childName, const CGridRowList& rows) const;
  /// TRUE when the element holds an exit, spawn or throw at any depth; the
  /// user is then asked whether to show it in the source view (`viewSource`).
  BOOL IsExtendedElement(tellmar::xml::Node element, IPrompter& prompter, BOOL& viewSource) const;

  /// Writes the task of `task` with its rows as the first child of `owner`.
  /// A task of the same kind is patched (its other attributes and children
  /// stay); a task of another kind is replaced. An empty kind leaves the
  /// owner as it is, and so does a go without a destination (a go needs
  /// one). The task replaced is the owner's first task child. Post fields go only under go, variables only under go,
  /// prev and refresh: anything else would make the page invalid.
  void WriteTask(tellmar::xml::Node owner, const CTaskRecord& task, const CGridRowList& setVars,
                 const CGridRowList& postFields) const;
  /// A task element (go, prev, refresh, noop) into `task`; FALSE for another node.
  BOOL ReadTaskNode(tellmar::xml::Node taskChild, CTaskRecord& task) const;
  /// ReadTaskNode and, for a task, its variable and post-field rows.
  BOOL ReadTaskAndRows(tellmar::xml::Node taskChild, CTaskRecord& task, CGridRowList& setVars,
                       CGridRowList& postFields) const;
  /// The owner's task (its first child element) with its rows.
  BOOL ReadTaskWithRows(tellmar::xml::Node owner, CTaskRecord& task, CGridRowList& setVars,
                        CGridRowList& postFields) const;

 private:
  std::string ToDisplay(const std::string& value) const;
  std::string ToStored(const std::string& value) const;
  const CScriptLibrary& scripts_;
  mutable tellmar::xml::Document document_;  // a handle: making nodes leaves it the same
};
