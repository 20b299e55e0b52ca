// The Properties Explorer bar: the path box, the property grid and the help pane of the node at the caret.
#pragma once

#include <memory>

#include "explorers/PropertyPath.h"
#include "explorers/wx/PropertyDialogs.h"
#include "model/project/PropertiesExplorer.h"
#include "ui/wx/BaseControlBar.h"

class CMunderDocProperties;
class CPropertyGrid;
class wxOwnerDrawnComboBox;
class wxStaticText;

/// The main frame's docking bar (control id 32827, "Properties Explorer").
/// Whoever owns the caret calls ShowNode after a re-parse or a selection
/// change and Clear when there is nothing to show; the views call
/// EditContents. It starts empty and disabled.
class CPropertiesExplorerBar : public CBaseControlBar, public IPropertiesExplorer {
 public:
  static constexpr UINT kBarId = 32827;
  enum : int { kGridId = 1125, kPathBoxId = 1126, kNameTextId = 1127, kHelpTextId = 1128 };

  /// `dialogs` (not owned; null for the program's own) answers the grid's
  /// "..." button; `lookup` finds a platform's attribute descriptions (by
  /// default in the application's catalogue).
  explicit CPropertiesExplorerBar(IPropertyDialogs* dialogs = nullptr,
                                  CPropertyPath::DescriptionLookup lookup = CatalogueAttributeDescriptions);
  ~CPropertiesExplorerBar() override;

  /// Creates the bar with its caption and close button, docked as `style` says.
  BOOL Create(wxWindow* parent, DWORD style);

  // IPropertiesExplorer
  void Show() override;
  void ShowNode(CMunderDoc* document, const tellmar::xml::Node& node) override;
  void Clear() override;
  BOOL EditContents() override;

  /// ShowNode for a page seen through its row interface (not owned).
  void ShowPropertyNode(IPropertyDocument* document, const tellmar::xml::Node& node);
  /// Repaints the path box and the name text (after the colour options change).
  void Redraw();
  /// The source chosen in the path box fills the grid and the help pane.
  void ShowSource();

  CPropertyPath& Path() { return path_; }
  /// How many times ShowNode filled the path box and the grid anew (a node
  /// shown again that looks as before is not filled again).
  int FillCount() const { return fills_; }
  CPropertyGrid* Grid() const { return grid_; }
  wxOwnerDrawnComboBox* PathBox() const { return pathBox_; }
  wxStaticText* NameText() const { return nameText_; }
  wxStaticText* HelpText() const { return helpText_; }
  /// The top of the help pane; dragging the boundary above it moves it.
  int GetHelpPaneTop() const { return helpTop_; }
  /// Moves the help pane's top to `y` when the grid keeps its minimum
  /// height and the pane its own; false (nothing moves) otherwise.
  bool MoveHelpPane(int y);
  /// The path box's text of an entry: the friendly name when the user's
  /// Settings\UseFriendlyNames reads "yes" now, else the name.
  wxString EntryText(int index) const;

 private:
  void LayoutChildren();
  void FillPathBox();
  // The path box and the grid as ShowPropertyNode left them, untouched since.
  bool ShowsWholePath() const;
  // After a commit rebuilt the path: the same path entry and row again.
  void FollowRebuild();

  CPropertyDialogs ownDialogs_;
  IPropertyDialogs& dialogs_;
  CPropertyPath path_;
  std::unique_ptr<CMunderDocProperties> document_;
  std::unique_ptr<CMunderDocProperties> previousDocument_;
  CPropertyGrid* grid_ = nullptr;
  wxOwnerDrawnComboBox* pathBox_ = nullptr;
  wxStaticText* nameText_ = nullptr;
  wxStaticText* helpText_ = nullptr;
  void OnMouse(wxMouseEvent& event);

  // The fonts are set once, at creation: their measures are taken once too,
  // not at every size change (the path box's asks the toolkit for a whole
  // throwaway list box each time).
  int pathHeight_ = 0;
  int nameLine_ = 0;
  int helpLine_ = 0;
  int helpPaneHeight_ = 0;
  int helpTop_ = 0;
  int minGridBottom_ = 0;
  int minHelpPaneHeight_ = 0;
  bool draggingHelp_ = false;
  int fills_ = 0;
};
