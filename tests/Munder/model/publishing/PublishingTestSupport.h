// Shared pieces of the publishing tests: a fixture project, its entries, scripted dialogs, a fake regeneration.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "model/project/ProjectDocument.h"
#include "model/publishing/PublishingEngine.h"
#include "model/testing/ScopedShellServices.h"

namespace publishing_test {

/// What publishing records on a fixture entry.
struct CPublishStatus {
  std::string destination;
  int action = kPublishActionNone;
  std::string message;
  int result = 0;
};

/// One entry of the fixture project, as the project tree would list it.
class FixtureItem : public IPublishItem {
 public:
  DWORD GetType() const override { return type; }
  std::string GetName() const override { return name; }
  const std::string& GetFullPath() const override { return fullPath; }
  std::string GetAbsoluteLinkedPath() const override { return linkedPath; }
  std::string GetPlatformID() const override { return owner ? owner->platformId : "Unknown"; }
  IPublishItem* GetOwner() override { return owner; }
  CPublishingInfo* GetPublishingInfo() override { return (type & 0x100) ? &info : nullptr; }
  const std::string& GetPublishDestination() const override { return status.destination; }
  void SetPublishDestination(const std::string& value) override { status.destination = value; }
  int GetPublishAction() const override { return status.action; }
  void SetPublishAction(int value) override { status.action = value; }
  const std::string& GetPublishMessage() const override { return status.message; }
  void SetPublishMessage(const std::string& value) override { status.message = value; }
  int GetPublishResult() const override { return status.result; }
  void SetPublishResult(int value) override { status.result = value; }

  DWORD type = 0;
  std::string name;
  std::string fullPath;
  std::string linkedPath;  // absolute
  std::string platformId;  // device nodes
  FixtureItem* owner = nullptr;
  CPublishingInfo info;  // device nodes
  CPublishStatus status;
};

/// A project made with the project file code in a temporary folder:
///   AllDevices/ (all-devices node)  home.all, data.txt
///   Phone/ (device node, WAP platform)
///     index.all (page), about (page without extension), logo.gif (binary file),
///     images/ (folder) with pic.png, linked.wml (linked page of home.all),
///     copy.txt (linked file of data.txt)
/// The entries are read back from the saved project file.
class FixtureProject {
 public:
  /// Makes the project; `phoneInfo` becomes the Phone node's settings and
  /// `projectInfo` the project's.
  FixtureProject(const CPublishingInfo& phoneInfo, const CPublishingInfo& projectInfo);
  ~FixtureProject();

  /// The entries of the Phone node in tree order (the node first).
  std::vector<IPublishItem*> PhoneEntries();
  FixtureItem& Item(const std::string& name);
  FixtureItem& Phone() { return Item("Phone"); }
  /// The bytes each Phone file entry is published with, by path below the
  /// node's destination.
  std::vector<std::pair<std::string, std::string>> ExpectedFiles() const;

  tellmar::testing::TempDir folder{"pubproj"};
  CProjectDocument project;
  std::vector<std::unique_ptr<FixtureItem>> items;

 private:
  void ReadFolder(int folderId, const std::string& parentPath, FixtureItem* node);
};

/// The published mark-up of a linked page: the source page's text with the
/// platform DOCTYPE and an "&nbsp;", as regeneration gives it.
std::string PublishedPageMarkup(const std::string& source);
/// That mark-up as the published file holds it (CR LF).
std::string PublishedPageText(const std::string& source);
inline constexpr const char* kWapDocType =
    "!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\"";

/// Linked pages become PublishedPageMarkup of their source file; images are
/// "converted" by copying. The platform "wap:1.1|test" has a publisher with
/// the extension ".wml".
class FakeRegeneration : public IPublishRegeneration {
 public:
  int GeneratePublishedPageMarkup(IPublishItem& item, std::string& text) override;
  HRESULT ConvertImageItem(IPublishItem& item) override;
  HRESULT CopyLinkedFile(IPublishItem& item) override;
  std::string GetPublisherExtension(const std::string& platformId) override;

  int transformResult = 0;
  std::atomic<int> generated{0};
};

/// A progress dialog's window: records every message; `onMessage` then runs
/// on the posting thread before Post returns (so a test can hold the worker
/// at an exact point of the pass).
class RecordingSink : public IPublishSink {
 public:
  void Post(CPublishMessage message) override;
  /// Waits for WM_PUBLISH_DONE or for `stop`; true when DONE came.
  bool WaitForDone(const std::function<bool()>& stop);
  std::vector<CPublishMessage> Messages();

  std::function<void(const CPublishMessage&)> onMessage;

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<CPublishMessage> messages_;
  bool done_ = false;
};

/// The run's dialogs, scripted. The Publish dialog hands over `choice` with
/// action 1; progress dialogs wait for DONE (or give `progressAnswer` as
/// soon as `cancelWhen` says so).
class ScriptedDialogs : public IPublishDialogs {
 public:
  int ShowPublishDialog(IProjectTree* tree, std::vector<IPublishItem*>& entries, BOOL selection, BOOL shift,
                        BOOL back) override;
  int RunProgressDialog(PublishPass pass, CPublishingEngine& engine, int total) override;
  int ShowPrePublishSummary(std::vector<IPublishItem*>& entries) override;
  void ShowPostPublishSummary(CPublishingEngine& engine) override;
  CFtpPasswordAnswer AskFtpPassword(const CPublishingInfo& settings) override;

  std::vector<IPublishItem*> choice;
  std::deque<int> publishAnswers;  // empty: IDOK
  std::deque<int> summaryAnswers;  // empty: IDOK
  std::vector<BOOL> backFlags;
  /// Set before a pass: when it returns true the dialog ends with
  /// `progressAnswer` (checked at every message and every 20 ms).
  std::function<bool(const std::vector<CPublishMessage>&)> cancelWhen;
  int progressAnswer = IDCANCEL;
  /// Not calling DialogReady at all (a dialog that failed to come up).
  bool skipDialogReady = false;
  std::function<void(const CPublishMessage&)> onMessage;

  std::deque<CFtpPasswordAnswer> passwords;  // empty: cancelled
  int passwordPrompts = 0;
  std::thread::id passwordThread;

  std::vector<PublishPass> passes;
  std::vector<int> totals;
  std::vector<std::vector<CPublishMessage>> passMessages;
  int postSummaries = 0;
  int preSummaries = 0;
};

/// The Phone node's settings for a local folder.
CPublishingInfo FolderInfo(const std::string& folder, bool ownSettings);

}  // namespace publishing_test
