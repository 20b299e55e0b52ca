// The main frame and the page window's child frame as the model and the views call them.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "model/services/EditView.h"

class CMunderDoc;  // the page document
class IProjectExplorer;
class IProjectTree;  // the Project Explorer's tree of project items
class IPropertiesExplorer;

/// The main window's services.
class IMainFrame {
 public:
  virtual ~IMainFrame() = default;

  /// The Project Explorer; never nullptr once the frame exists.
  virtual IProjectExplorer* GetProjectExplorer() = 0;
  /// The Project Explorer's tree, or nullptr while the explorer has none.
  virtual IProjectTree* GetProjectTree() = 0;
  /// The Properties Explorer; never nullptr once the frame exists.
  virtual IPropertiesExplorer* GetPropertiesExplorer() = 0;
  /// The active view of the active page window, or nullptr.
  virtual IEditView* GetActiveView() = 0;
  /// The page document of the active page window, or nullptr.
  virtual CMunderDoc* GetActiveDocument() = 0;
  /// Hands the page to every visible simulator bar; a bar shows it only while
  /// the document is loaded and its DOM has all four parse flags set.
  virtual void UpdateSimulators(CMunderDoc* document) = 0;
  /// Refills the formatting bar's font-size list from the page's platform
  /// formatting mask (FontSizeEntries).
  virtual void UpdateFontSizeCombo(CMunderDoc* document) = 0;
  /// Activates the find sheet if it is open, else opens it on `startPage`
  /// (0 Find, 1 Replace, 2 Find in Project) for `view` (nullptr for a project search).
  virtual void ShowFindReplace(IEditView* view, int startPage) = 0;
  /// Shows a message in the status bar's message pane until the next one.
  virtual void ShowStatusMessage(const std::string& /*text*/) {}
};

/// A page window's frame.
class IChildFrame {
 public:
  virtual ~IChildFrame() = default;
  /// Shows or hides the source row when it is not already so, and records the
  /// choice as the application's view-source setting.
  virtual void ShowSource(bool show) = 0;
  /// Makes `view` (one of the frame's own) the frame's active view and tells
  /// it so; it takes the keyboard focus when the page window is the active one.
  virtual void SetActiveView(IEditView* view) = 0;
};

/// The entries of the font-size list for a platform formatting mask: with
/// 0x80 "Default" and "1" to "7"; else with both 0x200 and 0x400 "Default",
/// "Big" and "Small"; else none (the list is emptied and disabled).
std::vector<std::string> FontSizeEntries(DWORD platformUI);
