// Test stand-ins for the main frame and a page window's frame: they record what they are asked.
#pragma once

#include <utility>
#include <vector>

#include "model/services/MainFrame.h"

// Hands out whatever explorers, view and document the test has set, and logs update, find and
// status requests in call order without acting on them. The child frame below does the same for
// its two requests. The two share no state, so activating a view on a child frame doesn't change
// what the main frame reports as active.
class FakeMainFrame : public IMainFrame {
 public:
  IProjectExplorer* GetProjectExplorer() override { return projectExplorer; }
  IProjectTree* GetProjectTree() override { return projectTree; }
  IPropertiesExplorer* GetPropertiesExplorer() override { return propertiesExplorer; }
  IEditView* GetActiveView() override { return activeView; }
  CMunderDoc* GetActiveDocument() override { return activeDocument; }
  void UpdateSimulators(CMunderDoc* document) override { simulatorUpdates.push_back(document); }
  void UpdateFontSizeCombo(CMunderDoc* document) override { fontSizeUpdates.push_back(document); }
  void ShowFindReplace(IEditView* view, int startPage) override { findReplaceCalls.emplace_back(view, startPage); }
  void ShowStatusMessage(const std::string& text) override { statusMessages.push_back(text); }

  // These pointers aren't owned: whatever a test puts here must outlive its use through the frame.
  // Left alone, each getter answers null.
  IProjectExplorer* projectExplorer = nullptr;
  IProjectTree* projectTree = nullptr;
  IPropertiesExplorer* propertiesExplorer = nullptr;
  IEditView* activeView = nullptr;
  CMunderDoc* activeDocument = nullptr;
  std::vector<std::string> statusMessages;
  std::vector<CMunderDoc*> simulatorUpdates;
  std::vector<CMunderDoc*> fontSizeUpdates;
  std::vector<std::pair<IEditView*, int>> findReplaceCalls;
};

class FakeChildFrame : public IChildFrame {
 public:
  void ShowSource(bool show) override { showSourceCalls.push_back(show); }
  void SetActiveView(IEditView* view) override { activeViews.push_back(view); }
  // One element per call, repeats included, so a test can check both the number of switches and
  // their order.
  std::vector<bool> showSourceCalls;
  std::vector<IEditView*> activeViews;
};
