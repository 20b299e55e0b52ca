// From an accepted edit of a page of the all-devices node to both simulators' repainted screens: the commit, the publisher's transform (made once for both, as the program's refresh does), then for each simulator the deck read and laid out, the control drawn.
//
//   bench_simulator_refresh PAGE [EDITS] [--last-card]
//                                          opens PAGE (in the common form) in an all-devices node, shows
//                                          both simulators, and makes EDITS accepted edits (default 1), each
//                                          handed to both simulators and drawn; prints the median
//                                          milliseconds of one edit (the commit, each simulator, in all)
//                                          on the standard error. The edit changes the first card's text,
//                                          which both screens show; with --last-card the last card's,
//                                          which neither shows
//   bench_simulator_refresh --write-page=PATH [BYTES]   writes a realistic page of BYTES (5 KB)
#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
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
constexpr const char* kNokiaClsid = "{2C4A8550-74AF-4FC4-B88D-B36F1460C95A}";
// The largest deck the first simulator shows; a longer one shows its long-deck page.
constexpr std::size_t kFirstSimulatorLargest = 8192;

class Window : public ISimulatorBarWindow {
 public:
  void InvalidateControl(const ControlRect*) override {}
  void DrawAreaChanged(int, int) override {}
  void WatchBackgroundWork() override {}
};

int Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  return 1;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One simulator shown in its bar, drawing into pixels of its own.
struct Phone {
  Phone(const CSimulatorInfo* info, int command) : bar(info, command) {}
  bool Load() {
    if (!bar.LoadSimulator(&window)) return false;
    width = bar.DrawAreaWidth();
    height = bar.DrawAreaHeight();
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return width > 0 && height > 0;
  }
  // The page handed over (through the feed the refresh gives every shown bar) and the whole control
  // drawn, as the refresh does; true when the screen changed.
  bool Refresh(CMunderDoc& document, CPageFeed& feed) {
    before = pixels;
    bar.ShowDocument(&document, &feed);
    bar.Draw(ControlSurface{pixels.data(), width, height, width}, ControlRect{0, 0, width, height});
    return pixels != before;
  }

  Window window;
  CSimulatorBar bar;
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels, before;
  std::vector<double> times;
};

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int Run(const std::string& pagePath, int edits, bool lastCard) {
  bench::PageWorld& world = bench::ThePageWorld();
  if (!world.ok || !world.catalogue.LoadSimulators()) return Fail("The staged catalogue cannot be loaded.");
  const std::string stage = TELLMAR_STAGE_DIR;
  for (const auto& [classId, server] :
       {std::pair{kOpenwaveClsid, "/Vexmir.so"}, std::pair{kNokiaClsid, "/Olduin.so"}}) {
    CLSID clsid{};
    (void)CLSIDFromString(classId, &clsid);
    if (FAILED(tellmar::com::EnsureClassServer(clsid, stage + server, stage + "/tellmar-regsvr"))) {
      return Fail(std::string(server + 1) + " cannot be registered.");
    }
  }

  // The project: an all-devices node holding the page.
  CProjectDocument project;
  if (project.Create(world.folder + "/Bench.zpj", "Bench") != S_OK) return Fail("The project cannot be made.");
  CProjectItemFactory factory;
  tellmar::xml::Node nodeEntry, pageEntry;
  int nodeId = 0, pageId = 0;
  if (project.AddEntry(0, nodeEntry, nodeId, kTypeAllDevicesEntry, "All Devices") != S_OK)
    return Fail("No all-devices node.");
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
  if (!document.OpenEntry(&entry, page->GetFullPath())) return Fail("The page does not open.");

  const CSimulatorList* simulators = world.catalogue.GetSimulators().Find("wap:1.1", FALSE);
  if (!simulators) return Fail("No simulators in the catalogue.");
  std::vector<std::unique_ptr<Phone>> phones;
  for (const char* name : {"Zorvek.Simulator.Openwave.1", "Zorvek.Simulator.Nokia.1"}) {
    for (const auto& simulator : simulators->GetSimulators()) {
      if (simulator->GetObjectName() == name) {
        phones.push_back(
            std::make_unique<Phone>(simulator.get(), CSimulatorBars::kFirstCommand + static_cast<int>(phones.size())));
      }
    }
  }
  if (phones.size() != 2) return Fail("The catalogue does not have both simulators.");
  for (auto& phone : phones) {
    if (!phone->Load()) return Fail(phone->bar.Description()->GetObjectName() + " does not load.");
  }

  // The deck the simulators are given: over the first simulator's limit it
  // shows its long-deck page, which an edit does not change.
  CTransformerInfo* publisher = world.catalogue.GetPublishers().Find(page->GetPlatformID());
  CXmlDocument deck;
  std::string deckText;
  if (!publisher ||
      publisher->GetTransform().Transform(document.GetXmlDocument(), deck, page->GetParentPathWithSlash()) != S_OK ||
      deck.GetXml(deckText) != S_OK) {
    return Fail("The page does not transform for the simulators.");
  }
  const bool firstShowsLongDeck = deckText.size() > kFirstSimulatorLargest;

  std::string text;
  document.GetMarkup(text);
  // The edit: the case of the first letter of the first card's text, which
  // both screens show, or of the last card's, which neither shows.
  const std::size_t card = lastCard ? text.rfind("<card") : text.find("<card");
  const std::size_t at = card == std::string::npos ? card : bench::TextLetterAfter(text, card);
  if (at == std::string::npos) return Fail("The page has no card with text to edit.");
  const char original = text[at];
  const char changed = static_cast<char>(std::isupper(static_cast<unsigned char>(original))
                                             ? std::tolower(static_cast<unsigned char>(original))
                                             : std::toupper(static_cast<unsigned char>(original)));
  std::vector<double> commits, totals;
  for (int i = 0; i < edits; ++i) {
    text[at] = i % 2 ? original : changed;
    const auto start = std::chrono::steady_clock::now();
    // The accepted edit, as the idle commit stores and parses it, then the refresh of each shown simulator.
    if (!document.SetMarkup(text, nullptr, kMarkupEdit, TRUE)) return Fail("The edit does not parse.");
    commits.push_back(MillisecondsSince(start));
    CPageFeed feed(document);
    for (std::size_t p = 0; p < phones.size(); ++p) {
      const auto shown = std::chrono::steady_clock::now();
      const bool changedScreen = phones[p]->Refresh(document, feed);
      phones[p]->times.push_back(MillisecondsSince(shown));
      // A screen that did not change was not refreshed (the first simulator's long-deck page aside).
      if (!changedScreen && !lastCard && !(p == 0 && firstShowsLongDeck)) {
        return Fail(phones[p]->bar.Description()->GetObjectName() + ": the edit did not reach the screen.");
      }
    }
    totals.push_back(MillisecondsSince(start));
  }
  std::fprintf(stderr,
               "edit to both repainted screens: median %.3f ms (commit %.3f, first simulator %.3f%s, second %.3f) "
               "over %d edits of %s card of a %zu-byte deck\n",
               Median(totals), Median(commits), Median(phones[0]->times),
               firstShowsLongDeck ? " showing its long-deck page" : "", Median(phones[1]->times), edits,
               lastCard ? "the last" : "the first", deckText.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strncmp(argv[1], "--write-page=", 13) == 0) {
    const std::size_t bytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : kPageBytes;
    return bench::WriteDeck(argv[1] + 13, bytes, false);
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_simulator_refresh PAGE [EDITS [--last-card]] | --write-page=PATH [BYTES]\n");
    return 2;
  }
  const bool lastCard = argc > 3 && std::strcmp(argv[3], "--last-card") == 0;
  return Run(argv[1], argc > 2 ? std::max(1, std::atoi(argv[2])) : 1, lastCard);
}
