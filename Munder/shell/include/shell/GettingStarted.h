// The Getting Started dialog and the extension warning without their windows: what they show and what the answers do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/ProductTitle.h"
#include "base/WinTypes.h"

/// What the dialog shows and what the user answered.
class CGettingStartedDlg {
 public:
  enum Choice { kNewProject = 0, kSampleProject = 1, kDocumentation = 2, kRecentProject = 3 };

  /// Fills the list with the recent projects (empty entries skipped); the
  /// first choice is on and the first line selected.
  void OnInit(const std::vector<std::string>& recentProjects);

  const std::vector<std::string>& RecentLines() const { return lines_; }
  /// "Open one of my recent projects." can be chosen.
  bool RecentChoiceEnabled() const { return !lines_.empty(); }
  /// The recent list is enabled only for the fourth choice.
  bool ListEnabled() const { return choice == kRecentProject; }

  /// OK with `selectedLine` of the list (-1 for none).
  int OnOK(int selectedLine);
  /// A double-click on a line ends the dialog with OK and that line,
  /// whatever choice is on.
  int OnDoubleClick(int line) { return OnOK(line); }

  /// The line chosen, 0 when none.
  int GetRecentIndex() const { return recentIndex < 0 ? 0 : recentIndex; }

  BOOL dontBother = FALSE;
  int choice = -1;
  int recentIndex = -1;

 private:
  std::vector<std::string> lines_;
};

/// The texts of the extension warning; its one field is the check box.
struct CExtensionWarningDlg {
  static constexpr const char* kCaption = tellmar::kProductTitle;
  static constexpr char kQuestion[] = "Are you sure you want to use an extension other than .ALL?";
  static constexpr char kAllText[] =
      "If you use the file extension .ALL, the file extension will be replaced with one that is appropriate for "
      "the destination platform.";
  static constexpr char kOtherText[] =
      "If you use another file extension, that file extension will also be used within the destination platform.";
  static constexpr char kCheckText[] = "Don't show this warning again.";
  BOOL dontShowAgain = FALSE;
};

class CAppProfile;
struct CAppOptions;

/// Asked before a file of the all-devices node takes an extension other than
/// ".all": the options are read again from `profile` and, while
/// WarnFileExtension is on, `run` shows the warning (its box clear) and
/// answers IDOK for Yes. True when the name may stay. Yes with "Don't show
/// this warning again." checked turns the warning off in `options` and the
/// profile; No (or closing) changes nothing.
bool ConfirmOtherExtension(CAppProfile& profile, CAppOptions& options,
                           const std::function<int(CExtensionWarningDlg&)>& run);
