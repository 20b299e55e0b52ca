// The project-wide settings face of the open project, as the shell, the explorers and publishing use it.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "model/project/PublishingInfo.h"
#include "model/project/SimulatorLayout.h"

/// The project's name, version, publishing settings and simulator layout.
/// CProjectDocument implements it; the application hands it out.
class IProjectSettings {
 public:
  /// Stores `info` as the project-wide publishing settings (ProjectSettings/
  /// PublishInfo; the password stays out of the file) and saves. TRUE when
  /// every value was written; FALSE when no project is open.
  virtual BOOL SetPublishingInfo(const CPublishingInfo& info) = 0;
  /// Sets ProjectSettings/ProjectName and saves; TRUE when the value was set.
  virtual BOOL SetProjectName(const std::string& name) = 0;
  /// The project-wide publishing settings, read again from the project file
  /// on every call. The record lives as long as the project object; a
  /// password given to it is kept while user, host and port stay the same,
  /// and never outlives the project it was given for.
  virtual CPublishingInfo& GetPublishingInfo() = 0;
  /// ProjectSettings/ProjectName; empty when missing or no project is open.
  virtual std::string GetProjectName() = 0;
  /// The AppVersion of the Project element: the version of the program that
  /// created the file; empty when missing.
  virtual std::string GetAppVersion() = 0;
  /// The simulator bars as stored (ProjectSettings/SimulatorInfo): Simulator1,
  /// Simulator2, ... up to the first number missing; one without a display
  /// name is skipped. Missing values take their defaults.
  virtual const CSimulatorLayoutList& ReadSimulatorLayout() = 0;
  /// Replaces the stored layout by `layout` and saves; TRUE when every value
  /// was written.
  virtual BOOL WriteSimulatorLayout(const CSimulatorLayoutList& layout) = 0;

 protected:
  ~IProjectSettings() = default;
};
