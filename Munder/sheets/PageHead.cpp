// The page head as the page properties sheet edits it: title, base, access control and meta rows.
#include "sheets/PageHead.h"

#include "model/page/MunderDoc.h"
#include "sheets/ElementSheets.h"
#include "model/support/XmlDocument.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// Copies the page head into a record and rebuilds the head from it. Reading and writing both need
// a document that is created, loaded, parsed and valid. The writer removes title, base, access and
// meta elements and appends new ones from the record, leaving other head children in place. The
// overloads that take a page document add the validity check and commit around this, and the
// writer's result tells them whether there is anything to commit.
bool IsReady(CXmlDocument& xml) { return xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed() && xml.IsValid(); }

// The path is searched from the document node, and no match gives a null node, which callers test.
Node First(CXmlDocument& xml, const std::string& path) {
  auto found = xml.GetDomDocument().AsNode().SelectSingleNode(path);
  return found ? *found : Node();
}

// Only direct children are looked at, unlike First, whose paths may reach the whole document.
Node Child(Node parent, const std::string& name) {
  for (const Node& child : parent.ChildNodes()) {
    if (child.Type() == NodeType::Element && child.Name() == name) return child;
  }
  return Node();
}

// Removes the document's first `name` element when the head holds it.
void RemoveFromHead(CXmlDocument& xml, Node head, const std::string& name) {
  const Node first = First(xml, "//" + name);
  // The search covers the whole document, so the parent test protects an element of the same name
  // that stands outside the head.
  if (first && first.Parent() == head) (void)head.RemoveChild(first);
}

// The key is the attribute that receives the row's name: "http-equiv" or "name". Rows without a
// name are skipped.
void AppendMetaRows(CXmlDocument& xml, Node head, const CMetaTagArray& rows, const std::string& key) {
  for (const CMetaTag& row : rows) {
    if (row.m_strName.empty()) continue;
    Node meta;
    if (AppendChildElement(xml, "meta", head, meta) != S_OK) continue;
    (void)meta.SetAttribute(key, row.m_strName);
    // A meta element without content is not valid mark-up: an empty one is written.
    (void)meta.SetAttribute("content", row.m_strContent);
    if (!row.m_strForUA.empty()) (void)meta.SetAttribute("forua", row.m_strForUA);
  }
}

// Text and comments do not count, so a head holding only white space is treated as empty.
bool HasElementChild(Node node) {
  for (const Node& child : node.ChildNodes()) {
    if (child.Type() == NodeType::Element) return true;
  }
  return false;
}

}  // namespace

bool CPagePropertiesData::IsEmpty() const {
  return m_strTitle.empty() && m_strBase.empty() && m_strDomain.empty() && m_strPath.empty() && m_httpEquiv.empty() &&
         m_names.empty();
}

// The created node is set only on success. On failure it keeps its old value, so check the result
// before using it.
HRESULT AppendChildElement(CXmlDocument& xml, const std::string& name, Node parent, Node& created) {
  auto element = xml.GetDomDocument().CreateElement(name);
  if (!element) return E_FAIL;
  if (!parent.AppendChild(*element).ok()) return E_FAIL;
  created = *element;
  return S_OK;
}

void RemoveMetaElements(Node head) {
  for (const Node& child : head.ChildNodes()) {
    if (child.Type() == NodeType::Element && child.Name() == "meta") (void)head.RemoveChild(child);
  }
}

void ReadPageMeta(CXmlDocument& xml, CPagePropertiesData& record) {
  // The reset comes before the checks, so a page that cannot be read gives an empty record rather
  // than the previous page's values.
  record.Reset();
  if (!IsReady(xml)) return;
  Node head = First(xml, "//head");
  if (!head) return;
  if (const Node title = First(xml, "//title")) record.m_strTitle = title.Text();
  if (const Node base = Child(head, "base")) record.m_strBase = base.GetAttribute("href");
  if (const Node access = Child(head, "access")) {
    record.m_strDomain = access.GetAttribute("domain");
    record.m_strPath = access.GetAttribute("path");
  }
  for (const Node& meta : head.ChildNodes()) {
    if (meta.Type() != NodeType::Element || meta.Name() != "meta") continue;
    CMetaTag row{"", meta.GetAttribute("content"), meta.GetAttribute("forua")};
    // A meta element with both attributes is listed under http-equiv, because that test comes
    // first.
    if (meta.HasAttribute("http-equiv")) {
      row.m_strName = meta.GetAttribute("http-equiv");
      record.m_httpEquiv.push_back(row);
    } else if (meta.HasAttribute("name")) {
      row.m_strName = meta.GetAttribute("name");
      record.m_names.push_back(row);
    }
  }
}

// False means that the DOM was not touched and no commit is needed.
bool WritePageHead(CXmlDocument& xml, const CPagePropertiesData& record) {
  if (!IsReady(xml)) return false;
  Node root = xml.GetDomDocument().Root();
  Node head = First(xml, "//head");
  if (!head) {
    // A page without a head does not get one just because an empty sheet was accepted.
    if (record.IsEmpty() || !root) return false;
    auto created = xml.GetDomDocument().CreateElement("head");
    if (!created) return true;
    head = *created;
    Node before;
    // The paths are tried in order and the first hit wins: in a deck with a template and cards,
    // the new head goes before the template.
    for (const char* path : {"/wml/template", "/wml/card", "/html/body"}) {
      if ((before = First(xml, path))) break;
    }
    (void)root.InsertBefore(head, before);
  }
  // Each element is removed before its replacement is appended, so there are never two. A field
  // emptied in the sheet therefore removes its element.
  RemoveFromHead(xml, head, "title");
  Node added;
  if (!record.m_strTitle.empty() && AppendChildElement(xml, "title", head, added) == S_OK) {
    (void)added.SetText(record.m_strTitle);
  }
  RemoveFromHead(xml, head, "base");
  if (!record.m_strBase.empty() && AppendChildElement(xml, "base", head, added) == S_OK) {
    (void)added.SetAttribute("href", record.m_strBase);
  }
  RemoveFromHead(xml, head, "access");
  // Either field alone is enough for an access element, and only the filled attributes are
  // written.
  if ((!record.m_strDomain.empty() || !record.m_strPath.empty()) &&
      AppendChildElement(xml, "access", head, added) == S_OK) {
    if (!record.m_strDomain.empty()) (void)added.SetAttribute("domain", record.m_strDomain);
    if (!record.m_strPath.empty()) (void)added.SetAttribute("path", record.m_strPath);
  }
  // Old rows must go before the new ones are appended, or this call would delete those as well.
  // The http-equiv rows come first, then the named ones.
  RemoveMetaElements(head);
  AppendMetaRows(xml, head, record.m_httpEquiv, "http-equiv");
  AppendMetaRows(xml, head, record.m_names, "name");
  // A deck's head must hold an access or meta element; an emptied one goes.
  if (root && root.Name() == "wml" && !HasElementChild(head) && head.Parent()) (void)head.Parent().RemoveChild(head);
  return true;
}

void ReadPageMeta(CMunderDoc& doc, CPagePropertiesData& record) { ReadPageMeta(doc.GetXmlDocument(), record); }

void WritePageMeta(CMunderDoc& doc, const CPagePropertiesData& record) {
  // Sampled before the head is rewritten: afterwards it could no longer tell whether the page was
  // valid before the edit.
  const bool wasValid = doc.GetXmlDocument().IsValid();
  if (WritePageHead(doc.GetXmlDocument(), record)) CommitSheetChanges(doc, wasValid);
}
