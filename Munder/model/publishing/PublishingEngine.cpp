// The publishing run: the wizard, the destinations, the two passes and their worker threads.
#include "model/publishing/PublishingEngine.h"

#include <cctype>
#include <system_error>
#include <thread>

#include "PublishFolderWrites.h"
#include "PublishFtp.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectExplorer.h"
#include "model/project/ProjectSettings.h"
#include "model/publishing/EnvironmentText.h"
#include "model/services/Application.h"
#include "model/services/Prompter.h"
#include "model/services/ShellServices.h"
#include "model/support/FileHelpers.h"
#include "model/support/PathHelpers.h"
#include "model/text/PageText.h"

namespace {

constexpr const char* kCanceled = "Publishing canceled.";
constexpr const char* kNoDestination = "No publishing destination is set for this device node.";

// An entry outside any device node has nowhere to go.
int NoDestination(IPublishItem& item) {
  item.SetPublishMessage(kNoDestination);
  item.SetPublishAction(kPublishActionNone);
  return RecordPublishResult(item, kPublishResultFailed);
}

// True only when all of `bits` are set. PublishEntry needs this: a page that is not linked must
// not pass for a linked page.
bool HasBits(DWORD type, DWORD bits) { return (type & bits) == bits; }

// Case-insensitive equality of two ASCII texts.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The entry's path below its device node's folder.
std::string PathBelowNode(IPublishItem& item, IPublishItem& node) {
  const std::string full = item.GetFullPath();
  const std::string nodePath = node.GetFullPath();
  if (full == nodePath) return {};
  // The slash test keeps sibling folders apart. With the node at "/work/phone",
  // "/work/phone/img/a.gif" gives "img/a.gif", but "/work/phone2/a.gif" is not below it and gives
  // only its name, "a.gif". The node itself gives an empty path.
  if (full.size() > nodePath.size() + 1 && full.compare(0, nodePath.size(), nodePath) == 0 &&
      full[nodePath.size()] == '/') {
    return full.substr(nodePath.size() + 1);
  }
  return GetPathTail(full);
}

}  // namespace

BOOL IsPublishingInfoComplete(const CPublishingInfo& info) {
  // A record that defers to the project is incomplete by itself, even if its own fields are filled
  // in. Otherwise only the host or the folder is required; an empty remote folder is allowed and
  // later becomes ".".
  if (info.useProjectPublishingInfo) return FALSE;
  return info.publishByFTP ? !info.ftpHost.empty() : !info.pathPublishDir.empty();
}

CPublishingEngine::CPublishingEngine(IPublishDialogs& dialogs, IPublishRegeneration& regeneration)
    : dialogs_(dialogs), regeneration_(regeneration), ftp_(std::make_unique<CPublishFtp>(dialogs)) {}

CPublishingEngine::~CPublishingEngine() { entries_.clear(); }

// One turn of the loop is a run of the wizard: choose entries, check the defaults, resolve,
// verify, confirm, publish. Back in the summary starts another turn, and each turn resolves again
// because the choice or the settings may have changed. With `shift` set, verification and its
// summary are skipped.
void CPublishingEngine::Publish(IProjectTree* tree, IProjectSettings& project, BOOL selection, BOOL shift) {
  startTime_ = std::chrono::system_clock::now();
  if (IApplication* app = GetTellmarApp()) {
    anonymousEmail_ = app->GetUserProfile().GetProfileString("Settings", "AnonymousEmail", anonymousEmail_);
  }
  BOOL back = FALSE;
  for (;;) {
    if (dialogs_.ShowPublishDialog(tree, entries_, selection, shift, back) != IDOK || entries_.empty()) return;
    if (!CheckProjectDefaults(project)) return;
    ResolveDestinations(project.GetPublishingInfo());
    if (!shift) {
      const int verified = RunVerification();
      // Done before the result is looked at, so a password typed during a verification that was
      // then cancelled is still kept.
      KeepProjectPassword(project);
      if (verified != IDOK && verified != kSkipVerification) return;
      const int summary = dialogs_.ShowPrePublishSummary(entries_);
      if (summary == kPublishBack) {
        back = TRUE;
        continue;
      }
      if (summary != IDOK) return;
    }
    // The result is not needed here: the outcome is recorded on the entries, and the summary is
    // shown even after a cancel.
    RunPublishing();
    KeepProjectPassword(project);
    dialogs_.ShowPostPublishSummary(*this);
    return;
  }
}

void CPublishingEngine::KeepProjectPassword(IProjectSettings& project) {
  // The passes work on a copy of the project's record: a password typed
  // for it goes back into the record, where it lives until the record is
  // reloaded for another login or the program ends.
  project.GetPublishingInfo().KeepPasswordOf(projectInfo_);
}

BOOL CPublishingEngine::CheckProjectDefaults(IProjectSettings& project) {
  bool needed = false;
  for (IPublishItem* item : entries_) {
    IPublishItem* node = item->GetOwner();
    // Entries without a node, or whose owner has a device-group bit, do not make the project
    // defaults necessary.
    if (!node || (node->GetType() & kTypeAllDevices) != 0) continue;
    CPublishingInfo* info = node->GetPublishingInfo();
    // A node without a record of its own falls back to the project's, just as ResolveDestinations
    // and SettingsFor treat it.
    if (!info || info->useProjectPublishingInfo) needed = true;
  }
  if (!needed || IsPublishingInfoComplete(project.GetPublishingInfo())) return TRUE;
  const int answer = GetPrompter().MessageBox(
      "You must specify project-wide default publishing settings.\n"
      "Click OK to set these now, or Cancel to abort publishing.",
      "", MB_OKCANCEL | MB_ICONEXCLAMATION, 0);
  if (answer != IDOK) return FALSE;
  if (IProjectExplorer* explorer = AppGetProjectExplorer()) explorer->ShowProjectProperties(1);
  // Checked again because the properties may have been closed without being filled in, or no
  // explorer was there to show them.
  return IsPublishingInfoComplete(project.GetPublishingInfo());
}

void CPublishingEngine::ResolveDestinations(const CPublishingInfo& projectInfo) {
  // SettingsFor hands out this copy to the worker, so a password typed during a pass lands here
  // until KeepProjectPassword carries it back.
  projectInfo_ = projectInfo;
  IPublishItem* lastNode = nullptr;
  bool first = true;
  bool haveBase = false;
  std::string base;
  for (IPublishItem* item : entries_) {
    IPublishItem* node = item->GetOwner();
    // The base is worked out again only when the node changes, so entries grouped by node share
    // one computation. Any other order still gives the same destinations.
    if (first || node != lastNode) {
      first = false;
      lastNode = node;
      haveBase = false;
      if (node) {
        CPublishingInfo* own = node->GetPublishingInfo();
        const bool useProject = !own || own->useProjectPublishingInfo;
        const CPublishingInfo& info = useProject ? projectInfo_ : *own;
        if (info.publishByFTP) {
          haveBase = !info.ftpHost.empty();
          // "." stands for the login's home directory: CPublishFtp::RemotePath drops it and puts
          // the home directory in front.
          base = info.ftpPublishDir.empty() ? "." : info.ftpPublishDir;
        } else {
          haveBase = !info.pathPublishDir.empty();
          base = info.pathPublishDir;
        }
        base = ToNativeSeparators(base);
        // Several nodes can share the project's settings, so each gets a folder of its own: base
        // "/srv/www" and node "Phone" give "/srv/www/Phone". A node with its own settings
        // publishes straight into its base.
        if (useProject) base = JoinPath(base, node->GetName());
        // Remote folders are the server's business: only local ones are
        // expanded and made canonical here.
        if (!info.publishByFTP) {
          std::string expanded;
          // When the expansion fails, the text is used as written.
          if (ExpandEnvironmentText(base, expanded)) base = expanded;
          base = GetShellPath(base);
        }
      }
    }
    item->SetPublishResult(0);
    item->SetPublishMessage({});
    // The action none makes both passes skip the entry, so the failure and message set here last
    // until the summary.
    if (!node || !haveBase) {
      item->SetPublishDestination({});
      item->SetPublishAction(kPublishActionNone);
      item->SetPublishResult(kPublishResultFailed);
      item->SetPublishMessage(kNoDestination);
      continue;
    }
    std::string destination = JoinPath(base, ToNativeSeparators(PathBelowNode(*item, *node)));
    if ((item->GetType() & kTypeFile) != 0) {
      const std::string extension = regeneration_.GetPublisherExtension(item->GetPlatformID());
      if (!extension.empty()) {
        // Only the last component is examined, so a dot in a folder name is not taken for an
        // extension. With the publisher extension ".htm", "index" and "index.all" both become
        // "index.htm", while "logo.gif" is left alone.
        const std::string own = GetFileExtension(GetPathTail(destination));
        if (own.empty()) {
          destination += extension;
        } else if (SameIgnoringCase(own, ".all")) {
          destination = StripExtension(destination) + extension;
        }
      }
    }
    item->SetPublishDestination(destination);
  }
}

void CPublishingEngine::DialogReady(IPublishSink* sink) {
  {
    // The sink is set before dialogReady_ is raised, so a worker woken by the flag finds a dialog
    // to post to. The two locks are taken one after the other, not nested.
    std::lock_guard<std::mutex> guard(sinkLock_);
    dialog_ = sink;
  }
  std::lock_guard<std::mutex> guard(lock_);
  dialogReady_ = true;
  readyChanged_.notify_all();
}

void CPublishingEngine::DialogClosing() {
  // Waits for a Post in progress to finish; once this returns, later messages are dropped instead
  // of reaching a closed dialog.
  std::lock_guard<std::mutex> guard(sinkLock_);
  dialog_ = nullptr;
}

BOOL CPublishingEngine::IsCancelled() {
  std::lock_guard<std::mutex> guard(lock_);
  return cancelled_;
}

void CPublishingEngine::SetCancelled(BOOL cancelled) {
  std::lock_guard<std::mutex> guard(lock_);
  cancelled_ = cancelled;
  readyChanged_.notify_all();
}

void CPublishingEngine::Post(UINT message, int count, std::string text) {
  // Held during the call into the sink so that the dialog cannot detach halfway. The sink must
  // therefore not call DialogReady or DialogClosing from inside its Post, as the mutex is not
  // recursive.
  std::lock_guard<std::mutex> guard(sinkLock_);
  if (dialog_) dialog_->Post(CPublishMessage{message, count, std::move(text)});
}

void CPublishingEngine::WaitForDialog() {
  // A cancel wakes the worker too, so a dialog that never came up cannot
  // leave it waiting for ever.
  std::unique_lock<std::mutex> guard(lock_);
  // The condition also covers a dialog that was ready before the wait began, whose notification
  // would otherwise be missed.
  readyChanged_.wait(guard, [this] { return dialogReady_ || cancelled_; });
}

int CPublishingEngine::RunPass(PublishPass pass, void (CPublishingEngine::*body)(std::vector<IPublishItem*>&),
                               int total) {
  // The sink and both flags are reset before the thread exists; done later, this could wipe out a
  // cancel or a ready signal of the new pass.
  DialogClosing();
  {
    std::lock_guard<std::mutex> guard(lock_);
    cancelled_ = FALSE;
    dialogReady_ = false;
  }
  std::thread worker;
  try {
    // The worker uses entries_ itself, not a copy, so the list must not change until the join.
    worker = std::thread([this, body] { (this->*body)(entries_); });
  } catch (const std::system_error&) {
    // Zero means that no worker ran; RunPublishing depends on it to mark the entries as failed.
    return 0;
  }
  const int result = dialogs_.RunProgressDialog(pass, *this, total);
  // Any other answer counts as a cancel. It must come before the join, since it also wakes a
  // worker still waiting for its dialog.
  if (result != IDOK) SetCancelled(TRUE);
  // The worker checks the cancel flag before each entry and inside every FTP
  // call, whose waits are bounded: it ends on its own, and is never killed.
  worker.join();
  DialogClosing();
  return result;
}

int CPublishingEngine::RunVerification() {
  return RunPass(PublishPass::Verification, &CPublishingEngine::VerifyItems, 0);
}

int CPublishingEngine::RunPublishing() {
  int total = 0;
  for (IPublishItem* item : entries_) {
    // The same test as in PublishItems, so the total matches the entries that are reported as sent
    // or failed.
    if (item->GetPublishAction() != kPublishActionNone) ++total;
  }
  const int result = RunPass(PublishPass::Publishing, &CPublishingEngine::PublishItems, total);
  if (result == 0) {
    // Without a worker nothing was sent: no entry may show the "OK" of its
    // destination resolution.
    for (IPublishItem* item : entries_) {
      if (item->GetPublishAction() == kPublishActionNone) continue;
      item->SetPublishResult(kPublishResultFailed);
      item->SetPublishMessage("Publishing could not be started.");
    }
  }
  return result;
}

CPublishFtpContext CPublishingEngine::FtpContext() {
  CPublishFtpContext context;
  context.timeouts = ftpTimeouts_;
  context.anonymousEmail = anonymousEmail_;
  // These callbacks run on the worker and go through the engine's locked methods, so they can be
  // used while the dialog's thread sets the same state.
  context.isCancelled = [this] { return IsCancelled() != FALSE; };
  context.cancel = [this] { SetCancelled(TRUE); };
  context.connecting = [this](const std::string& host) { Post(WM_PUBLISH_CONNECTING, 0, host); };
  return context;
}

void CPublishingEngine::VerifyItems(std::vector<IPublishItem*>& entries) {
  ftp_->StartPass(FtpContext());
  WaitForDialog();
  for (IPublishItem* item : entries) {
    if (item->GetPublishAction() == kPublishActionNone) continue;  // already failed while resolving
    if (IsCancelled()) {
      // Unlike a cancel while publishing, this also takes the action away, so the entry is not
      // sent later.
      item->SetPublishAction(kPublishActionNone);
      item->SetPublishMessage(kCanceled);
      item->SetPublishResult(kPublishResultFailed);
      continue;
    }
    VerifyItem(*item);
  }
  // The connection ends before the dialog hears that the pass is done. Publishing then logs in
  // anew and does not reuse listings read during verification.
  ftp_->Reset();
  Post(WM_PUBLISH_DONE, 0);
}

void CPublishingEngine::PublishItems(std::vector<IPublishItem*>& entries) {
  ftp_->StartPass(FtpContext());
  WaitForDialog();
  int succeeded = 0;
  int failed = 0;
  CPublishFolderWrites writes;
  folderWrites_ = &writes;
  // folderWrites_ points at a local object, so it has to be cleared on each way out, exceptions
  // included. Being declared after `writes`, the guard is destroyed first and the pointer is gone
  // before the batch is.
  struct Release {
    CPublishFolderWrites*& writes;
    ~Release() { writes = nullptr; }
  } release{folderWrites_};
  for (IPublishItem* item : entries) {
    if (item->GetPublishAction() == kPublishActionNone) continue;
    if (IsCancelled()) {
      item->SetPublishMessage(kCanceled);
      item->SetPublishResult(kPublishResultFailed);
      continue;
    }
    // The sum is the number of entries finished so far, so the first entry is announced with 0.
    Post(WM_PUBLISH_SENDING, succeeded + failed, item->GetName());
    if (PublishEntry(*item) == 0) {
      // Folder writes may still be waiting in the batch here, so this count is provisional until
      // CommitFolderWrites corrects it.
      Post(WM_PUBLISH_SUCCEEDED, ++succeeded);
    } else {
      Post(WM_PUBLISH_FAILED, ++failed);
    }
    if (writes.Due()) CommitFolderWrites(succeeded, failed);
  }
  // Settles what is left in the batch, so the final counts reach the dialog before the done
  // message.
  CommitFolderWrites(succeeded, failed);
  ftp_->Reset();
  Post(WM_PUBLISH_DONE, 0);
}

void CPublishingEngine::CommitFolderWrites(int& succeeded, int& failed) {
  // The failed writes had been counted as successes, so each one moves from one count to the
  // other. With 10 succeeded and 1 failed, two failures post 9 and 2, then 8 and 3.
  for (std::size_t failures = folderWrites_->Commit().size(); failures > 0; --failures) {
    Post(WM_PUBLISH_SUCCEEDED, --succeeded);
    Post(WM_PUBLISH_FAILED, ++failed);
  }
}

int CPublishingEngine::PublishEntry(IPublishItem& item) {
  const DWORD type = item.GetType();
  // A linked page is generated as text and sent without a source file. Other linked files are
  // first refreshed on disk and then sent from their own path, as unlinked entries are.
  if (HasBits(type, kTypePage | kTypeLinked)) return PublishLinkedPage(item);
  if (HasBits(type, kTypeFile | kTypeLinked)) {  // linked files and linked converted images
    // A failed refresh would publish stale content as a success.
    const HRESULT made =
        (type & kTypeConvertedImage) != 0 ? regeneration_.ConvertImageItem(item) : regeneration_.CopyLinkedFile(item);
    // Anything but S_OK stops the entry, including success codes such as S_FALSE; all of them are
    // nonzero, so PublishItems counts the entry as failed.
    if (made != S_OK) {
      item.SetPublishResult(static_cast<int>(made));
      item.SetPublishMessage(GetErrorText(static_cast<DWORD>(made)));
      return item.GetPublishResult();
    }
  }
  return PublishFile(item, item.GetFullPath());
}

int CPublishingEngine::PublishLinkedPage(IPublishItem& item) {
  std::string text;
  int result = regeneration_.GeneratePublishedPageMarkup(item, text);
  if (result == 0) {
    // A failure in here leaves its own message on the item; only a failed generation gets the
    // general text below.
    result = PublishText(item, text);
  } else {
    item.SetPublishMessage("Error in Transform");
  }
  if (result == 0) item.SetPublishMessage({});
  item.SetPublishResult(result);
  return result;
}

CPublishingInfo* CPublishingEngine::SettingsFor(IPublishItem& item) {
  IPublishItem* node = item.GetOwner();
  if (!node) return nullptr;
  CPublishingInfo* own = node->GetPublishingInfo();
  // Must make the same choice as ResolveDestinations, or a destination worked out for one record
  // would be used with the server of another. The pointer is not const because Connect may store a
  // typed password in the record.
  return (!own || own->useProjectPublishingInfo) ? &projectInfo_ : own;
}

int CPublishingEngine::VerifyItem(IPublishItem& item) {
  CPublishingInfo* settings = SettingsFor(item);
  // A null record means that the entry has no device node; it fails here before any folder or
  // server is touched.
  if (!settings) return NoDestination(item);
  return settings->publishByFTP ? VerifyOnFtp(item, *settings) : VerifyInFolder(item, *settings);
}

int CPublishingEngine::PublishFile(IPublishItem& item, const std::string& source) {
  CPublishingInfo* settings = SettingsFor(item);
  if (!settings) return NoDestination(item);
  return settings->publishByFTP ? UploadFile(item, *settings, source) : CopyToFolder(item, *settings, source);
}

int CPublishingEngine::PublishText(IPublishItem& item, const std::string& text) {
  CPublishingInfo* settings = SettingsFor(item);
  if (!settings) return NoDestination(item);
  // Text for a server goes through a temporary file in UploadText, while text for a folder is
  // handed to the write batch directly.
  return settings->publishByFTP ? UploadText(item, *settings, text) : WriteTextToFolder(item, *settings, text);
}
