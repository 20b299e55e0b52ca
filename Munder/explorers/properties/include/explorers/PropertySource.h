// Property sources: one per node on the shown path, each giving the grid its rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/HResult.h"
#include "explorers/PropertyRow.h"
#include "xml/Node.h"

class CElementPropertiesDocument;
class IPropertyDocument;

/// What a source fills: the property grid's row list.
class IPropertyRowList {
 public:
  virtual ~IPropertyRowList() = default;
  /// Removes every row (the rows stay their source's).
  virtual void Reset() = 0;
  /// Appends a row; its index.
  virtual int AddRow(CPropertyRow* row) = 0;
};

/// The rows of one node of the path, with the names the path box and the
/// help pane show.
class CPropertySource {
 public:
  virtual ~CPropertySource() = default;

  /// Clears the grid and adds this source's rows in order.
  void AddRows(IPropertyRowList& grid) const;
  /// Fills the names and builds the rows for `node` from the platform's
  /// descriptions (may be null). E_FAIL without a node.
  virtual HRESULT Load(const std::string& platformId, const tellmar::xml::Node& node,
                       CElementPropertiesDocument* descriptions) = 0;
  /// The rows, in grid order.
  virtual std::vector<CPropertyRow*> GetRows() const = 0;

  const std::string& GetName() const { return name_; }
  const std::string& GetFriendlyName() const { return friendlyName_; }
  const std::string& GetHelp() const { return help_; }
  /// The path box's text: the friendly name when asked for, else the name.
  const std::string& GetDisplayName(bool friendly) const { return friendly ? friendlyName_ : name_; }
  /// The depth on the path (0 for the document element).
  int GetIndent() const { return indent_; }
  void SetIndent(int indent) { indent_ = indent; }

 protected:
  std::string name_;
  std::string friendlyName_;
  std::string help_;
  int indent_ = 0;
};

/// An element: one row per described attribute, then the core attributes.
class CElementPropertySource : public CPropertySource {
 public:
  explicit CElementPropertySource(IPropertyDocument* document) : document_(document) {}
  HRESULT Load(const std::string& platformId, const tellmar::xml::Node& node,
               CElementPropertiesDocument* descriptions) override;
  std::vector<CPropertyRow*> GetRows() const override;

 private:
  void AddAttributeRows(CElementPropertiesDocument& descriptions, const std::vector<tellmar::xml::Node>& list,
                        const tellmar::xml::Node& element);

  IPropertyDocument* document_;
  std::vector<std::unique_ptr<CAttributeRow>> rows_;
};

/// An object element of class "zorvektool": the tool's "(Properties)" row.
class CToolObjectPropertySource : public CPropertySource {
 public:
  explicit CToolObjectPropertySource(IPropertyDocument* document) : row_(document) {}
  HRESULT Load(const std::string& platformId, const tellmar::xml::Node& node,
               CElementPropertiesDocument* descriptions) override;
  std::vector<CPropertyRow*> GetRows() const override;

 private:
  bool loaded_ = false;
  mutable CToolPropertiesRow row_;
};

/// A comment (type 8) or processing instruction (type 7): its "(Contents)".
class CMarkupNodePropertySource : public CPropertySource {
 public:
  CMarkupNodePropertySource(tellmar::xml::NodeType type, IPropertyDocument* document) : type_(type), row_(document) {}
  HRESULT Load(const std::string& platformId, const tellmar::xml::Node& node,
               CElementPropertiesDocument* descriptions) override;
  std::vector<CPropertyRow*> GetRows() const override;
  tellmar::xml::NodeType GetNodeType() const { return type_; }

 private:
  tellmar::xml::NodeType type_;
  bool loaded_ = false;
  mutable CContentsRow row_;
};

/// The source for a node of `type`: an element source (a tool source for an
/// object element of class "zorvektool", names and class compared without
/// case), a comment or instruction source, or nullptr for any other type.
std::unique_ptr<CPropertySource> CreatePropertySource(tellmar::xml::NodeType type, const tellmar::xml::Node& node,
                                                      IPropertyDocument* document);
