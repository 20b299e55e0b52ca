// An XML file of named settings: typed reads and writes of element texts, saved after each write.
#include "model/support/XmlSettingsDocument.h"

#include <cstdint>

#include "base/Utf8.h"

using tellmar::ErrorKind;
using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// What a failed call of the XML layer becomes.
HRESULT HResultOf(const tellmar::Status& status) {
  // Success has to leave before the switch, whose default would turn it into E_FAIL.
  if (status.ok()) return S_OK;
  switch (status.kind()) {
    case ErrorKind::Internal: return E_OUTOFMEMORY;
    case ErrorKind::Invalid:
    case ErrorKind::Unsupported: return E_INVALIDARG;
    default: return E_FAIL;
  }
}

}  // namespace

HRESULT CXmlSettingsDocument::CreateNewStream(std::shared_ptr<tellmar::xml::Stream> stream) {
  // The root element is named "Properties"; the sections of settings become its children.
  return CreateNew(XmlSource(std::move(stream)), "Properties");
}

HRESULT CXmlSettingsDocument::CreateNewFile(const std::string& path) {
  return CreateNew(XmlSource(path), "Properties");
}

HRESULT CXmlSettingsDocument::Save() {
  const HRESULT hr = CXmlDocument::Save();
  // After a failed write the document stays marked as modified.
  if (hr == S_OK) m_bModified = false;
  return hr;
}

// Builds a new document with one root element and, with m_bAutoSave on, writes it at once. The
// target is set first because that save goes to it.
HRESULT CXmlSettingsDocument::CreateNew(const XmlSource& target, const std::string& rootName) {
  m_vSource = target;
  HRESULT hr = CXmlDocument::CreateNew();
  if (FAILED(hr)) return hr;
  try {
    // A document that cannot take the declaration is still a settings document.
    (void)m_pDoc.SetDeclaration("<?xml version='1.0'?>");
    Node root;
    // A null parent makes AddChild append to the document itself. LoadRootElement must follow:
    // until the root is registered, the setters return OLE_E_BLANK and Save writes nothing.
    hr = AddChild(Node(), NodeType::Element, rootName, root);
    if (hr == S_OK) hr = LoadRootElement();
    if (hr == S_OK && m_bAutoSave) hr = Save();
  } catch (...) {
    hr = E_FAIL;
  }
  if (hr != S_OK) {
    Reset();
    // Positive results such as S_FALSE become E_FAIL, so a caller gets either S_OK with a usable
    // document or a negative code with a cleared one.
    if (SUCCEEDED(hr)) hr = E_FAIL;
  }
  return hr;
}

std::string CXmlSettingsDocument::GetChildString(const Node& parent, const std::string& section, const std::string& key,
                                                 const std::string& defaultValue) {
  // Without a loaded root the result is empty text and not the default, so GetChildInt then gives
  // 0 and GetChildBool gives false.
  if (!m_bRootLoaded) return {};
  Node sectionNode;
  if (FindChild(parent, section, sectionNode) != S_OK) return defaultValue;
  return GetValueString(sectionNode, key, defaultValue);
}

int CXmlSettingsDocument::GetChildInt(const Node& parent, const std::string& section, const std::string& key,
                                      int defaultValue) {
  // The default goes through the same text form as a stored value. It replaces only a missing
  // value: a stored "abc" gives 0.
  return ParseSettingInt(GetChildString(parent, section, key, std::to_string(defaultValue)));
}

HRESULT CXmlSettingsDocument::SetChildString(const Node& parent, const std::string& section, const std::string& key,
                                             const std::string& value) {
  if (!m_bRootLoaded) return OLE_E_BLANK;
  // Checked before the section is looked up or added, so a refused value leaves no new empty
  // section behind. SetValueString checks again for those who call it directly.
  if (!tellmar::utf8::IsXmlText(value)) return E_INVALIDARG;
  Node sectionNode;
  HRESULT hr = FindChild(parent, section, sectionNode);
  if (FAILED(hr)) return hr;
  // S_FALSE from FindChild means that the section is not there yet and is the signal to add it;
  // only negative codes end the write.
  if (hr != S_OK) {
    hr = AddChild(parent, NodeType::Element, section, sectionNode);
    if (FAILED(hr)) return hr;
  }
  return SetValueString(sectionNode, key, value);
}

HRESULT CXmlSettingsDocument::SetChildInt(const Node& parent, const std::string& section, const std::string& key,
                                          int value) {
  return SetChildString(parent, section, key, std::to_string(value));
}

bool CXmlSettingsDocument::GetChildBool(const Node& parent, const std::string& section, const std::string& key,
                                        BOOL defaultValue) {
  return IsTrueSettingText(GetChildString(parent, section, key, BoolSettingText(defaultValue != FALSE)));
}

HRESULT CXmlSettingsDocument::SetChildBool(const Node& parent, const std::string& section, const std::string& key,
                                           BOOL value) {
  return SetChildString(parent, section, key, BoolSettingText(value != FALSE));
}

std::string CXmlSettingsDocument::GetValueString(const Node& parent, const std::string& key,
                                                 const std::string& defaultValue) {
  if (!m_bRootLoaded) return {};
  try {
    Node valueNode;
    if (FindChild(parent, key, valueNode) != S_OK) return defaultValue;
    // An element that exists but is empty gives its empty text and not the default.
    return valueNode.Text();
  } catch (...) {
    return defaultValue;
  }
}

int CXmlSettingsDocument::GetValueInt(const Node& parent, const std::string& key, int defaultValue) {
  return ParseSettingInt(GetValueString(parent, key, std::to_string(defaultValue)));
}

bool CXmlSettingsDocument::GetValueBool(const Node& parent, const std::string& key, BOOL defaultValue) {
  return IsTrueSettingText(GetValueString(parent, key, BoolSettingText(defaultValue != FALSE)));
}

// Finds or adds the element named key directly under parent and replaces its text.
HRESULT CXmlSettingsDocument::SetValueString(const Node& parent, const std::string& key, const std::string& value) {
  if (!m_bRootLoaded) return OLE_E_BLANK;
  if (!tellmar::utf8::IsXmlText(value)) return E_INVALIDARG;
  try {
    Node valueNode;
    HRESULT hr = FindChild(parent, key, valueNode);
    if (FAILED(hr)) return hr;
    if (hr != S_OK) {
      hr = AddChild(parent, NodeType::Element, key, valueNode);
      if (FAILED(hr)) return hr;
    }
    // A text the DOM did not take is a failed write: it is neither reported
    // as done nor saved.
    hr = HResultOf(valueNode.SetText(value));
    if (FAILED(hr)) return hr;
    m_bModified = true;
    // With m_bAutoSave on, each write is saved at once and the result is that of Save. If saving
    // fails, the DOM still holds the new value and m_bModified stays true.
    return m_bAutoSave ? Save() : S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CXmlSettingsDocument::SetValueInt(const Node& parent, const std::string& key, int value) {
  return SetValueString(parent, key, std::to_string(value));
}

HRESULT CXmlSettingsDocument::SetValueBool(const Node& parent, const std::string& key, BOOL value) {
  return SetValueString(parent, key, BoolSettingText(value != FALSE));
}

// Looks only at the direct children of parent and compares names exactly, case included; among
// equal names the first one wins. Returns S_OK with out set, or S_FALSE with out unchanged when
// nothing matches or parent is null.
HRESULT CXmlSettingsDocument::FindChild(const Node& parent, const std::string& name, Node& out) {
  if (parent.IsNull()) return S_FALSE;
  try {
    for (Node child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
      if (child.Name() == name) {
        out = child;
        return S_OK;
      }
    }
    return S_FALSE;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

// Creates a node and appends it as the last child of parent. The name is used for elements and
// processing instructions; texts, comments and CDATA sections start empty. It marks the document
// as modified but does not save, so SetValueString can set the text first and save once.
HRESULT CXmlSettingsDocument::AddChild(const Node& parent, NodeType type, const std::string& name, Node& out) {
  if (!m_bCreated || m_pDoc.IsNull()) return OLE_E_BLANK;
  try {
    Node node;
    switch (type) {
      case NodeType::Element: {
        auto created = m_pDoc.CreateElement(name);
        if (!created.ok()) return E_INVALIDARG;
        node = *created;
        break;
      }
      case NodeType::ProcessingInstruction: {
        auto created = m_pDoc.CreateProcessingInstruction(name, "");
        if (!created.ok()) return E_INVALIDARG;
        node = *created;
        break;
      }
      case NodeType::Text: node = m_pDoc.CreateTextNode(""); break;
      case NodeType::Comment: node = m_pDoc.CreateComment(""); break;
      case NodeType::CData: node = m_pDoc.CreateCDataSection(""); break;
      default: return E_INVALIDARG;
    }
    if (node.IsNull()) return E_OUTOFMEMORY;
    // A null parent stands for the document node, which is how CreateNew adds the root.
    Node target = parent.IsNull() ? m_pDoc.AsNode() : parent;
    const HRESULT hr = HResultOf(target.AppendChild(node));
    if (FAILED(hr)) return hr;
    // Set only after the append succeeded, so on a failure out and m_bModified keep their earlier
    // values.
    out = node;
    m_bModified = true;
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

std::string CXmlSettingsDocument::GetAttributeString(const Node& node, const std::string& attribute,
                                                     const std::string& defaultValue) {
  try {
    // HasAttribute tells a missing attribute, which gives the default, from an empty one, which
    // gives empty text.
    return node.HasAttribute(attribute) ? node.GetAttribute(attribute) : defaultValue;
  } catch (...) {
    return defaultValue;
  }
}

std::string CXmlSettingsDocument::GetString(const std::string& section, const std::string& key,
                                            const std::string& defaultValue) {
  // With the root as parent, GetString("View", "Zoom", "1") looks for a child View of the root and
  // a child Zoom inside it, and gives "1" if either is missing.
  return GetChildString(m_pRoot, section, key, defaultValue);
}

int CXmlSettingsDocument::GetInt(const std::string& section, const std::string& key, int defaultValue) {
  return GetChildInt(m_pRoot, section, key, defaultValue);
}

HRESULT CXmlSettingsDocument::SetString(const std::string& section, const std::string& key, const std::string& value) {
  // A missing section or key is added under the root on the way, so a first write needs no
  // preparation beyond a loaded document.
  return SetChildString(m_pRoot, section, key, value);
}

HRESULT CXmlSettingsDocument::SetInt(const std::string& section, const std::string& key, int value) {
  return SetChildInt(m_pRoot, section, key, value);
}
