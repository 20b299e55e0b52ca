// An XML file of named settings: typed reads and writes of element texts, saved after each write.
#pragma once

#include <memory>
#include <string>

#include "model/support/SettingsProvider.h"
#include "model/support/XmlDocument.h"

/// An XML document that holds values as element texts: under a parent
/// element each section is a child element named after the section, and each
/// value a child element of the section named after the key. A value element
/// may also sit directly under any element (the GetValue and SetValue calls).
/// Lookups take the first direct child whose node name equals the wanted name
/// exactly (case-sensitive), whatever its node type. Parents are node handles
/// and may be null.
///
/// As an ISettingsProvider, sections sit under the root element.
///
/// Reads never fail: while no root element is loaded they give "", 0 and
/// false (not the default); otherwise a missing value gives the default.
/// Writes fail with OLE_E_BLANK while no root element is loaded, with
/// E_INVALIDARG for a value an XML file cannot hold (invalid UTF-8, control
/// characters other than tab, line feed and carriage return), with the DOM's
/// failure otherwise; with auto-save on (the default) every write, changed or
/// not, saves the whole document and returns the save's result. A write that
/// failed is never reported as done. Nothing is thrown.
///
/// Used by one thread at a time.
class CXmlSettingsDocument : public CXmlDocument, public ISettingsProvider {
 public:
  CXmlSettingsDocument() { DropIgnorableBlanks(); }
  ~CXmlSettingsDocument() override = default;

  /// The stream becomes the source, then CreateNew(stream, "Properties").
  HRESULT CreateNewStream(std::shared_ptr<tellmar::xml::Stream> stream) override;
  /// The path becomes the source, then CreateNew(path, "Properties").
  HRESULT CreateNewFile(const std::string& path) override;
  /// The base's save; S_OK clears the modified flag.
  HRESULT Save() override;

  /// The base's CreateNew(): a document without any element.
  using CXmlDocument::CreateNew;
  /// A new document for `target`: the XML declaration "<?xml version='1.0'?>"
  /// and an empty root element `rootName`; saved at once with auto-save on.
  /// Any result but S_OK resets the document. Fails like the base's
  /// CreateNew() on a document that exists without a root.
  virtual HRESULT CreateNew(const XmlSource& target, const std::string& rootName);

  virtual std::string GetChildString(const tellmar::xml::Node& parent, const std::string& section,
                                     const std::string& key, const std::string& defaultValue);
  virtual int GetChildInt(const tellmar::xml::Node& parent, const std::string& section, const std::string& key,
                          int defaultValue);
  /// Creates the section element when it is missing, then SetValueString.
  virtual HRESULT SetChildString(const tellmar::xml::Node& parent, const std::string& section, const std::string& key,
                                 const std::string& value);
  virtual HRESULT SetChildInt(const tellmar::xml::Node& parent, const std::string& section, const std::string& key,
                              int value);
  virtual bool GetChildBool(const tellmar::xml::Node& parent, const std::string& section, const std::string& key,
                            BOOL defaultValue);
  virtual HRESULT SetChildBool(const tellmar::xml::Node& parent, const std::string& section, const std::string& key,
                               BOOL value);
  /// The text of `parent`'s child element `key`.
  virtual std::string GetValueString(const tellmar::xml::Node& parent, const std::string& key,
                                     const std::string& defaultValue);
  virtual int GetValueInt(const tellmar::xml::Node& parent, const std::string& key, int defaultValue);
  virtual bool GetValueBool(const tellmar::xml::Node& parent, const std::string& key, BOOL defaultValue);
  /// Replaces the text of `parent`'s child element `key`, appending the
  /// element when it is missing.
  virtual HRESULT SetValueString(const tellmar::xml::Node& parent, const std::string& key, const std::string& value);
  virtual HRESULT SetValueInt(const tellmar::xml::Node& parent, const std::string& key, int value);
  virtual HRESULT SetValueBool(const tellmar::xml::Node& parent, const std::string& key, BOOL value);
  /// The first child of `parent` named `name` into `out`: S_OK; S_FALSE with
  /// `out` untouched when there is none or `parent` is null.
  virtual HRESULT FindChild(const tellmar::xml::Node& parent, const std::string& name, tellmar::xml::Node& out);
  /// A new node of `type` (element, processing instruction with empty data;
  /// text, comment and CDATA take no name) appended as the last child of
  /// `parent`, or of the document when `parent` is null, into `out`. Sets
  /// the modified flag; does not save. E_INVALIDARG for a name or type the
  /// DOM refuses.
  virtual HRESULT AddChild(const tellmar::xml::Node& parent, tellmar::xml::NodeType type, const std::string& name,
                           tellmar::xml::Node& out);

  /// The attribute's text, or the default when the node has no such attribute.
  std::string GetAttributeString(const tellmar::xml::Node& node, const std::string& attribute,
                                 const std::string& defaultValue);

  // ISettingsProvider: sections under the root element.
  std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue) override;
  int GetInt(const std::string& section, const std::string& key, int defaultValue) override;
  HRESULT SetString(const std::string& section, const std::string& key, const std::string& value) override;
  HRESULT SetInt(const std::string& section, const std::string& key, int value) override;

  bool IsAutoSave() const { return m_bAutoSave; }
  void SetAutoSave(bool autoSave) { m_bAutoSave = autoSave; }
  /// Set by every node creation and value write, cleared by a successful Save.
  bool IsModified() const { return m_bModified; }

 protected:
  bool m_bAutoSave = true;
  bool m_bModified = false;
};
