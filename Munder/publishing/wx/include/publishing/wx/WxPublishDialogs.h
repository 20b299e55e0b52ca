// The publishing run's dialogs in wxWidgets windows, as the engine calls them.
#pragma once

#include <atomic>

#include "model/publishing/PublishDialogs.h"
#include "publishing/PublishSummary.h"

class IPublishSource;
class wxWindow;

/// Shows each dialog modally over `parent` on the user-interface thread; the
/// FTP password question, which the engine asks on its worker thread, is
/// handed to the user-interface thread and waited for there.
class CWxPublishDialogs : public IPublishDialogs {
 public:
  explicit CWxPublishDialogs(wxWindow* parent) : parent_(parent) {}

  /// The project tree the Publish dialog copies (the Project Explorer's).
  void SetSource(IPublishSource* source) { source_ = source; }
  /// How a node's platform is named in the summaries (the catalogue's
  /// top-level platform by default).
  void SetPlatformNames(PlatformNameLookup lookup) { platformName_ = std::move(lookup); }

  int ShowPublishDialog(IProjectTree* tree, std::vector<IPublishItem*>& entries, BOOL selection, BOOL shift,
                        BOOL back) override;
  int RunProgressDialog(PublishPass pass, CPublishingEngine& engine, int total) override;
  int ShowPrePublishSummary(std::vector<IPublishItem*>& entries) override;
  void ShowPostPublishSummary(CPublishingEngine& engine) override;
  CFtpPasswordAnswer AskFtpPassword(const CPublishingInfo& settings) override;

 private:
  wxWindow* parent_;
  IPublishSource* source_ = nullptr;
  PlatformNameLookup platformName_ = TopPlatformDisplayName;
  std::atomic<CPublishingEngine*> running_{nullptr};  // the engine of the pass on screen
  wxWindow* progress_ = nullptr;                      // its dialog, the password dialog's parent
};
