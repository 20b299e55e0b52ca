// Shared pieces of the publishing tests.
#include "PublishingTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "model/project/ProjectEntryTypes.h"
#include "model/support/PathHelpers.h"
#include "xml/Node.h"

namespace publishing_test {
namespace {

const std::string kHome = "<?xml version=\"1.0\"?>\n<wml><card id=\"c\"><p>Voil\xC3\xA0</p></card></wml>\n";
const std::string kData = "linked data\nsecond line\n";
// Already CR LF and expected unchanged after publishing, so it must not go through
// PublishedPageText, which would turn each CR LF into CR CR LF.
const std::string kIndex = "<?xml version=\"1.0\"?>\r\n<wml><card><p>index</p></card></wml>\r\n";
const std::string kAbout = "about\n";
// The explicit length keeps the bytes after the embedded NUL; without it the string would stop
// after the 6 bytes of GIF89a. The mixed CR and LF bytes show up any copy that goes through text
// conversion.
const std::string kLogo = std::string("GIF89a\0\x01\r\n\xff\xfe\n\r end", 17);
const std::string kPic = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Adds one entry and hands back its id, which callers pass as the folder of child entries. A
// container also gets a folder record, because children are added to it and ReadFolder looks it up
// by the same id. The id stays -1 if AddEntry fails without setting it.
int Add(CProjectDocument& project, int folder, DWORD type, const std::string& name) {
  tellmar::xml::Node entry;
  int id = -1;
  EXPECT_EQ(project.AddEntry(folder, entry, id, type, name), S_OK) << name;
  if (type & kTypeContainer) {
    EXPECT_EQ(project.AddFolder(id), S_OK) << name;
  }
  return id;
}

tellmar::xml::Node EntryNode(CProjectDocument& project, int id) {
  tellmar::xml::Node entry;
  EXPECT_EQ(project.FindEntry(id, entry), S_OK);
  return entry;
}

}  // namespace

FixtureProject::FixtureProject(const CPublishingInfo& phoneInfo, const CPublishingInfo& projectInfo) {
  const std::string root = folder.Str();
  const std::string file = root + "/Site.zpj";
  // These checks are EXPECT, since googletest's fatal ASSERT cannot be used in a constructor; the
  // set-up therefore goes on after a failed step.
  EXPECT_EQ(project.Create(file, "Site"), S_OK);
  const int all = Add(project, 0, kTypeAllDevicesEntry, "AllDevices");
  Add(project, all, kTypePageEntry, "home.all");
  Add(project, all, kTypeFile, "data.txt");
  const int phone = Add(project, 0, kTypeDeviceNodeEntry, "Phone");
  EXPECT_EQ(project.SetDevicePlatform(EntryNode(project, phone), "wap:1.1|test"), S_OK);
  EXPECT_TRUE(project.SetDevicePublishingInfo(phoneInfo, EntryNode(project, phone)));
  Add(project, phone, kTypePageEntry, "index.all");
  Add(project, phone, kTypePageEntry, "about");
  Add(project, phone, kTypeFile, "logo.gif");
  const int images = Add(project, phone, kTypeFolderEntry, "images");
  Add(project, images, kTypeFile, "pic.png");
  // Linked paths are stored relative to the project folder with backslashes; ReadFolder turns them
  // into absolute native paths. No linked.wml is written to disk below, as its content comes from
  // regeneration.
  EXPECT_EQ(project.SetEntryLinkedPath(Add(project, phone, kTypeLinkedPage, "linked.wml"), "AllDevices\\home.all"),
            S_OK);
  EXPECT_EQ(project.SetEntryLinkedPath(Add(project, phone, kTypeLinkedFile, "copy.txt"), "AllDevices\\data.txt"), S_OK);
  EXPECT_TRUE(project.SetPublishingInfo(projectInfo));
  EXPECT_EQ(project.Close(), S_OK);

  WriteFile(root + "/AllDevices/home.all", kHome);
  WriteFile(root + "/AllDevices/data.txt", kData);
  WriteFile(root + "/Phone/index.all", kIndex);
  WriteFile(root + "/Phone/about", kAbout);
  WriteFile(root + "/Phone/logo.gif", kLogo);
  WriteFile(root + "/Phone/images/pic.png", kPic);
  // ExpectedFiles wants data.txt's content under this name, so a pass that publishes the file
  // without first copying the linked one over it gives a mismatch.
  WriteFile(root + "/Phone/copy.txt", "stale copy\n");

  // The entries as the project tree lists them from the saved file.
  EXPECT_EQ(project.Load(file), S_OK) << project.GetLoadErrorText();
  ReadFolder(0, root, nullptr);
}

FixtureProject::~FixtureProject() { (void)project.Close(); }

// Walks the folder depth first and stores an entry before descending into it, so items ends up in
// tree order. parentPath grows by one name per level: root/Phone, then root/Phone/images, giving
// root/Phone/images/pic.png. node is the device node the folder lies under, null at the top.
void FixtureProject::ReadFolder(int folderId, const std::string& parentPath, FixtureItem* node) {
  tellmar::xml::Node folderNode;
  ASSERT_EQ(project.FindFolder(folderId, folderNode), S_OK);
  for (tellmar::xml::Node entry = folderNode.FirstChild(); entry; entry = entry.NextSibling()) {
    if (entry.Type() != tellmar::xml::NodeType::Element || entry.Name() != "Entry") continue;
    auto item = std::make_unique<FixtureItem>();
    item->type = static_cast<DWORD>(project.GetValueInt(entry, "Type", 0));
    item->name = project.GetValueString(entry, "Name", "");
    item->fullPath = parentPath + "/" + item->name;
    const std::string linked = project.GetValueString(entry, "LinkedPath", "");
    if (!linked.empty()) item->linkedPath = folder.Str() + "/" + ToNativeSeparators(linked);
    FixtureItem* owner = node;
    if (item->type & kTypeDeviceNode) {
      // A device node owns itself, which is why PhoneEntries lists the node along with its
      // contents; entries in plain folders such as images keep the node passed down.
      owner = item.get();
      auto platform = entry.SelectSingleNode("DeviceInfo/PlatformID");
      if (platform.ok() && !platform->IsNull()) item->platformId = platform->Text();
      item->info.Load(project, entry);
    }
    item->owner = owner;
    int id = 0;
    (void)project.GetElementId(entry, id);
    // Taken before the move, because item is empty afterwards. The entry lives on the heap, so raw
    // and its fullPath stay valid when the recursive call makes the items vector grow.
    FixtureItem* raw = item.get();
    items.push_back(std::move(item));
    if (raw->type & kTypeContainer) ReadFolder(id, raw->fullPath, owner);
  }
}

std::vector<IPublishItem*> FixtureProject::PhoneEntries() {
  std::vector<IPublishItem*> entries;
  for (auto& item : items) {
    if (item->owner == &Phone()) entries.push_back(item.get());
  }
  return entries;
}

FixtureItem& FixtureProject::Item(const std::string& name) {
  for (auto& item : items) {
    if (item->name == name) return *item;
  }
  ADD_FAILURE() << "no entry " << name;
  return *items.front();
}

std::vector<std::pair<std::string, std::string>> FixtureProject::ExpectedFiles() const {
  // The two pages named index.all and about come out with the test platform's .wml and their bytes
  // unchanged; plain files keep both name and bytes.
  return {{"index.wml", kIndex},
          {"about.wml", kAbout},
          {"logo.gif", kLogo},
          {"images/pic.png", kPic},
          {"linked.wml", PublishedPageText(kHome)},
          {"copy.txt", kData}};
}

// Both replace calls cover zero characters, so they insert: the DOCTYPE before the first wml start
// tag, the blank before the first p end tag. The source must hold both, since replace throws
// std::out_of_range when find returned npos.
std::string PublishedPageMarkup(const std::string& source) {
  std::string text = source;
  text.replace(text.find("<wml>"), 0, std::string("<") + kWapDocType + ">\n");
  text.replace(text.find("</p>"), 0, "&nbsp;");
  return text;
}

std::string PublishedPageText(const std::string& source) {
  const std::string text = PublishedPageMarkup(source);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

int FakeRegeneration::GeneratePublishedPageMarkup(IPublishItem& item, std::string& text) {
  ++generated;
  if (transformResult != 0) return transformResult;
  std::ifstream in(item.GetAbsoluteLinkedPath(), std::ios::binary);
  if (!in) return 1;
  text = PublishedPageMarkup(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  return 0;
}

HRESULT FakeRegeneration::ConvertImageItem(IPublishItem& item) {
  std::error_code error;
  std::filesystem::copy_file(item.GetAbsoluteLinkedPath(), item.GetFullPath(),
                             std::filesystem::copy_options::overwrite_existing, error);
  return error ? E_FAIL : S_OK;
}

HRESULT FakeRegeneration::CopyLinkedFile(IPublishItem& item) {
  std::error_code error;
  // Without overwrite_existing the copy would fail on the stale copy.txt already in place. The
  // error_code overload reports a failed copy instead of throwing, and it becomes a file-not-found
  // HRESULT whatever the cause.
  std::filesystem::copy_file(item.GetAbsoluteLinkedPath(), item.GetFullPath(),
                             std::filesystem::copy_options::overwrite_existing, error);
  return error ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : S_OK;
}

std::string FakeRegeneration::GetPublisherExtension(const std::string& platformId) {
  return platformId == "wap:1.1|test" ? ".wml" : "";
}

void RecordingSink::Post(CPublishMessage message) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (message.message == WM_PUBLISH_DONE) done_ = true;
    messages_.push_back(message);
    changed_.notify_all();
  }
  // Called after the lock is released, so the callback can block or call Messages() without a
  // deadlock; the message is already recorded by then.
  if (onMessage) onMessage(message);
}

// Polls stop at least every 20 ms or so, with the lock released because stop may call Messages(),
// which takes it. A true stop wins over a DONE that arrives during that call. After two minutes
// the test fails and the result is false, as for a stop.
bool RecordingSink::WaitForDone(const std::function<bool()>& stop) {
  std::unique_lock<std::mutex> guard(lock_);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!done_) {
    if (stop) {
      guard.unlock();
      const bool stopNow = stop();
      guard.lock();
      if (stopNow) return false;
    }
    if (std::chrono::steady_clock::now() > limit) {
      ADD_FAILURE() << "the pass did not end";
      return false;
    }
    changed_.wait_for(guard, std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<CPublishMessage> RecordingSink::Messages() {
  std::lock_guard<std::mutex> guard(lock_);
  return messages_;
}

int ScriptedDialogs::ShowPublishDialog(IProjectTree*, std::vector<IPublishItem*>& entries, BOOL, BOOL, BOOL back) {
  backFlags.push_back(back);
  entries.clear();
  // When the dialog is shown again by going back, entries whose action is none stay out; the
  // others are set to publish, whatever answer is returned.
  for (IPublishItem* item : choice) {
    if (back && item->GetPublishAction() == kPublishActionNone) continue;
    item->SetPublishAction(kPublishActionPublish);
    entries.push_back(item);
  }
  if (publishAnswers.empty()) return IDOK;
  const int answer = publishAnswers.front();
  publishAnswers.pop_front();
  return answer;
}

int ScriptedDialogs::RunProgressDialog(PublishPass pass, CPublishingEngine& engine, int total) {
  passes.push_back(pass);
  totals.push_back(total);
  RecordingSink sink;
  sink.onMessage = onMessage;
  int result = IDOK;
  // DialogReady is not called here, yet DialogClosing still runs and a message list is still
  // stored, so passes, totals and passMessages stay aligned by index.
  if (skipDialogReady) {
    result = progressAnswer;
  } else {
    engine.DialogReady(&sink);
    auto stop = [&] { return cancelWhen && cancelWhen(sink.Messages()); };
    if (!sink.WaitForDone(stop)) {
      // As the dialog's Cancel button does: the flag is up before it closes.
      result = progressAnswer;
      engine.SetCancelled(TRUE);
    }
  }
  engine.DialogClosing();
  passMessages.push_back(sink.Messages());
  return result;
}

int ScriptedDialogs::ShowPrePublishSummary(std::vector<IPublishItem*>&) {
  ++preSummaries;
  if (summaryAnswers.empty()) return IDOK;
  const int answer = summaryAnswers.front();
  summaryAnswers.pop_front();
  return answer;
}

void ScriptedDialogs::ShowPostPublishSummary(CPublishingEngine&) { ++postSummaries; }

CFtpPasswordAnswer ScriptedDialogs::AskFtpPassword(const CPublishingInfo&) {
  ++passwordPrompts;
  passwordThread = std::this_thread::get_id();
  if (passwords.empty()) return {};
  CFtpPasswordAnswer answer = passwords.front();
  passwords.pop_front();
  return answer;
}

CPublishingInfo FolderInfo(const std::string& folder, bool ownSettings) {
  CPublishingInfo info;
  // The folder is filled in either way; ownSettings only turns the flag.
  info.useProjectPublishingInfo = ownSettings ? FALSE : TRUE;
  info.publishByFTP = FALSE;
  info.pathPublishDir = folder;
  return info;
}

}  // namespace publishing_test
