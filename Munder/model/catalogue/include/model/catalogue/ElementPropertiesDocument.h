// A platform's element-attribute descriptions: what the Properties Explorer shows for each element.
#pragma once

#include <string>
#include <vector>

#include "model/support/XmlSettingsDocument.h"

/// The description file named by a platform's AttributeFile: under the root
/// "properties", optional "coreattribs" (its child nodes describe the
/// attributes every element has) and one "element" per described element
/// (attribute "name", optional "descname", children "help" and
/// "attribute"). An attribute description holds "name", "type", "values",
/// "help" and "default" as element texts, read with GetValueString.
///
/// Loaded with its platform at start-up and only read afterwards, on the
/// user-interface thread.
class CElementPropertiesDocument : public CXmlSettingsDocument {
 public:
  ~CElementPropertiesDocument() override;

  /// Loads the file without validation and takes the child nodes of
  /// /properties/coreattribs as the core attributes. S_OK when loaded (with
  /// or without core attributes); otherwise what loading or selecting gave
  /// (S_FALSE for a file that does not parse or cannot be read).
  HRESULT Load(const std::string& path);

  /// The description of the element with this tag name (compared exactly,
  /// the first in document order). S_OK with `element` set and, when
  /// `displayName` is given and the description has a "descname" attribute,
  /// `displayName` set to it; S_FALSE when there is none (outputs untouched).
  HRESULT GetElementDescription(const std::string& name, tellmar::xml::Node& element,
                                std::string* displayName = nullptr);

  /// The core attribute descriptions, in document order.
  const std::vector<tellmar::xml::Node>& GetCoreAttributes() const { return m_coreAttributes; }
  /// TRUE when there is at least one core attribute description.
  bool HasCoreAttributes() const { return m_bHasCoreAttributes; }

 private:
  // A description file is loaded only with its core attributes.
  using CXmlSettingsDocument::Load;

  std::vector<tellmar::xml::Node> m_coreAttributes;
  bool m_bHasCoreAttributes = false;
};
