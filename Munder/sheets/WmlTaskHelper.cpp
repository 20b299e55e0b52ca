// Reading and writing a WML element's task, its variable rows and plain attributes in the page's DOM.
#include "sheets/WmlTaskHelper.h"

#include <algorithm>

#include "model/text/ScriptLibrary.h"
#include "ui/Prompter.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// Moves tasks, their variable rows and single attributes between the DOM and the sheets' records.
// Attribute values pass through ToDisplay on the way in and ToStored on the way out, so that
// sheets show scripts while the page keeps their markers. Reading finds the task child first and
// then collects its setvar and postfield rows; writing reuses or replaces that child and writes
// the rows again. An empty string stands for an absent attribute, and the setters differ in
// whether it removes the old value or keeps it.
bool IsTaskName(const std::string& name) {
  return std::any_of(std::begin(kTaskKinds), std::end(kTaskKinds), [&](const char* kind) { return name == kind; });
}

// Removes the direct children called `name`.
void RemoveChildrenNamed(Node parent, const std::string& name) {
  for (const Node& child : parent.ChildNodes()) {
    if (child.Type() == NodeType::Element && child.Name() == name) (void)parent.RemoveChild(child);
  }
}

}  // namespace

// Gives a null node on failure, so test the result before use.
Node CWmlTaskHelper::CreateElement(const std::string& name) const {
  auto created = document_.CreateElement(name);
  return created ? *created : Node();
}

std::string CWmlTaskHelper::ToDisplay(const std::string& value) const {
  std::string text = value;
  // A value without the marker is returned as it is, without calling the script library.
  if (text.find("ZORVEKSCRIPTSTART") != std::string::npos) scripts_.DecodeScriptMarkers(text);
  return text;
}

std::string CWmlTaskHelper::ToStored(const std::string& value) const {
  // Encoded as it would stand inside a tag's quoted value, so that every
  // script becomes its in-tag marker.
  static const std::string kOpen = "<x a=\"";
  std::string text = kOpen + value;
  std::string preDecl, preSpace;
  // The wrapped text is usable only if encoding succeeded, put nothing in front of the page and
  // left the opening intact. Otherwise the value is returned unencoded.
  if (!scripts_.EncodeScriptBlocks(text, preDecl, preSpace) || !preDecl.empty() || !preSpace.empty() ||
      text.compare(0, kOpen.size(), kOpen) != 0) {
    return value;
  }
  // Cuts off the six characters put in front above, leaving only the value.
  return text.substr(kOpen.size());
}

// TRUE only says that the node was not null. An element without child elements also gives TRUE,
// with a null child, so test the child too.
BOOL CWmlTaskHelper::FindFirstChildElement(Node node, Node& child) const {
  child = Node();
  if (!node) return FALSE;
  for (Node at = node.FirstChild(); at; at = at.NextSibling()) {
    if (at.Type() == NodeType::Element) {
      child = at;
      break;
    }
  }
  return TRUE;
}

BOOL CWmlTaskHelper::ReadTaskElement(Node element, CTaskRecord& task) const {
  Node child;
  if (!FindFirstChildElement(element, child) || !child) return FALSE;
  return ReadTaskNode(child, task);
}

BOOL CWmlTaskHelper::ReadTaskNode(Node taskChild, CTaskRecord& task) const {
  // A null child is treated as having an empty name. When the name is no task kind, the record
  // stays untouched.
  const std::string name = taskChild ? taskChild.Name() : std::string();
  if (!IsTaskName(name)) return FALSE;
  task.m_strKind = name;
  if (name == "go") {
    GetElementAttribute(taskChild, "href", task.m_strHref);
    const std::string method = taskChild.GetAttribute("method");
    // Any other method leaves the one already in the record.
    if (method == "get" || method == "post") task.m_strMethod = method;
  }
  return TRUE;
}

// The text is changed only when the attribute exists, so a default set by the caller survives a
// missing attribute. An attribute that is present but empty does overwrite it.
BOOL CWmlTaskHelper::GetElementAttribute(Node node, const std::string& name, std::string& text) const {
  if (!node || !node.HasAttribute(name)) return FALSE;
  text = ToDisplay(node.GetAttribute(name));
  return TRUE;
}

BOOL CWmlTaskHelper::SetElementAttribute(Node node, const std::string& name, const std::string& value) const {
  // An empty value is not written and still counts as success. Use SetOrRemoveAttribute to clear
  // an attribute.
  if (value.empty() || !node) return TRUE;
  (void)node.SetAttribute(name, ToStored(value));
  return TRUE;
}

BOOL CWmlTaskHelper::RemoveElementAttribute(Node node, const std::string& name) const {
  if (!node || !node.HasAttribute(name)) return FALSE;
  return node.RemoveAttribute(name).ok() ? TRUE : FALSE;
}

void CWmlTaskHelper::SetOrRemoveAttribute(Node node, const std::string& name, const std::string& value) const {
  if (value.empty()) {
    RemoveElementAttribute(node, name);
  } else {
    SetElementAttribute(node, name, value);
  }
}

// For attributes that an emptied field must not remove, such as the type of an event or key.
void CWmlTaskHelper::SetOrKeepAttribute(Node node, const std::string& name, const std::string& value) const {
  if (!value.empty()) SetElementAttribute(node, name, value);
}

// Skips text and elements that are not tasks, where FindFirstChildElement stops at the first
// element of any name.
Node CWmlTaskHelper::FindTaskChild(Node owner) const {
  if (!owner) return Node();
  for (Node at = owner.FirstChild(); at; at = at.NextSibling()) {
    if (at.Type() == NodeType::Element && IsTaskName(at.Name())) return at;
  }
  return Node();
}

// Rows are added to the list without clearing it, so pass an empty one for a fresh read. A missing
// attribute leaves its cell empty.
BOOL CWmlTaskHelper::ReadNameValueChildren(Node node, const std::string& childName, CGridRowList& rows) const {
  if (!node) return TRUE;
  for (const Node& child : node.ChildNodes()) {
    if (child.Type() != NodeType::Element || child.Name() != childName) continue;
    CGridRow row(2);
    GetElementAttribute(child, "name", row[0]);
    GetElementAttribute(child, "value", row[1]);
    rows.push_back(std::move(row));
  }
  return TRUE;
}

BOOL CWmlTaskHelper::WriteNameValueChildren(Node node, const std::string& childName, const CGridRowList& rows) const {
  for (const CGridRow& row : rows) {
    const std::string name = row.size() > 0 ? row[0] : std::string();
    const std::string value = row.size() > 1 ? row[1] : std::string();
    // Only a row empty in both cells is skipped. A row with a name and no value still gets both
    // attributes, which is why they are set directly: SetElementAttribute would leave out the
    // empty one.
    if (name.empty() && value.empty()) continue;
    Node child = CreateElement(childName);
    if (!child) continue;
    (void)child.SetAttribute("name", ToStored(name));
    (void)child.SetAttribute("value", ToStored(value));
    (void)node.AppendChild(child);
  }
  return TRUE;
}

// TRUE means that the element is extended and the user has been asked. The viewSource flag is set
// only in that case.
BOOL CWmlTaskHelper::IsExtendedElement(Node element, IPrompter& prompter, BOOL& viewSource) const {
  if (!element) return FALSE;
  bool found = false;
  for (const char* name : {"exit", "spawn", "throw"}) {
    // The path looks at descendants at any depth, but not at the element itself.
    auto hit = element.SelectSingleNode(std::string(".//") + name);
    if (hit && !hit->IsNull()) {
      found = true;
      break;
    }
  }
  if (!found) return FALSE;
  const int answer = prompter.MessageBox(
      "The element you have selected contains extensions to the standard markup language. You may only modify it "
      "in the code window. Would you like to view the element in the code window now?",
      "Extended Element", MB_YESNO | MB_ICONQUESTION, 0);
  viewSource = answer == IDYES ? TRUE : FALSE;
  return TRUE;
}

// Only the first child element is considered. If something else stands before the task, this
// returns FALSE and the caller has to look further with FindTaskChild.
BOOL CWmlTaskHelper::ReadTaskWithRows(Node owner, CTaskRecord& task, CGridRowList& setVars,
                                      CGridRowList& postFields) const {
  Node child;
  FindFirstChildElement(owner, child);
  return ReadTaskAndRows(child, task, setVars, postFields);
}

BOOL CWmlTaskHelper::ReadTaskAndRows(Node taskChild, CTaskRecord& task, CGridRowList& setVars,
                                     CGridRowList& postFields) const {
  // The rows are read only after the child proved to be a task, so on FALSE both lists are
  // unchanged.
  if (!ReadTaskNode(taskChild, task)) return FALSE;
  ReadNameValueChildren(taskChild, "setvar", setVars);
  ReadNameValueChildren(taskChild, "postfield", postFields);
  return TRUE;
}

void CWmlTaskHelper::WriteTask(Node owner, const CTaskRecord& task, const CGridRowList& setVars,
                               const CGridRowList& postFields) const {
  if (task.m_strKind.empty() || !owner) return;
  // A go task without a target is not written, and the task already in the element stays.
  if (task.m_strKind == "go" && task.m_strHref.empty()) return;
  Node first = FindTaskChild(owner);
  const bool oldIsTask = !first.IsNull();
  Node target;
  // With the same kind the node is kept, along with its other attributes and children, and only
  // the variable rows are replaced.
  if (oldIsTask && first.Name() == task.m_strKind) {
    target = first;
    RemoveChildrenNamed(target, "setvar");
    RemoveChildrenNamed(target, "postfield");
  } else {
    target = CreateElement(task.m_strKind);
    if (!target) return;
    // The new task takes the place of the old one. The insert has to come first because the old
    // node marks the position. Without an old task, the new one goes in front of everything else.
    if (oldIsTask) {
      (void)owner.InsertBefore(target, first);
      (void)owner.RemoveChild(first);
    } else {
      (void)owner.InsertBefore(target, owner.FirstChild());
    }
  }
  if (task.m_strKind == "go") {
    SetElementAttribute(target, "href", task.m_strHref);
    // An empty method removes the attribute, while the href is known to be filled by now.
    SetOrRemoveAttribute(target, "method", task.m_strMethod);
  }
  // A noop task gets no rows, a go task gets both kinds, and the remaining kinds get setvar rows
  // only.
  if (task.m_strKind != "noop") WriteNameValueChildren(target, "setvar", setVars);
  if (task.m_strKind == "go") WriteNameValueChildren(target, "postfield", postFields);
}
