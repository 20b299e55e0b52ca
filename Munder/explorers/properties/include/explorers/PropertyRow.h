// Property rows: one editable value of the Properties Explorer, and how an edited value reaches the page.
#pragma once

#include <string>

#include "com/Unknown.h"
#include "interfaces/MunderLib.h"
#include "xml/Node.h"

class CElementPropertiesDocument;
class CScriptLibrary;
class IPropertyDocument;

/// How the grid edits a row's value.
enum PropertyRowKind : int {
  kRowNone = -1,      ///< not built: never listed
  kRowEdit = 1,       ///< text field
  kRowColor = 2,      ///< text field and colour button
  kRowUrl = 6,        ///< link field and "..." (link chooser)
  kRowContents = 7,   ///< text field and "..." (Edit Contents)
  kRowChoice = 8,     ///< editable drop-down list of the choices
  kRowToolAction = 9  ///< "..." only: the tool's own property dialog
};

/// One row of the property grid: a name, the value as shown, its help and,
/// for a list, the choices, each followed by '|' ("true|false|").
class CPropertyRow {
 public:
  virtual ~CPropertyRow() = default;

  /// The base stores the text as the value.
  virtual void SetValue(const std::string& text) { value_ = text; }
  /// The base does nothing.
  virtual void DoAction() {}

  int GetKind() const { return kind_; }
  const std::string& GetValues() const { return values_; }
  const std::string& GetHelp() const { return help_; }
  const std::string& GetValue() const { return value_; }
  const std::string& GetName() const { return name_; }

 protected:
  int kind_ = kRowNone;
  std::string values_;
  std::string help_;
  std::string value_;
  std::string name_;
};

/// One attribute of one element, described by the platform's attribute file.
class CAttributeRow : public CPropertyRow {
 public:
  /// `document` (may be null) receives the commits; it outlives the row.
  explicit CAttributeRow(IPropertyDocument* document) : document_(document) {}

  /// Fills the row from an attribute description ("name", "help", "type",
  /// "values") and the element's current value (a script marker shows its
  /// script). True when the row has a known kind and a name.
  bool LoadDescription(CElementPropertiesDocument& descriptions, const tellmar::xml::Node& description,
                       const tellmar::xml::Node& element);

  /// Writes the attribute (an empty text removes it; a server script is
  /// stored as its marker) and commits the page. A value the page cannot
  /// hold is refused with a message and nothing changes.
  void SetValue(const std::string& text) override;

  const tellmar::xml::Node& GetElement() const { return element_; }

 private:
  IPropertyDocument* document_;
  tellmar::xml::Node element_;
};

/// The text of a comment or a processing instruction: "(Contents)".
class CContentsRow : public CPropertyRow {
 public:
  explicit CContentsRow(IPropertyDocument* document) : document_(document) {}

  /// Keeps the node and shows its value, or the script of a comment that
  /// wraps a server-script block; true in that case.
  bool Init(const tellmar::xml::Node& node);
  /// Writes the node's text (an empty text becomes one space; a server
  /// script its wrapped block) and commits the page. Text that would end
  /// the comment or instruction early is refused with a message.
  void SetValue(const std::string& text) override;

 private:
  IPropertyDocument* document_;
  tellmar::xml::Node node_;
};

/// "(Properties)" of an inserted tool: opens the tool's own dialog.
class CToolPropertiesRow : public CPropertyRow {
 public:
  explicit CToolPropertiesRow(IPropertyDocument* document) : document_(document) {}

  /// Keeps the tool object's id and asks the design view for the object.
  void Init(const std::string& id);
  /// The tool's property dialog; when the tool changed the page, a commit.
  void DoAction() override;

  const std::string& GetToolId() const { return id_; }
  IMunderTool* GetTool() const { return tool_.Get(); }

 private:
  void FindTool();

  IPropertyDocument* document_;
  std::string id_;
  tellmar::com::ComPtr<IMunderTool> tool_;
};

/// The marker form of `text` when it begins with a server script of the
/// page's kinds: `form` 1 the in-tag marker followed by any text after the
/// script; `form` 0 the bare comment value, only when the script is the
/// whole text. Empty when the text is no script.
std::string ScriptMarkerFor(const CScriptLibrary& scripts, const std::string& text, int form);
