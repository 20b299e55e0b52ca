// Publishing the sample project through the dialogs under a display: to a folder, and to a loopback FTP server.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "FtpTestServer.h"
#include "ScratchVexlo.h"
#include "TempDir.h"
#include "WxTestSupport.h"
#include "model/catalogue/Catalogue.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectItem.h"
#include "model/publishing/PublishingEngine.h"
#include "model/testing/ScopedShellServices.h"
#include "publishing/ProjectPublishSource.h"
#include "publishing/wx/FtpPasswordDlg.h"
#include "publishing/wx/ProgressDlgs.h"
#include "publishing/wx/PublishDlg.h"
#include "publishing/wx/PubListCtrl.h"
#include "publishing/wx/SummaryDlgs.h"
#include "publishing/wx/WxPublishDialogs.h"
#include "ui/wx/CheckBoxTreeCtrl.h"

namespace fs = std::filesystem;
using tellmar::test::Pump;
using tellmar::test::SaveScreenshot;

namespace {

/// Plays a script against the dialogs as they come up: each dialog, when it
/// is first shown, gets the next step queued for its caption.
class DialogScript : public wxEventFilter {
 public:
  using Step = std::function<void(wxDialog&)>;
  DialogScript() { wxEvtHandler::AddFilter(this); }
  ~DialogScript() override { wxEvtHandler::RemoveFilter(this); }

  void Then(const std::string& caption, Step step) { steps_[caption].push_back(std::move(step)); }

  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_DESTROY) seen_.erase(event.GetEventObject());
    if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown()) return Event_Skip;
    auto* dialog = dynamic_cast<wxDialog*>(event.GetEventObject());
    if (!dialog || !seen_.insert(dialog).second) return Event_Skip;
    const std::string caption = dialog->GetTitle().ToStdString();
    shown.push_back(caption);
    auto& queue = steps_[caption];
    if (!queue.empty()) {
      Step step = std::move(queue.front());
      queue.pop_front();
      dialog->CallAfter([dialog, step] { step(*dialog); });
    }
    return Event_Skip;
  }

  std::vector<std::string> shown;

 private:
  std::map<std::string, std::deque<Step>> steps_;
  std::set<wxObject*> seen_;
};

void Click(wxDialog& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  ASSERT_TRUE(button->IsEnabled()) << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

/// Turns the event loop until `done` holds or `seconds` passed.
bool PumpFor(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump(1);
  }
  return true;
}

/// The sample project copied to a scratch folder and opened, with the
/// shipped catalogue, the real image converter and the dialogs in windows.
class PublishDialogsGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexlo_.Start(config_.Str(), TELLMAR_REGSVR, TELLMAR_VEXLO_SERVER);
    ASSERT_NE(vexlo_.Get(), nullptr);
    shell.app.imageConverter = vexlo_.Get();
    ASSERT_TRUE(catalogue_.LoadPlatforms());
    ASSERT_TRUE(catalogue_.LoadTransformers());
    shell.app.catalogue = &catalogue_;

    fs::copy(fs::path(TELLMAR_SOURCE_DIR) / "data" / "Sample", folder_.Str(), fs::copy_options::recursive);
    shell.app.projectPath = folder_.Str() + "/Sample.zpj";
    shell.app.projectName = "Sample";
    ASSERT_EQ(project_.Load(shell.app.projectPath), S_OK) << project_.GetLoadErrorText();
    source_ = std::make_unique<CProjectPublishSource>(project_);
    for (const auto& item : source_->Items()) {
      shell.projectTree.items.emplace_back(item->GetFullPath(), item.get());
      if ((item->GetType() & 0x200) != 0) shell.projectTree.allDevicesNode = item.get();
    }
    dialogs_.SetSource(source_.get());
  }

  void TearDown() override {
    source_.reset();
    (void)project_.Close();
    shell.app.imageConverter = nullptr;
    shell.app.catalogue = nullptr;
    vexlo_.Stop();
  }

  void PublishTo(const CPublishingInfo& info) { ASSERT_TRUE(project_.SetPublishingInfo(info)); }

  /// The Post-Publish Summary: its rows as "status|node|action|name", a
  /// screenshot, the log saved to `logPath`, then Finish.
  void ReadSummaryAndSaveLog(const std::string& shot, const std::string& logPath) {
    script.Then("Post-Publish Summary", [this, shot, logPath](wxDialog& dialog) {
      auto& summary = dynamic_cast<CPostPublishSummaryDlg&>(dialog);
      // Every destination is shown whole in its column.
      CPubListCtrl& list = summary.List();
      const int destination = static_cast<int>(PublishColumn::Destination);
      for (long row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetTextExtent(list.GetItemText(row, destination)).GetWidth() > list.GetColumnWidth(destination)) {
          cutDestinations.push_back(list.GetItemText(row, destination).utf8_string());
        }
      }
      // Every column shows whole, the last ("Misc.") too: none squeezed or scrolled away.
      int columns = 0;
      for (int column = 0; column < list.GetColumnCount(); ++column) columns += list.GetColumnWidth(column);
      EXPECT_LE(columns, list.GetClientSize().x);
      const int misc = static_cast<int>(PublishColumn::Misc);
      EXPECT_GE(list.GetColumnWidth(misc), list.GetTextExtent("Misc.").GetWidth() + 8);
      for (const CPublishItem* row : summary.List().Rows()) {
        results.push_back(row->status + "|" + row->node + "|" + row->action + "|" + row->item->GetName() + "|" +
                          row->misc);
      }
      SaveScreenshot(shot);
      shell.prompter.fileChoices.push_back(std::vector<std::string>{logPath});
      Click(dialog, wxID_SAVE);
      Click(dialog, wxID_OK);
    });
  }

  FakeShell shell;
  DialogScript script;
  std::vector<std::string> results;
  std::vector<std::string> cutDestinations;
  tellmar::testing::TempDir config_{"pubdlgcfg"};
  tellmar::testing::TempDir folder_{"pubdlgsample"};
  tellmar::testing::TempDir out_{"pubdlgout"};
  tellmar::test::ScratchVexlo vexlo_;
  CCatalogue catalogue_;
  CProjectDocument project_;
  std::unique_ptr<CProjectPublishSource> source_;
  CWxPublishDialogs dialogs_{nullptr};
  CProjectItemRegeneration regeneration_{catalogue_};
  CPublishingEngine engine_{dialogs_, regeneration_};
};

std::size_t Count(const std::vector<std::string>& rows, const std::string& part) {
  std::size_t n = 0;
  for (const auto& row : rows) n += row.find(part) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(PublishDialogsGuiTest, TheSampleIsPublishedToAFolderThroughEveryDialogAndItsLogSaved) {
  CPublishingInfo info;
  info.useProjectPublishingInfo = FALSE;
  info.pathPublishDir = out_.Str();
  PublishTo(info);

  int offered = 0;
  script.Then("Publish", [&](wxDialog& dialog) {
    // Every node but the project's root stands for an entry.
    const auto& model = dynamic_cast<CPublishDlg&>(dialog).Tree().Model();
    offered = static_cast<int>(model.Size()) - 1;
    EXPECT_EQ(model.Label(model.Roots().front()), "Sample");
    SaveScreenshot("publish_dialog");
    Click(dialog, wxID_OK);
  });
  int preRows = 0;
  script.Then("Pre-Publish Summary", [&](wxDialog& dialog) {
    auto& list = dynamic_cast<CPrePublishSummaryDlg&>(dialog).List();
    preRows = list.GetItemCount();
    // Leave out one entry: the Nokia node's news page.
    for (long row = 0; row < list.GetItemCount(); ++row) {
      if (list.GetItemText(row, 2) == "Nokia" && list.GetItemText(row, 5).EndsWith("news.wml")) {
        list.CheckItem(row, false);
      }
    }
    SaveScreenshot("publish_pre_summary");
    Click(dialog, wxID_OK);
  });
  ReadSummaryAndSaveLog("publish_post_summary_folder", out_.Str() + "/PublishResults.log");

  engine_.Publish(nullptr, project_, FALSE, FALSE);

  EXPECT_EQ(script.shown, (std::vector<std::string>{"Publish", "Working...", "Pre-Publish Summary", "Publishing...",
                                                    "Post-Publish Summary"}));
  EXPECT_GT(offered, 10) << "the device nodes and their entries, without the all-devices node";
  EXPECT_EQ(preRows, offered);
  EXPECT_EQ(results.size(), static_cast<std::size_t>(offered - 1)) << "the unchecked entry is not published";
  EXPECT_EQ(Count(results, "Error|"), 0u) << ::testing::PrintToString(results);
  // The rows, and the log, follow the project tree: each node first, a folder before its files.
  std::vector<std::string> order;
  for (const std::string& row : results)
    order.push_back(row.substr(row.find('|') + 1, row.rfind('|') - row.find('|') - 1));
  std::vector<std::string> tree;
  for (const std::string node : {"Generic WAP", "Nokia", "Openwave 3.1"}) {
    for (const std::string& name :
         std::vector<std::string>{node, "images", "arrow.wbmp", "logo.wbmp", "contact.wml", "index.wml", "news.wml"}) {
      if (node != "Nokia" || name != "news.wml") tree.push_back(node + "|create|" + name);
    }
  }
  EXPECT_EQ(order, tree);
  for (const char* page : {"Nokia/index.wml", "Generic WAP/contact.wml", "Openwave 3.1/images/logo.wbmp"}) {
    EXPECT_TRUE(fs::is_regular_file(out_.Str() + "/" + page)) << page;
  }
  EXPECT_FALSE(fs::exists(out_.Str() + "/Nokia/news.wml"));
  EXPECT_FALSE(fs::exists(out_.Str() + "/All Devices"));

  const std::string log = tellmar::testing::ReadAll(out_.Str() + "/PublishResults.log");
  EXPECT_EQ(log.rfind("Results of publishing project 'Sample' at ", 0), 0u) << log;
  EXPECT_TRUE(cutDestinations.empty()) << ::testing::PrintToString(cutDestinations);
  // Each device node's destination is named once, whatever order the list shows.
  const std::string openwave = "Openwave 3.1  File          " + out_.Str() + "/Openwave 3.1";
  EXPECT_NE(log.find(openwave), std::string::npos) << log;
  EXPECT_EQ(log.find(openwave), log.rfind(openwave)) << log;
  EXPECT_NE(log.find("OK      Nokia"), std::string::npos) << log;
  EXPECT_NE(log.find("/Generic WAP/news.wml\r\n"), std::string::npos) << log;
  std::size_t previous = log.find("Directory/Filename");
  for (const char* line : {"/Generic WAP\r\n", "/Generic WAP/images\r\n", "/Generic WAP/images/arrow.wbmp\r\n",
                           "/Generic WAP/news.wml\r\n", "/Nokia\r\n", "/Openwave 3.1\r\n"}) {
    const std::size_t at = log.find(line, previous);
    EXPECT_GT(at, previous) << line << " out of order in\n" << log;
    if (at != std::string::npos) previous = at;
  }
  EXPECT_EQ(log.find("/Nokia/news.wml"), std::string::npos) << "the unchecked entry is not in the log";
}

TEST_F(PublishDialogsGuiTest, AnFtpRunAsksThePasswordOnceAndACancelDuringAnUploadLeavesTheRestUnsent) {
  tellmar::test::FtpServerOptions options;
  options.throttleBytesPerSecond = 3000;
  options.uploadPauseMs = 1000;  // the pass is still sending when the cancel comes
  tellmar::test::FtpTestServer server(options);
  ASSERT_TRUE(server.Start()) << server.Error();
  CPublishingInfo info;
  info.useProjectPublishingInfo = FALSE;
  info.publishByFTP = TRUE;
  info.ftpHost = "127.0.0.1";
  info.ftpPort = server.Port();
  info.ftpUsername = options.user;
  PublishTo(info);

  script.Then("Publish", [](wxDialog& dialog) { Click(dialog, wxID_OK); });
  script.Then("Enter Password:", [&](wxDialog& dialog) {
    auto& prompt = dynamic_cast<CFtpPasswordDlg&>(dialog);
    Click(dialog, wxID_OK);  // an empty password is refused, the dialog stays
    EXPECT_TRUE(dialog.IsModal());
    prompt.PasswordBox().ChangeValue(options.password);
    SaveScreenshot("publish_ftp_password");
    Click(dialog, wxID_OK);
  });
  script.Then("Pre-Publish Summary", [](wxDialog& dialog) { Click(dialog, wxID_OK); });
  int sentBeforeCancel = -1;
  script.Then("Publishing...", [&](wxDialog& dialog) {
    auto& progress = dynamic_cast<CPublishingDlg&>(dialog);
    // Cancel while the third entry is on its way.
    ASSERT_TRUE(
        PumpFor([&] { return progress.Progress().Done() >= 2 && !progress.Progress().CurrentFile().empty(); }, 60));
    SaveScreenshot("publish_ftp_progress");
    sentBeforeCancel = progress.Progress().Succeeded();
    Click(dialog, wxID_CANCEL);
  });
  ReadSummaryAndSaveLog("publish_post_summary_ftp", out_.Str() + "/PublishResults.log");

  engine_.Publish(nullptr, project_, FALSE, FALSE);

  EXPECT_EQ(Count(script.shown, "Enter Password:"), 1u) << "asked once for both passes";
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Invalid password, please try again.");
  EXPECT_EQ(server.FailedLogins(), 0);
  EXPECT_GE(sentBeforeCancel, 2);
  // The entry on its way when Cancel was pressed may still have made it; and
  // the dialog counts what the worker's posted messages told it, so on a busy
  // machine one more finished entry may not have been counted yet.
  const int inFlight = 2;
  const std::size_t sent = Count(results, "OK|");
  EXPECT_GE(sent, static_cast<std::size_t>(sentBeforeCancel)) << ::testing::PrintToString(results);
  EXPECT_LE(sent, static_cast<std::size_t>(sentBeforeCancel + inFlight)) << ::testing::PrintToString(results);
  EXPECT_GE(Count(results, "Publishing canceled."), 10u) << ::testing::PrintToString(results);
  // The canceled entries never reached the server (the one cut off in
  // the middle may have left a part behind).
  int onServer = 0;
  for (const auto& entry : fs::recursive_directory_iterator(server.Root())) onServer += entry.is_regular_file() ? 1 : 0;
  EXPECT_LE(onServer, sentBeforeCancel + inFlight);

  const std::string log = tellmar::testing::ReadAll(out_.Str() + "/PublishResults.log");
  EXPECT_NE(log.find("FTP (" + options.user + ")  127.0.0.1/"), std::string::npos) << log;
  EXPECT_NE(log.find("Publishing canceled."), std::string::npos);
  EXPECT_EQ(log.find(options.password), std::string::npos) << "the password is never written";
}

TEST_F(PublishDialogsGuiTest, BackReturnsToThePublishDialogWithWhatIsStillChosenAndShiftSkipsIt) {
  CPublishingInfo info;
  info.useProjectPublishingInfo = FALSE;
  info.pathPublishDir = out_.Str();
  PublishTo(info);

  // Only the Nokia node is chosen; the summary's check boxes are not
  // applied by Back.
  script.Then("Publish", [](wxDialog& dialog) {
    CCheckBoxTreeCtrl& tree = dynamic_cast<CPublishDlg&>(dialog).Tree();
    for (int node : tree.Model().Children(tree.Model().Roots().front())) {
      if (tree.Model().Label(node) != "Nokia") tree.ToggleNode(node);
    }
    Click(dialog, wxID_OK);
  });
  script.Then("Pre-Publish Summary", [](wxDialog& dialog) {
    auto& list = dynamic_cast<CPrePublishSummaryDlg&>(dialog).List();
    list.CheckItem(0, false);
    Click(dialog, wxID_BACKWARD);
  });
  std::vector<std::string> checkedAfterBack;
  script.Then("Publish", [&](wxDialog& dialog) {
    const auto& model = dynamic_cast<CPublishDlg&>(dialog).Tree().Model();
    for (int node : model.FullyChecked()) checkedAfterBack.push_back(model.Label(node));
    Click(dialog, wxID_CANCEL);
  });
  engine_.Publish(nullptr, project_, FALSE, FALSE);

  EXPECT_EQ(script.shown, (std::vector<std::string>{"Publish", "Working...", "Pre-Publish Summary", "Publish"}));
  // In the Project Explorer's order: folders before files, each by name.
  EXPECT_EQ(checkedAfterBack, (std::vector<std::string>{"Nokia", "images", "arrow.wbmp", "logo.wbmp", "contact.wml",
                                                        "index.wml", "news.wml"}));
  EXPECT_FALSE(fs::exists(out_.Str() + "/Nokia")) << "nothing is sent after Back and Cancel";

  // With Shift the Publish dialog is not shown and hands over the whole tree.
  script.shown.clear();
  std::vector<IPublishItem*> entries;
  EXPECT_EQ(dialogs_.ShowPublishDialog(nullptr, entries, FALSE, TRUE, FALSE), IDOK);
  EXPECT_TRUE(script.shown.empty());
  EXPECT_GT(entries.size(), 10u);
}
