// A test stand-in for the application object and its user profile.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/services/Application.h"

/// A user profile held in memory; section and entry names match without case.
class FakeUserProfile : public IUserProfile {
 public:
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) override;
  int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) override;
  bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) override;
  bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
  bool DeleteProfileValue(const std::string& section, const std::string& entry) override;

  /// Every value, keyed by lower-cased (section, entry).
  std::map<std::pair<std::string, std::string>, std::string> values;
};

/// The application object with settable answers. The install folder is the
/// staged one of the build (tellmar::InstallFolder()); no project is open.
class FakeApplication : public IApplication {
 public:
  FakeApplication();

  std::string GetInstallPath() override { return installPath; }
  std::string GetProjectName() override { return projectName; }
  std::string GetProjectPath(bool folder) override;
  const CVersionInfo& GetVersionInfo() override { return versionInfo; }
  IVexlo* GetImageConverter() override { return imageConverter; }
  IHtmlTidy* GetHtmlTidy() override { return htmlTidy; }
  HKEY GetMachineSectionKey(const std::string& section) override;
  IUserProfile& GetUserProfile() override { return profile; }
  void LoadSettings() override { ++loadSettingsCalls; }
  bool GetViewSource() override { return viewSource; }
  void SetViewSource(bool show) override;
  const std::vector<CCodeColorItem>& GetCodeColorItems() override { return colorItems; }
  CCatalogue* GetCatalogue() override { return catalogue; }
  /// True for the extensions listed in `docTypes` (no case).
  BOOL IsDocumentExtension(const std::string& path) override;
  void ReleasePendingTools() override { ++releasePendingToolsCalls; }

  std::string installPath;
  std::string projectName;
  /// The project file's path; the folder is worked out from it.
  std::string projectPath;
  CVersionInfo versionInfo;
  /// None unless a test gives one (the test keeps it alive).
  IVexlo* imageConverter = nullptr;
  IHtmlTidy* htmlTidy = nullptr;
  FakeUserProfile profile;
  bool viewSource = false;
  std::vector<CCodeColorItem> colorItems;
  /// None unless a test sets one.
  CCatalogue* catalogue = nullptr;
  int loadSettingsCalls = 0;
  /// The ';'-separated page extensions IsDocumentExtension accepts.
  std::string docTypes = ".wml;.all;.asp;.jsp;.php;.cfm";
  int releasePendingToolsCalls = 0;
  std::vector<std::string> machineSectionsAsked;
};
