// The publishing run's dialogs as the engine reaches them: the shell shows them, tests script them.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "model/services/Prompter.h"  // IDOK, IDCANCEL

class CPublishingEngine;
class CPublishingInfo;
class IProjectTree;
class IPublishItem;

/// The button "< &Back" of the wizard dialogs.
inline constexpr int kPublishBack = 0x3023;
/// The button "Skip verification - publish now" of the "Working..." dialog.
inline constexpr int kSkipVerification = 1030;

/// Which progress dialog a pass shows.
enum class PublishPass { Verification, Publishing };

/// What the FTP password dialog answered.
struct CFtpPasswordAnswer {
  bool ok = false;            ///< false: the user cancelled
  std::string password;       ///< plain text; only with ok
  bool savePassword = false;  ///< "Save Password" was checked
};

/// The six dialogs of a publishing run. Every call but AskFtpPassword comes on
/// the user-interface thread and returns when the dialog has ended.
class IPublishDialogs {
 public:
  virtual ~IPublishDialogs() = default;
  /// The Publish dialog over the project tree: fills `entries` with the
  /// checked entries in tree order, each with action 1. With `selection` it
  /// starts from the tree's selection, with `back` from the entries that
  /// still have an action; with `shift` it ends at once as Next would.
  /// IDOK for Next, anything else stops the run.
  virtual int ShowPublishDialog(IProjectTree* tree, std::vector<IPublishItem*>& entries, BOOL selection, BOOL shift,
                                BOOL back) = 0;
  /// Runs a progress dialog modally. Its initialisation must end with
  /// engine.DialogReady(its sink), and it calls engine.DialogClosing()
  /// before that sink goes; it ends with IDOK on WM_PUBLISH_DONE, with
  /// IDCANCEL when the user cancels, or (verification only) with
  /// kSkipVerification. `total` is the number of entries to publish.
  virtual int RunProgressDialog(PublishPass pass, CPublishingEngine& engine, int total) = 0;
  /// The Pre-Publish Summary: IDOK (Next; its check boxes have set the
  /// actions), kPublishBack, or anything else to stop.
  virtual int ShowPrePublishSummary(std::vector<IPublishItem*>& entries) = 0;
  /// The Post-Publish Summary of the engine's entries.
  virtual void ShowPostPublishSummary(CPublishingEngine& engine) = 0;
  /// The FTP password dialog for `settings`. Called on the worker thread:
  /// the shell must run the dialog on its own thread and wait for it here.
  virtual CFtpPasswordAnswer AskFtpPassword(const CPublishingInfo& settings) = 0;
};
