// What the application object needs of the toolkit layer and of the main window.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "shell/WindowPlacement.h"

/// The main window as the application object drives it: opening projects
/// at start-up and for the open command, Getting Started, and showing the
/// window. The program's main frame implements it.
class IAppMainFrame : public IPlacementWindow {
 public:
  /// Opens `path` as the project and, on success, adds it to the recent
  /// project list; FALSE for an empty path or after the failure was shown.
  virtual BOOL OpenProjectFile(const std::string& path) = 0;
  /// Opens entry (id - 32851) of the recent project list; reports a failure
  /// only with `reportErrors`.
  virtual BOOL OpenRecentProject(UINT id, BOOL reportErrors) = 0;
  /// Runs Getting Started at start-up; TRUE when the user chose an action.
  virtual BOOL RunGettingStarted() = 0;
  /// Shows the window with a show command (SW_*).
  virtual void ShowWindow(int showCmd) = 0;
  /// Draws the shown window now, before Getting Started or the last project
  /// reopened keep the event loop busy.
  virtual void UpdateWindow() = 0;
  virtual bool IsMinimized() = 0;
  /// Raises the window above the others and gives it the focus.
  virtual void BringToForeground() = 0;
};

/// The toolkit side of start-up and exit.
class IAppHost {
 public:
  virtual ~IAppHost() = default;
  /// Shows the splash or product-news page when that is wanted (`force`:
  /// the Product News command) and starts the news download.
  virtual void ShowNews(BOOL force) = 0;
  /// Creates the main window, not shown yet; FALSE ends start-up.
  virtual BOOL CreateMainFrame() = 0;
  /// The main window, or nullptr while there is none.
  virtual IAppMainFrame* GetMainFrame() = 0;
  /// From now on the program takes open commands from later starts of it;
  /// what comes while start-up still runs is carried out once it is over.
  virtual void EnableShellOpen() = 0;
  /// True once a later start has handed over a project while start-up runs:
  /// that project is what the user asked for, in place of Getting Started
  /// and of the project reopened from the last session.
  virtual bool WasProjectHandedOver() = 0;
  /// Adds `path` to the desktop's list of recently used documents.
  virtual void AddToRecentDocuments(const std::string& path) = 0;
  /// Opens `path` as a page through the page document template; FALSE when
  /// no page window opened (the document reported why).
  virtual BOOL OpenDocumentFile(const std::string& path) = 0;
};
