// From an accepted edit of a page of the all-devices node to the simulator's repainted screen: the publisher's transform, the deck read and laid out, the control drawn.
//
//   bench_simulator_refresh PAGE [EDITS]   opens PAGE (in the common form) in an all-devices node, shows
//                                          the first simulator, and makes EDITS accepted edits (default 1),
//                                          each handed to the simulator and drawn; prints the median
//                                          milliseconds of one edit on the standard error
//   bench_simulator_refresh --write-page=PATH   writes the 5 KB page run_simulator_refresh.sh uses
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Decks.h"
#include "PageWorld.h"
#include "com/Activation.h"
#include "com/ServerSetup.h"
#include "model/page/MunderDoc.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItemFactory.h"
#include "model/project/ProjectItemPageEntry.h"
#include "simhost/SimulatorBars.h"

namespace {

constexpr std::size_t kPageBytes = 5 * 1024;
constexpr const char* kOpenwaveClsid = "{A1F39CE2-4222-4412-9FBA-CBF37D6CCFD9}";

class Window : public ISimulatorBarWindow {
 public:
  void InvalidateControl(const ControlRect*) override {}
  void DrawAreaChanged(int, int) override {}
};

int Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  return 1;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int Run(const std::string& pagePath, int edits) {
  bench::PageWorld& world = bench::ThePageWorld();
  if (!world.ok || !world.catalogue.LoadSimulators()) {
    std::fprintf(stderr, "The staged catalogue cannot be loaded.\n");
    return 1;
  }
  const std::string stage = TELLMAR_STAGE_DIR;
  CLSID clsid{};
  (void)CLSIDFromString(kOpenwaveClsid, &clsid);
  if (FAILED(tellmar::com::EnsureClassServer(clsid, stage + "/Vexmir.so", stage + "/tellmar-regsvr"))) {
    std::fprintf(stderr, "Vexmir.so cannot be registered.\n");
    return 1;
  }

  // The project: an all-devices node holding the page.
  CProjectDocument project;
  if (project.Create(world.folder + "/Bench.zpj", "Bench") != S_OK) return Fail("The project cannot be made.");
  CProjectItemFactory factory;
  tellmar::xml::Node nodeEntry, pageEntry;
  int nodeId = 0, pageId = 0;
  if (project.AddEntry(0, nodeEntry, nodeId, kTypeAllDevicesEntry, "All Devices") != S_OK) return Fail("No all-devices node.");
  if (project.AddFolder(nodeId) != S_OK) return Fail("No folder for the all-devices node.");
  std::unique_ptr<CProjectItem> node(factory.CreateItem(project, nodeEntry, world.folder));
  std::filesystem::create_directories(node->GetFullPath());
  std::ofstream(node->GetFullPath() + "/page.all", std::ios::binary) << ReadText(pagePath);
  if (project.AddEntry(nodeId, pageEntry, pageId, kTypePageEntry, "page.all") != S_OK) return Fail("No page entry.");
  std::unique_ptr<CProjectItem> page(factory.CreateItem(project, pageEntry, node->GetFullPath()));
  auto* allDevices = dynamic_cast<CDeviceNodeItem*>(node.get());
  if (!allDevices) return Fail("No all-devices node.");
  allDevices->SetPlatformID("~alldevices:1.0");
  page->SetOwner(allDevices);
  CProjectItemPageEntry entry(*page);
  CMunderDoc document;
  if (!document.OpenEntry(&entry, page->GetFullPath())) {
    std::fprintf(stderr, "The page does not open.\n");
    return 1;
  }

  const CSimulatorList* simulators = world.catalogue.GetSimulators().Find("wap:1.1", FALSE);
  const CSimulatorInfo* openwave = nullptr;
  if (!simulators) return Fail("No simulators in the catalogue.");
  for (const auto& simulator : simulators->GetSimulators()) {
    if (simulator->GetObjectName() == "Zorvek.Simulator.Openwave.1") openwave = simulator.get();
  }
  if (!openwave) return Fail("No first simulator in the catalogue.");
  Window window;
  CSimulatorBar bar(openwave, CSimulatorBars::kFirstCommand);
  if (!bar.LoadSimulator(&window)) {
    std::fprintf(stderr, "The simulator does not load.\n");
    return 1;
  }
  const int width = bar.DrawAreaWidth(), height = bar.DrawAreaHeight();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  const ControlSurface surface{pixels.data(), width, height, width};

  std::string text;
  document.GetMarkup(text);
  const std::size_t at = text.find("Welcome");
  std::vector<double> times;
  std::vector<std::uint32_t> before;
  for (int i = 0; i < edits; ++i) {
    before = pixels;
    text[at] = i % 2 ? 'W' : 'w';
    const auto start = std::chrono::steady_clock::now();
    // The accepted edit, as the idle commit stores and parses it, then the refresh.
    document.SetMarkup(text, nullptr, kMarkupEdit, TRUE);
    bar.ShowDocument(&document);
    bar.Draw(surface, ControlRect{0, 0, width, height});
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // The edit changes the first card's first word: a screen that did not change was not refreshed.
    if (pixels == before) return Fail("The edit did not reach the simulator's screen.");
  }
  std::sort(times.begin(), times.end());
  std::fprintf(stderr, "edit to repainted screen: median %.3f ms over %d edits\n", times[times.size() / 2], edits);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--write-page=", 13) == 0) {
    return bench::WriteDeck(argv[1] + 13, kPageBytes, false);
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_simulator_refresh PAGE [EDITS] | --write-page=PATH\n");
    return 2;
  }
  return Run(argv[1], argc > 2 ? std::max(1, std::atoi(argv[2])) : 1);
}
