// A folder's files published as the entries of one device node, for tests and benchmarks.
#include "model/testing/FolderPublishing.h"

#include <algorithm>
#include <filesystem>

#include "model/project/ProjectEntryTypes.h"

namespace {

namespace fs = std::filesystem;

// Nothing of a run's wizard is reached: the pass is called directly.
class NoDialogs : public IPublishDialogs {
 public:
  int ShowPublishDialog(IProjectTree*, std::vector<IPublishItem*>&, BOOL, BOOL, BOOL) override { return IDCANCEL; }
  int RunProgressDialog(PublishPass, CPublishingEngine&, int) override { return IDCANCEL; }
  int ShowPrePublishSummary(std::vector<IPublishItem*>&) override { return IDCANCEL; }
  void ShowPostPublishSummary(CPublishingEngine&) override {}
  CFtpPasswordAnswer AskFtpPassword(const CPublishingInfo&) override { return {}; }
};

// Stands in when Publish is given no regeneration; its image conversions and linked copies fail.
class NoRegeneration : public IPublishRegeneration {
 public:
  int GeneratePublishedPageMarkup(IPublishItem&, std::string&) override { return 1; }
  HRESULT ConvertImageItem(IPublishItem&) override { return E_FAIL; }
  HRESULT CopyLinkedFile(IPublishItem&) override { return E_FAIL; }
  std::string GetPublisherExtension(const std::string&) override { return {}; }
};

}  // namespace

std::string CPlainPublishItem::GetName() const { return fs::path(path).filename().string(); }

// Every item carries an info member, but only one with the device node bit in its type exposes it;
// the others answer null.
CPublishingInfo* CPlainPublishItem::GetPublishingInfo() { return (type & kTypeDeviceNode) != 0 ? &info : nullptr; }

CFolderPublishing::CFolderPublishing(const std::string& source) {
  auto node = std::make_unique<CPlainPublishItem>();
  node->type = kTypeDeviceNodeEntry;
  node->path = source;
  // The node is its own owner, so following GetOwner from any entry ends here and never at null.
  node->owner = node.get();
  node->info.useProjectPublishingInfo = FALSE;
  // Must come before AddFolder, which takes the front item as the owner of everything it adds. The
  // list holds pointers, so these addresses stay valid as it grows.
  items_.push_back(std::move(node));
  AddFolder(source);
}

CFolderPublishing::~CFolderPublishing() = default;

void CFolderPublishing::AddFolder(const std::string& folder) {
  std::vector<fs::directory_entry> found{fs::directory_iterator(folder), fs::directory_iterator()};
  // Directory iteration has no guaranteed order; sorting makes the entry list the same on each
  // run.
  std::sort(found.begin(), found.end());
  for (const fs::directory_entry& entry : found) {
    // Hidden names are no entries (a killed save's temporaries among them).
    if (entry.path().filename().string().front() == '.') continue;
    auto item = std::make_unique<CPlainPublishItem>();
    item->type = entry.is_directory() ? kTypeFolderEntry : kTypeFile;
    item->path = entry.path().string();
    // The owner is the device node at any depth, not the folder that holds the entry.
    item->owner = items_.front().get();
    items_.push_back(std::move(item));
    // Recursing right after the push gives depth-first order: a folder "a" holding "x", beside a
    // file "b", is listed as a, a/x, b.
    if (entry.is_directory()) AddFolder(entry.path().string());
  }
}

bool CFolderPublishing::Publish(IPublishRegeneration* regeneration) {
  NoDialogs dialogs;
  NoRegeneration none;
  // Declared after the two objects it is given, so it is destroyed before them.
  CPublishingEngine engine(dialogs, regeneration != nullptr ? *regeneration : none);
  engine.SetAnonymousEmail("tests@localhost");
  auto& entries = engine.GetEntries();
  for (auto& item : items_) {
    item->action = kPublishActionPublish;
    // Clears what an earlier pass left, so a second Publish isn't judged by old failures.
    item->result = 0;
    // The engine gets bare pointers; items_ keeps ownership and outlives this local engine.
    entries.push_back(item.get());
  }
  engine.ResolveDestinations(CPublishingInfo());
  engine.DialogReady(nullptr);
  engine.PublishItems(entries);
  // The node and the folders count too: a single nonzero result among them makes the pass false.
  return std::all_of(items_.begin(), items_.end(), [](const auto& item) { return item->result == 0; });
}
