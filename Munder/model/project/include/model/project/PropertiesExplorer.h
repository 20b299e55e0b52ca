// The Properties Explorer bar's services, as the page document and the views call them.
#pragma once

#include "base/WinTypes.h"
#include "xml/Node.h"

class CMunderDoc;

/// The main frame's Properties Explorer. The explorer implements it; tests use
/// FakePropertiesExplorer.
class IPropertiesExplorer {
 public:
  virtual ~IPropertiesExplorer() = default;

  /// Shows the bar (without delaying the layout) and gives it the keyboard focus.
  virtual void Show() = 0;
  /// Shows the attributes of `node` and of each of its ancestors up to the
  /// root, described for the page's platform. A null node is accepted.
  virtual void ShowNode(CMunderDoc* document, const tellmar::xml::Node& node) = 0;
  /// Empties the grid, lets go of the node it showed and disables the grid
  /// and its element list.
  virtual void Clear() = 0;
  /// When the grid's current row is the element's contents row, opens its
  /// editor and returns TRUE; otherwise FALSE and nothing happens.
  virtual BOOL EditContents() = 0;
};
