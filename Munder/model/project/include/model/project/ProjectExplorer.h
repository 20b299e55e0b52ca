// The Project Explorer bar's services, as the model and the views call them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "model/project/ProjectSearch.h"

/// The main frame's Project Explorer. The explorer implements it; tests use
/// FakeProjectExplorer.
class IProjectExplorer {
 public:
  virtual ~IProjectExplorer() = default;

  /// True only while the explorer's Save All command has the project and
  /// every modified page saved; save questions are then not asked.
  virtual bool IsSaving() = 0;
  /// The Publish (`selection` false) and Publish Selection commands: deals
  /// with modified pages, makes sure a publishable device node exists, then
  /// runs the publishing engine over the project tree.
  virtual void Publish(bool selection) = 0;
  /// Shows the project properties starting on `startPage` (1 = Publishing);
  /// on OK the project-wide settings are stored through
  /// IProjectSettings::SetPublishingInfo.
  virtual void ShowProjectProperties(int startPage) = 0;
  /// The name of the device node that holds the tree's selection, without its
  /// extension when asked; empty with no project open or nothing selected.
  virtual std::string GetSelectedDeviceNodeName(bool withoutExtension) = 0;
  /// Searches the project's pages for `request.findText` and appends one
  /// record per hit (at most one per line) to `results`, which owns them.
  /// TRUE when at least one record was added; FALSE at once for
  /// SEARCH_RESOURCES.
  virtual BOOL FindInProject(std::vector<std::unique_ptr<CFindResult>>& results, const CSearchRequest& request) = 0;
};
