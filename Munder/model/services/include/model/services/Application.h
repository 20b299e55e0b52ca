// The application object as the model sees it: folders, project, version, profile, options.
#pragma once

#include <string>
#include <vector>

#include "model/services/CodeColors.h"
#include "model/services/UserProfile.h"
#include "model/services/VersionInfo.h"
#include "registry/Registry.h"

class CCatalogue;
struct IVexlo;
struct IHtmlTidy;

/// The services of the application object that the model and the views
/// call. The shell implements them; tests use FakeApplication.
class IApplication {
 public:
  virtual ~IApplication() = default;

  /// The install folder, without a trailing separator (tellmar::InstallFolder()).
  virtual std::string GetInstallPath() = 0;
  /// The open project's name; empty when no project is open.
  virtual std::string GetProjectName() = 0;
  /// The open project's file path, or with `folder` the folder that holds it;
  /// empty when no project is open.
  virtual std::string GetProjectPath(bool folder) = 0;
  virtual const CVersionInfo& GetVersionInfo() = 0;
  /// The image-conversion component (Vexlo) created at start-up and held
  /// until exit; nullptr when there is none. Reached only through the
  /// linked-entry operations (model/project/LinkedEntries.h), which keep one lock
  /// around each call sequence.
  virtual IVexlo* GetImageConverter() = 0;
  /// The HTML Tidy component created and configured at start-up, held until
  /// exit; nullptr when there is none. The design view cleans its HTML with it.
  virtual IHtmlTidy* GetHtmlTidy() { return nullptr; }
  /// Opens or creates, for reading and writing, the section's key under the
  /// program's own machine key; nullptr when that key cannot be opened. The
  /// caller closes it.
  virtual HKEY GetMachineSectionKey(const std::string& section) = 0;
  /// The user profile (sections such as Settings, PublishInfo, EncryptedPasswords).
  virtual IUserProfile& GetUserProfile() = 0;
  /// Re-reads every user option from the profile, the colour items included
  /// (a stored value replaces the current one only when it is not empty).
  virtual void LoadSettings() = 0;
  /// True when page windows show the source row.
  virtual bool GetViewSource() = 0;
  /// Stores the flag and, when it changes, the profile value ViewSource of
  /// section Settings ("on" or "off").
  virtual void SetViewSource(bool show) = 0;
  /// The twelve source colour items, in their fixed order.
  virtual const std::vector<CCodeColorItem>& GetCodeColorItems() = 0;
  /// The platforms, transformers, simulators and device-node templates read
  /// at start-up; nullptr before start-up loaded them.
  virtual CCatalogue* GetCatalogue() = 0;
  /// True when the extension of `path` is one of the user's page types
  /// (Settings\DocTypes, ".wml;.all;.asp;.jsp;.php;.cfm" by default), in any case.
  virtual BOOL IsDocumentExtension(const std::string& path) = 0;
  /// Every open page's design view lets go of the tool object a drag of
  /// tool data left with it (the Tools Explorer starts a new drag or click).
  virtual void ReleasePendingTools() = 0;
};
