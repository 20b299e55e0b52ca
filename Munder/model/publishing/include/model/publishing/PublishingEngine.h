// Publishing a project's entries to folders and FTP servers, verified and sent on worker threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/WinTypes.h"
#include "model/project/PublishingInfo.h"
#include "model/publishing/PublishDialogs.h"
#include "model/publishing/PublishItem.h"
#include "model/publishing/PublishMessages.h"
#include "model/publishing/PublishRegeneration.h"
#include "net/FtpSession.h"

class IProjectSettings;
class IProjectTree;
class CPublishFtp;
class CPublishFolderWrites;
struct CPublishFtpContext;

/// True when the record says where to publish: its own
/// UseProjectPublishingInfo is FALSE and, with PublishByFTP, FTPHost is set,
/// or, without it, PathPublishDir is.
BOOL IsPublishingInfoComplete(const CPublishingInfo& info);

/// Sends the entries the user chooses to their destinations, device node by
/// device node: a local or mounted folder, or a directory on an FTP server.
/// A run is a wizard (Publish): choose the entries, work out their
/// destinations, verify them on a worker thread, confirm, publish them on a
/// second worker thread, show the results. Each entry carries its outcome
/// (CPublishStatus) for the summaries.
///
/// Threads: the user-interface thread calls Publish and the Run* passes and
/// sits in the pass's progress dialog while the worker runs; the worker
/// reports only through the dialog's sink. Cancelling sets the cancel flag;
/// the worker sees it before each entry and inside every FTP call, marks
/// what it did not reach "Publishing canceled." and ends; the pass then
/// waits for it to end (a worker is never killed).
///
/// Files sent to folders are written whole or not at all and reach the disk
/// together (PublishFolderWrites.h): an entry counts as published when its
/// bytes are written beside its destination, and the pass puts them in
/// place before it ends (and whenever much is waiting); one that fails there
/// is counted again as failed. A cancelled pass still puts in place what it
/// wrote before the cancel.
class CPublishingEngine {
 public:
  CPublishingEngine(IPublishDialogs& dialogs, IPublishRegeneration& regeneration);
  virtual ~CPublishingEngine();
  CPublishingEngine(const CPublishingEngine&) = delete;
  CPublishingEngine& operator=(const CPublishingEngine&) = delete;

  /// The Publish command over the project tree and the open project: the
  /// Publish dialog (preselecting the tree's selection with `selection`), the
  /// project-wide settings check, the destinations, then, unless `shift`,
  /// verification and the Pre-Publish Summary (whose Back returns to the
  /// Publish dialog), then the publishing pass and the Post-Publish Summary.
  void Publish(IProjectTree* tree, IProjectSettings& project, BOOL selection, BOOL shift);

  /// "OK" for result 0, "Error" for anything else (the summaries' Status).
  static std::string GetStatusText(int result);
  /// "publish", "create", "replace", "leave" for actions 1 to 4; empty otherwise.
  static std::string GetActionName(int action);

  /// When the current Publish command began.
  std::chrono::system_clock::time_point GetStartTime() const { return startTime_; }
  /// Called by each progress dialog at the end of its initialisation: the
  /// worker posts to `sink` from then on.
  void DialogReady(IPublishSink* sink);
  /// Called by each progress dialog before its sink goes: nothing is posted
  /// to it once this returns.
  void DialogClosing();
  BOOL IsCancelled();
  void SetCancelled(BOOL cancelled);
  /// The entries of the run, in the Publish dialog's order (not owned).
  std::vector<IPublishItem*>& GetEntries() { return entries_; }

  /// The password sent with anonymous FTP logins (an e-mail address).
  void SetAnonymousEmail(std::string email) { anonymousEmail_ = std::move(email); }
  const std::string& GetAnonymousEmail() const { return anonymousEmail_; }
  /// The limits of every FTP call.
  void SetFtpTimeouts(const tellmar::net::FtpTimeouts& timeouts) { ftpTimeouts_ = timeouts; }
  const tellmar::net::FtpTimeouts& GetFtpTimeouts() const { return ftpTimeouts_; }

  /// FALSE when the project-wide settings are needed and incomplete and the
  /// user does not complete them (message box, then the project properties).
  BOOL CheckProjectDefaults(IProjectSettings& project);
  // Gives the project's record the password the passes' copy of it got.
  void KeepProjectPassword(IProjectSettings& project);
  /// Works out every entry's destination with `projectInfo` as the project's
  /// record (copied: the workers use the copy). Result 0 and an empty message
  /// on each entry; an entry of a device node without a destination gets
  /// action 0, result -1 and a message saying so.
  void ResolveDestinations(const CPublishingInfo& projectInfo);
  /// The verification pass: IDOK when the worker finished, kSkipVerification
  /// or IDCANCEL as the dialog ended; 0 when the worker could not start.
  int RunVerification();
  /// The publishing pass; the dialog's result. When the worker cannot start,
  /// every entry to publish fails with "Publishing could not be started.".
  int RunPublishing();

  /// Worker bodies, callable directly (they post to the sink when one is set).
  virtual void VerifyItems(std::vector<IPublishItem*>& entries);
  virtual void PublishItems(std::vector<IPublishItem*>& entries);
  /// Per-entry operations; each returns the entry's result.
  virtual int VerifyItem(IPublishItem& item);
  virtual int PublishFile(IPublishItem& item, const std::string& source);
  virtual int PublishText(IPublishItem& item, const std::string& text);
  virtual int VerifyInFolder(IPublishItem& item, const CPublishingInfo& settings);
  virtual int VerifyOnFtp(IPublishItem& item, CPublishingInfo& settings);
  virtual int CopyToFolder(IPublishItem& item, const CPublishingInfo& settings, const std::string& source);
  virtual int WriteTextToFolder(IPublishItem& item, const CPublishingInfo& settings, const std::string& text);
  virtual int UploadFile(IPublishItem& item, CPublishingInfo& settings, const std::string& source);
  virtual int UploadText(IPublishItem& item, CPublishingInfo& settings, const std::string& text);

  /// The settings an entry publishes with: its node's record, or the
  /// project's copy when the node says so; nullptr outside any node.
  CPublishingInfo* SettingsFor(IPublishItem& item);
  /// Posts to the progress dialog, when one is ready.
  void Post(UINT message, int count, std::string text = {});

 private:
  int RunPass(PublishPass pass, void (CPublishingEngine::*body)(std::vector<IPublishItem*>&), int total);
  // What the FTP side of a pass needs: this run's limits, e-mail, cancel flag and progress.
  CPublishFtpContext FtpContext();
  void WaitForDialog();
  int PublishEntry(IPublishItem& item);
  int PublishLinkedPage(IPublishItem& item);
  // Runs `write` with the pass's folder writes, or, outside a pass, with
  // writes of its own that are committed at once.
  template <class Write>
  int WithFolderWrites(IPublishItem& item, Write write);
  // Puts the pass's staged files in place; an entry that fails there moves
  // from the success count to the failure count.
  void CommitFolderWrites(int& succeeded, int& failed);

  IPublishDialogs& dialogs_;
  IPublishRegeneration& regeneration_;
  std::chrono::system_clock::time_point startTime_{};
  std::mutex sinkLock_;  // held while a message is posted, so the dialog can close safely
  IPublishSink* dialog_ = nullptr;
  std::mutex lock_;  // guards the cancel flag and the dialog-ready event
  std::condition_variable readyChanged_;
  bool dialogReady_ = false;
  BOOL cancelled_ = FALSE;
  std::vector<IPublishItem*> entries_;
  CPublishingInfo projectInfo_;
  std::string anonymousEmail_ = "anonymous@localhost";
  tellmar::net::FtpTimeouts ftpTimeouts_;
  std::unique_ptr<CPublishFtp> ftp_;
  CPublishFolderWrites* folderWrites_ = nullptr;  // the running publishing pass's
};
