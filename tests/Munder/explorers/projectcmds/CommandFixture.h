// Project commands on a temporary project: the shipped catalogue, scripted dialogs and page windows, listings of the project file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TreeFixture.h"
#include "explorers/ItemOrder.h"
#include "explorers/ProjectCommands.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/DeviceNodeTemplates.h"
#include "model/project/ProjectFileItem.h"
#include "model/support/PathHelpers.h"

namespace tellmar::testing {

/// Dialogs that answer from queues and record what they were shown.
class ScriptedDialogs : public IProjectCommandDialogs {
 public:
  ConfirmDeleteAnswer ConfirmDelete(DWORD type, const std::string& name) override {
    deleteAsked.emplace_back(type, name);
    if (deleteAnswers.empty()) return {};
    const ConfirmDeleteAnswer answer = deleteAnswers.front();
    deleteAnswers.pop_front();
    return answer;
  }
  bool ConvertImage(const ConvertImageRequest& request) override {
    convertAsked.push_back(request);
    if (convertAnswers.empty()) return false;
    const bool answer = convertAnswers.front();
    convertAnswers.pop_front();
    return answer;
  }
  bool SelectDevices(const SelectDevicesRequest& request, std::vector<const CSpecificDeviceInfo*>& chosen) override {
    selectAsked.push_back(request);
    if (!devices) return false;
    chosen = *devices;
    return true;
  }

  std::deque<ConfirmDeleteAnswer> deleteAnswers;
  std::vector<std::pair<DWORD, std::string>> deleteAsked;
  std::deque<bool> convertAnswers;
  std::vector<ConvertImageRequest> convertAsked;
  std::optional<std::vector<const CSpecificDeviceInfo*>> devices;
  std::vector<SelectDevicesRequest> selectAsked;
};

/// Page windows that record what was closed (and whether its save question
/// ran) and reloaded; `keepOpen` answers the save question with Cancel.
class ScriptedWindows : public IPageWindows {
 public:
  bool ClosePageWindow(CProjectItem& item, bool askToSave) override {
    closed.emplace_back(item.GetName(), askToSave);
    if (askToSave && keepOpen) return false;
    if (auto* file = dynamic_cast<CProjectFileItem*>(&item)) file->CloseFile();
    return true;
  }
  void ReloadPage(CProjectItem& item) override { reloaded.push_back(item.GetName()); }

  bool keepOpen = false;
  std::vector<std::pair<std::string, bool>> closed;
  std::vector<std::string> reloaded;
};

/// A temporary project with the shipped catalogue, shown in an in-memory tree.
class CommandProject : public TreeProject {
 protected:
  void SetUp() override {
    TreeProject::SetUp();
    ASSERT_TRUE(catalogue.LoadPlatforms());
    ASSERT_TRUE(catalogue.LoadTransformers());
    shell.app.catalogue = &catalogue;
    shell.app.projectPath = P("Site.zpj");
    context.editLabel = [this](TreeItem h) { edited.push_back(tree.GetItemText(h)); };
    Show();
  }
  void TearDown() override {
    TreeProject::TearDown();
    shell.app.catalogue = nullptr;
  }

  /// A device node for `platformId` named `name`, made by the command.
  TreeItem Node(const std::string& name, const std::string& platformId, bool allDevices = false) {
    CSpecificDeviceInfo record;
    record.Set(name, "", platformId, "", allDevices, false);
    return CreateDeviceNode(context, record, true);
  }
  /// "All" (the all-devices node) and "Phone" (wap:1.1).
  void Nodes() {
    ASSERT_NE(Node("All", "~alldevices:1.0", true), 0u);
    ASSERT_NE(Node("Phone", "wap:1.1"), 0u);
  }
  /// The entry id of the item at `path` (relative to the project folder).
  int Id(const std::string& path) { return tree.GetItemData(Item(path))->GetEntryId(); }
  /// Selects the item at `path` (relative to the project folder); its tree item.
  TreeItem Select(const std::string& path) {
    const TreeItem h = Item(path);
    EXPECT_NE(h, 0u) << path;
    tree.SelectItem(h);
    return h;
  }
  /// Every entry of the project file, read again: "path type" (hex) and
  /// " -> link" for linked ones, in tree order.
  std::vector<std::string> Listing() {
    Show();
    std::vector<std::string> lines;
    (void)Traverse(
        tree, 0,
        [&](TreeItem h) {
          const CProjectItem* item = tree.GetItemData(h);
          if (item == nullptr) return true;
          char type[16];
          std::snprintf(type, sizeof type, "%x", static_cast<unsigned>(item->GetType()));
          std::string line = item->GetProjectRelativePath() + " " + type;
          if (!item->GetLinkedPath().empty()) line += " -> " + ToNativeSeparators(item->GetLinkedPath());
          lines.push_back(line);
          return true;
        },
        false);
    return lines;
  }
  /// Lists the tree's items in the stand-in of the explorer's project tree
  /// (which linked entries use to find their sources).
  void PublishTreeToModel() {
    shell.projectTree.items.clear();
    (void)Traverse(
        tree, 0,
        [&](TreeItem h) {
          if (CProjectItem* item = tree.GetItemData(h)) {
            shell.projectTree.items.emplace_back(item->GetFullPath(), item);
            if (item->GetType() & kTypeAllDevices) shell.projectTree.allDevicesNode = item;
          }
          return true;
        },
        false);
  }

  CCatalogue catalogue;
  ScriptedDialogs dialogs;
  ScriptedWindows windows;
  CommandContext context{items, dialogs, windows, {}};
  std::vector<std::string> edited;
};

}  // namespace tellmar::testing
