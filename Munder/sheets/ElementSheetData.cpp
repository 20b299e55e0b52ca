// The records the anchor, key, event and timer sheets edit, read from and written to their element.
#include "sheets/ElementSheetData.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

BOOL CAnchorData::ReadElement(Node element, const CWmlTaskHelper& helper) {
  helper.GetElementAttribute(element, "title", m_strTitle);
  helper.GetElementAttribute(element, "accesskey", m_strAccessKey);
  if (helper.ReadTaskWithRows(element, task, m_setVars, m_postFields)) return TRUE;
  // Text, an image or a line break may stand before the task: the anchor
  // still has one, and it is the one the sheet edits and replaces.
  return helper.ReadTaskAndRows(helper.FindTaskChild(element), task, m_setVars, m_postFields);
}

BOOL CAnchorData::WriteElement(Node element, const CWmlTaskHelper& helper) const {
  if (!element) return FALSE;
  helper.SetOrRemoveAttribute(element, "title", m_strTitle);
  helper.SetOrRemoveAttribute(element, "accesskey", m_strAccessKey);
  // The anchor's text, images and line breaks stay where they are: only the
  // task is put in front of them (or replaced).
  helper.WriteTask(element, task, m_setVars, m_postFields);
  return TRUE;
}

BOOL CAssignEventData::ReadElement(Node element, const CWmlTaskHelper& helper) {
  helper.GetElementAttribute(element, "type", m_strType);
  return helper.ReadTaskWithRows(element, task, m_setVars, m_postFields);
}

BOOL CAssignEventData::WriteElement(Node element, const CWmlTaskHelper& helper) const {
  if (!element) return FALSE;
  helper.SetOrKeepAttribute(element, "type", m_strType);
  helper.WriteTask(element, task, m_setVars, m_postFields);
  return TRUE;
}

BOOL CAssignKeyData::ReadElement(Node element, const CWmlTaskHelper& helper) {
  helper.GetElementAttribute(element, "type", m_strType);
  helper.GetElementAttribute(element, "label", m_strLabel);
  helper.GetElementAttribute(element, "name", m_strName);
  m_bOptional = element.GetAttribute("optional") == "true" ? TRUE : FALSE;
  return helper.ReadTaskWithRows(element, task, m_setVars, m_postFields);
}

BOOL CAssignKeyData::WriteElement(Node element, const CWmlTaskHelper& helper) const {
  if (!element) return FALSE;
  helper.SetOrKeepAttribute(element, "type", m_strType);
  helper.SetOrRemoveAttribute(element, "label", m_strLabel);
  helper.SetOrRemoveAttribute(element, "name", m_strName);
  helper.SetOrRemoveAttribute(element, "optional", m_bOptional ? "true" : "");
  helper.WriteTask(element, task, m_setVars, m_postFields);
  return TRUE;
}

Node CTimerData::FindTimerEvent(Node timer) {
  Node parent = timer ? timer.Parent() : Node();
  if (!parent) return Node();
  for (const Node& child : parent.ChildNodes()) {
    if (child.Type() == NodeType::Element && child.Name() == "onevent" && child.GetAttribute("type") == "ontimer") {
      return child;
    }
  }
  return Node();
}

BOOL CTimerData::ReadElement(Node element, const CWmlTaskHelper& helper) {
  helper.GetElementAttribute(element, "name", m_strName);
  helper.GetElementAttribute(element, "value", m_strValue);
  if (const Node event = FindTimerEvent(element)) helper.ReadTaskWithRows(event, task, m_setVars, m_postFields);
  return TRUE;
}

BOOL CTimerData::WriteElement(Node element, const CWmlTaskHelper& helper) const {
  Node parent = element ? element.Parent() : Node();
  if (!parent) return FALSE;
  helper.SetOrRemoveAttribute(element, "name", m_strName);
  helper.SetOrKeepAttribute(element, "value", m_strValue);
  // Without a task there is nothing to bind: an onevent without one would
  // not be valid, and an existing one is left alone.
  if (task.m_strKind.empty()) return TRUE;
  Node event = FindTimerEvent(element);
  if (!event) {
    event = helper.CreateElement("onevent");
    if (!event) return FALSE;
    (void)event.SetAttribute("type", "ontimer");
    (void)parent.InsertBefore(event, element);
  }
  helper.WriteTask(event, task, m_setVars, m_postFields);
  return TRUE;
}
