// The page head as the page properties sheet edits it: title, base, access control and meta rows.
#pragma once

#include <string>
#include <vector>

#include "base/HResult.h"
#include "xml/Node.h"

class CMunderDoc;
class CXmlDocument;

/// One meta row: the http-equiv or name text, the content and forua.
struct CMetaTag {
  std::string m_strName;
  std::string m_strContent;
  std::string m_strForUA;
  friend bool operator==(const CMetaTag&, const CMetaTag&) = default;
};
using CMetaTagArray = std::vector<CMetaTag>;

struct CPagePropertiesData {
  std::string m_strTitle;
  std::string m_strBase;
  std::string m_strDomain;
  std::string m_strPath;
  CMetaTagArray m_httpEquiv;
  CMetaTagArray m_names;

  void Reset() { *this = CPagePropertiesData(); }
  bool IsEmpty() const;
  friend bool operator==(const CPagePropertiesData&, const CPagePropertiesData&) = default;
};

/// Fills `record` (reset first) from the DOM; an empty record unless the
/// page parsed and is valid.
void ReadPageMeta(CXmlDocument& xml, CPagePropertiesData& record);
/// Writes `record` into the head; false when nothing was written (the page
/// does not parse or is not valid, or it has no head and the record is empty).
bool WritePageHead(CXmlDocument& xml, const CPagePropertiesData& record);
/// The document's operations: read, and write with one undoable commit.
void ReadPageMeta(CMunderDoc& doc, CPagePropertiesData& record);
void WritePageMeta(CMunderDoc& doc, const CPagePropertiesData& record);

/// Creates an element `name` and appends it as the parent's last child.
HRESULT AppendChildElement(CXmlDocument& xml, const std::string& name, tellmar::xml::Node parent,
                           tellmar::xml::Node& created);
/// Removes every `meta` child of the head.
void RemoveMetaElements(tellmar::xml::Node head);
