// Tools a user downloads: scripts that once aborted the program, froze it for
// good or kept the user answering error boxes. Each click ends with the
// program alive and the page's unsaved edit where the user left it.
#include <fstream>

#include "Scenario.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

const std::string kToolPageTitle = "Sample - Zorvek Tellmar - All Devices/index.all";
const std::string kToolPageEdited = kToolPageTitle + " *";

// Where things lie in the maximized main window on a 1280x1024 screen.
constexpr int kAboutLinkLineX = 600, kAboutLinkLineY = 298;  // "About this site" in index.all
// The Tools Explorer's only group: its first three tools in a row.
constexpr int kToolY = 490;
constexpr int kToolX[] = {32, 88, 142};

struct HostileTool {
  const char* guid;
  const char* name;
  const char* script;
};

// Each tool's definition would insert "<p>inserted</p>"; none gets that far.
const HostileTool kTools[] = {
    {"{5A1E0001-0000-4000-8000-000000000001}", "Throwing getter",
     "Object.defineProperty(this, 'ActivateTool', {get: function () { throw new Error('from a getter'); }});"},
    {"{5A1E0001-0000-4000-8000-000000000002}", "Looping text",
     "function ActivateTool() { throw {toString: function () { for (;;) {} }}; }"},
    {"{5A1E0001-0000-4000-8000-000000000003}", "Missing page",
     "function ActivateTool() { for (;;) MunderDoc.ShowHtmlDialog('missing.html'); }"},
};

class Tools : public Scenario {
 protected:
  // The tools' scripts and definition file in the scenario's folder, registered as
  // the user's only group.
  void InstallHostileTools() {
    const auto folder = Folder() / "tools";
    std::filesystem::create_directories(folder);
    std::string definitions = "<TOOLDEF>";
    std::string group = "<key name=\"Groups\"><key name=\"Downloaded\">";
    std::string tools = "<key name=\"Tools\">";
    for (std::size_t i = 0; i < std::size(kTools); ++i) {
      const std::string script = "tool" + std::to_string(i) + ".js";
      std::ofstream(folder / script) << kTools[i].script;
      definitions += std::string("<TOOL GUID=\"") + kTools[i].guid + "\" SCRIPT=\"" + script +
                     "\"><MARKUP PLATFORM=\"~alldevices:1.0\">&lt;p&gt;inserted&lt;/p&gt;</MARKUP></TOOL>";
      group += std::string("<key name=\"") + kTools[i].guid + "\"/>";
      tools += std::string("<key name=\"") + kTools[i].guid + "\"><value name=\"\" type=\"REG_SZ\">" + kTools[i].name +
               "</value><value name=\"IconFile\" type=\"REG_SZ\">" + TELLMAR_TEST_INSTALL_DIR +
               "/Tools/icons/link.png</value><value name=\"XMLFile\" type=\"REG_SZ\">" +
               (folder / "tools.xml").string() + "</value></key>";
    }
    std::ofstream(folder / "tools.xml") << definitions << "</TOOLDEF>";
    SetUserKeys("<key name=\"Tools Explorer\">" + group + "</key></key>" + tools + "</key></key>");
    // What the tools module does not tell the user goes to the program's standard error.
    trace_.Set("TELLMAR_TRACE", "1");
  }

  // Waits for the program to write why tool `i`'s script ended.
  void WaitForScriptEnd(std::size_t i, const std::string& why) {
    const std::string line = "tool" + std::to_string(i) + ".js: ";
    WaitUntil(
        [&] {
          const std::string errors = ProgramErrors();
          const auto at = errors.find(line);
          return at != std::string::npos && errors.find(why, at) != std::string::npos;
        },
        std::string("the script of ") + kTools[i].name + " to end", 60s);
  }

  testing::ScopedEnvironment trace_;
};

TEST_F(Tools, HostileScriptsLeaveTheProgramAndTheUnsavedPageWhole) {
  InstallHostileTools();
  const std::string original = ProjectFile("All Devices/index.all");
  StartProgram();
  WaitForQuiet();
  OpenAllDevicesPage(3, kToolPageTitle);
  Shot("tools");

  // An edit the user has not saved.
  ASSERT_TRUE(user_.Click(kAboutLinkLineX, kAboutLinkLineY));
  ASSERT_TRUE(user_.Key("End"));
  ASSERT_TRUE(user_.Type(" kept"));
  WaitForActive(kToolPageEdited);

  // A getter that throws once aborted the program; a thrown value whose text never
  // ends once froze it for good.
  ASSERT_TRUE(user_.Click(kToolX[0], kToolY));
  WaitForScriptEnd(0, "from a getter");
  ASSERT_NE(WaitForActive(kToolPageEdited), 0u);
  ASSERT_TRUE(user_.Click(kToolX[1], kToolY));
  WaitForScriptEnd(1, "ran past its time limit");
  ASSERT_NE(WaitForActive(kToolPageEdited), 0u);

  // A missing page's error box in a loop: the user closes its window, which stops the script.
  ASSERT_TRUE(user_.Click(kToolX[2], kToolY));
  ASSERT_NE(WaitForActive("Munder"), 0u) << "the dialog's error box did not come up";
  WaitForQuiet();
  Shot("missing-page");
  ASSERT_TRUE(user_.Key("alt+F4"));
  WaitForScriptEnd(2, "its dialog was closed");
  ASSERT_NE(WaitForActive(kToolPageEdited), 0u);
  WaitForQuiet();
  Shot("after-the-tools");

  // The page holds the user's edit and nothing of the tools'.
  ASSERT_TRUE(user_.Key("ctrl+s"));
  WaitForActive(kToolPageTitle);
  const std::string saved = ProjectFile("All Devices/index.all");
  EXPECT_NE(saved.find("kept"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("inserted"), std::string::npos) << saved;
  EXPECT_NE(saved, original);
}

}  // namespace
}  // namespace tellmar::scenario
