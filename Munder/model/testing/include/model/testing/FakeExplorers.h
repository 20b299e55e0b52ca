// Test stand-ins for the explorers' services: they record what they are asked and answer as told.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/project/ProjectExplorer.h"
#include "model/project/ProjectTree.h"
#include "model/project/PropertiesExplorer.h"
#include "model/services/ToolObjects.h"

class FakeProjectTree : public IProjectTree {
 public:
  CProjectItem* GetOpeningItem() override { return openingItem; }
  /// Records the item; answers from `documents` (nullptr when it has none).
  CMunderDoc* OpenItem(CProjectItem* item) override;
  /// OpenItem of the entry FindItem gives; nullptr when there is none.
  CMunderDoc* OpenFile(const std::string& path) override;
  /// The first of `items` whose path equals `path` exactly.
  CProjectItem* FindItem(const std::string& path) override;
  CProjectItem* GetAllDevicesNode() override { return allDevicesNode; }

  /// The tree's entries by full path, in tree order.
  std::vector<std::pair<std::string, CProjectItem*>> items;
  /// What OpenItem answers for an entry.
  std::map<CProjectItem*, CMunderDoc*> documents;
  CProjectItem* openingItem = nullptr;
  CProjectItem* allDevicesNode = nullptr;
  std::vector<CProjectItem*> opened;
};

class FakeProjectExplorer : public IProjectExplorer {
 public:
  bool IsSaving() override { return saving; }
  void Publish(bool selection) override { publishCalls.push_back(selection); }
  /// Records the page, then runs `onProjectProperties` (the user's part) when set.
  void ShowProjectProperties(int startPage) override;
  /// `selectedDeviceNode`, less its extension when asked.
  std::string GetSelectedDeviceNodeName(bool withoutExtension) override;
  /// Records the request and appends a copy of each of `hits`; TRUE when there were any.
  BOOL FindInProject(std::vector<std::unique_ptr<CFindResult>>& results, const CSearchRequest& request) override;

  bool saving = false;
  std::string selectedDeviceNode;
  std::vector<CFindResult> hits;
  std::function<void(int)> onProjectProperties;

  std::vector<bool> publishCalls;
  std::vector<int> propertiesPages;
  std::vector<CSearchRequest> searches;
};

class FakePropertiesExplorer : public IPropertiesExplorer {
 public:
  void Show() override { ++shows; }
  void ShowNode(CMunderDoc* document, const tellmar::xml::Node& node) override {
    shownNodes.emplace_back(document, node);
  }
  void Clear() override { ++clears; }
  BOOL EditContents() override {
    ++editContentsCalls;
    return editContentsAnswer;
  }

  BOOL editContentsAnswer = FALSE;
  int shows = 0;
  int clears = 0;
  int editContentsCalls = 0;
  std::vector<std::pair<CMunderDoc*, tellmar::xml::Node>> shownNodes;
};

class FakeToolObjectFactory : public IToolObjectFactory {
 public:
  /// Records the id; hands out the tool registered under it with a reference added.
  BOOL CreateToolObject(const std::string& toolId, IMunderTool** tool) override;

  /// The tools by id; the test keeps them alive.
  std::map<std::string, IMunderTool*> tools;
  std::vector<std::string> requests;
};
