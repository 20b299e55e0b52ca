// The shell's dialogs on the display: their controls feed the rules, the web views load, bridge and size; photographed.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

#include "MemoryProfile.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "WxTestSupport.h"
#include "model/services/ShellServices.h"
#include "model/testing/FakePrompter.h"
#include "shell/wx/GettingStartedDialog.h"
#include "shell/wx/HtmlDialog.h"
#include "shell/wx/NewProjectWizardDialog.h"
#include "shell/wx/NewsDialog.h"
#include "shell/wx/NewsPage.h"
#include "shell/wx/HtmlDialogRunner.h"
#include "shell/wx/PageViewer.h"
#include "shell/wx/OptionsDialog.h"
#include "shell/wx/QuestionDialogs.h"
#include "shell/wx/WindowsDialog.h"
#include "ui/Prompter.h"

namespace {

// WebKit paints through OpenGL compositing unless told not to; the virtual
// display has no GL, and its pages would photograph blank.
const int kSoftwarePainting = setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);

using tellmar::test::Click;
using tellmar::test::MemoryProfile;
using tellmar::test::Pump;
using tellmar::test::SaveScreenshot;
using tellmar::test::WhenModal;

TEST(ShellDialogsTest, QuestionsShowTheirTextsAndReportTheBox) {
  MemoryProfile profile;
  CSaveBeforePublishDlg save;
  save.OnInit(profile);
  CSaveBeforePublishDialog saveDialog(nullptr, save);
  // The desktop's order: No, Cancel, then Yes last.
  const auto left = [](wxWindow& dialog, int id) { return dialog.FindWindow(id)->GetScreenPosition().x; };
  WhenModal([&] {
    SaveScreenshot("dialog-save-before-publishing");
    EXPECT_LT(left(saveDialog, 1175), left(saveDialog, wxID_CANCEL));
    EXPECT_LT(left(saveDialog, wxID_CANCEL), left(saveDialog, wxID_OK));
    EXPECT_EQ(saveDialog.GetDefaultItem(), saveDialog.FindWindow(wxID_OK));
    Click(&saveDialog, 1175);
  });
  EXPECT_EQ(saveDialog.Run(), IDOK);
  EXPECT_FALSE(save.save);

  CExtensionWarningDlg warning;
  CExtensionWarningDialog warningDialog(nullptr, warning);
  WhenModal([&] {
    SaveScreenshot("dialog-extension-warning");
    EXPECT_LT(left(warningDialog, wxID_CANCEL), left(warningDialog, wxID_OK));
    static_cast<wxCheckBox*>(warningDialog.FindWindow(1181))->SetValue(true);
    warningDialog.EndModal(wxID_CANCEL);
  });
  EXPECT_EQ(warningDialog.Run(), IDCANCEL);
  EXPECT_TRUE(warning.dontShowAgain);
}

TEST(ShellDialogsTest, GettingStartedDoubleClickTakesTheLine) {
  CGettingStartedDlg model;
  CGettingStartedDialog dialog(nullptr, model, {"/home/u/Shop/Shop.zpj", "/home/u/News/News.zpj"});
  auto* list = static_cast<wxListBox*>(dialog.FindWindow(1197));
  EXPECT_FALSE(list->IsEnabled());
  WhenModal([&] {
    SaveScreenshot("dialog-getting-started");
    static_cast<wxCheckBox*>(dialog.FindWindow(1178))->SetValue(true);
    list->SetSelection(1);
    wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, 1197);
    dclick.SetEventObject(list);
    dclick.SetInt(1);
    list->GetEventHandler()->ProcessEvent(dclick);
  });
  EXPECT_EQ(dialog.Run(), IDOK);
  EXPECT_EQ(model.GetRecentIndex(), 1);
  EXPECT_EQ(model.choice, CGettingStartedDlg::kNewProject);
  EXPECT_TRUE(model.dontBother);
}

TEST(ShellDialogsTest, GettingStartedIsCentredWhereTheMainWindowReallyIs) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "gs-parent-frame", wxPoint(0, 0), wxSize(640, 420));
  frame->Show();
  Pump();
  // As a window manager does when it maps the main window: it is put elsewhere
  // before the toolkit hears of it, and Getting Started follows at once.
  ASSERT_EQ(std::system("xdotool search --name '^gs-parent-frame$' windowmove --sync 300 260 >/dev/null 2>&1"), 0);
  wxRect placed;
  {
    CGettingStartedDlg model;
    CGettingStartedDialog dialog(frame, model, {});
    WhenModal([&] {
      Pump();
      placed = dialog.GetScreenRect();
      SaveScreenshot("dialog-getting-started-centred");
      dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.Run(), IDCANCEL);
  }
  const wxRect parent(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
  EXPECT_EQ(parent.GetTopLeft(), wxPoint(300, 260));
  EXPECT_NEAR(placed.x + placed.width / 2, parent.x + parent.width / 2, 2);
  EXPECT_NEAR(placed.y + placed.height / 2, parent.y + parent.height / 2, 2);
  frame->Destroy();
  Pump();
}

TEST(ShellDialogsTest, TheWindowsListActivatesTheSelectedTitle) {
  const std::vector<std::string> titles = {"news.wml", "All Devices/index.all", "contact.wml"};
  {
    CWindowsDlg dialog(nullptr, titles, "contact.wml");
    auto* list = static_cast<wxListBox*>(dialog.FindWindow(CWindowsDlg::kListId));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(0), "All Devices/index.all");  // sorted
    EXPECT_EQ(list->GetStringSelection(), "contact.wml");    // the active window's title
    auto* activate = static_cast<wxButton*>(dialog.FindWindow(CWindowsDlg::kActivateId));
    ASSERT_NE(activate, nullptr);
    EXPECT_EQ(activate->GetLabel(), "Activate");
    EXPECT_EQ(dialog.GetDefaultItem(), activate);
    EXPECT_EQ(static_cast<wxButton*>(dialog.FindWindow(CWindowsDlg::kCancelId))->GetLabel(), "Cancel");
    WhenModal([&] {
      SaveScreenshot("dialog-windows");
      list->SetSelection(2);
      Click(&dialog, CWindowsDlg::kActivateId);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.Chosen(), std::optional<std::string>("news.wml"));
  }
  // Escape is Activate's key too (Activate holds the dialog's cancel id):
  // a real Escape chooses the selected window.
  {
    CWindowsDlg dialog(nullptr, titles, "news.wml");
    WhenModal([&] {
      // No window manager here: the keys go to the window under the pointer.
      wxUIActionSimulator pointer;
      pointer.MouseMove(dialog.GetScreenPosition() + wxPoint(4, 4));
      EXPECT_TRUE(tellmar::test::PumpUntil([&] { return dialog.IsActive(); })) << "the dialog is not active";
      EXPECT_TRUE(tellmar::test::XKeys("Escape"));
      if (!tellmar::test::PumpUntil([&] { return !dialog.IsModal(); })) {
        ADD_FAILURE() << "Escape did not end the dialog";
        dialog.EndModal(wxID_ABORT);
      }
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.Chosen(), std::optional<std::string>("news.wml"));
  }
  // Cancel and the close box choose nothing.
  for (const bool closeBox : {false, true}) {
    CWindowsDlg dialog(nullptr, titles, "news.wml");
    WhenModal([&] {
      if (closeBox) {
        dialog.Close();
      } else {
        Click(&dialog, CWindowsDlg::kCancelId);
      }
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_FALSE(dialog.Chosen());
  }
}

TEST(ShellDialogsTest, OptionsSheetStoresWhatItsPagesShow) {
  COptionsSheet sheet(1);
  sheet.SetOptions(CAppOptions{});
  COptionsDialog dialog(nullptr, sheet);
  WhenModal([&] {
    // Control ids repeat from page to page: look on the Code Window page.
    static_cast<wxTextCtrl*>(dialog.GetBookCtrl()->GetPage(1)->FindWindow(1156))->SetValue("#ff0000");
    Pump();
    SaveScreenshot("dialog-options-code-window");
    Click(&dialog, wxID_OK);
  });
  EXPECT_EQ(dialog.ShowModal(), wxID_OK);
  CAppOptions out;
  sheet.GetOptions(out);
  EXPECT_EQ(out.CodeColors[0].foreground, "#ff0000");
  EXPECT_TRUE(sheet.codeDisplayChanged);
  EXPECT_FALSE(sheet.friendlyNamesChanged);
}

TEST(ShellDialogsTest, WizardWalksToFinish) {
  MemoryProfile profile;
  FakePrompter prompter;
  tellmar::testing::TempDir home{"wizard-home"};
  CNewProjectWizard wizard(profile, prompter, home.Str(), "Tellmar");
  CNewProjectWizardDialog dialog(nullptr, wizard, {{"wap:1.1|openwave:3.1", "Openwave 3.1"}});
  WhenModal([&] {
    SaveScreenshot("dialog-new-project-1");
    Click(&dialog, wxID_FORWARD);
    Pump();
    SaveScreenshot("dialog-new-project-2");
    Click(&dialog, wxID_FORWARD);
    Pump();
    EXPECT_FALSE(dialog.FindWindow(wxID_FORWARD)->IsEnabled());  // no name yet
    static_cast<wxTextCtrl*>(dialog.FindWindow(1087))->SetValue("Shop");
    Click(&dialog, wxID_FORWARD);
    Pump();
    SaveScreenshot("dialog-new-project-4");
    EXPECT_EQ(static_cast<wxTextCtrl*>(dialog.FindWindow(1088))->GetValue(), home.Str() + "/Tellmar Projects/Shop");
    Click(&dialog, wxID_FORWARD);
  });
  EXPECT_TRUE(dialog.Run());
  EXPECT_EQ(wizard.Settings().projectName, "Shop");
  EXPECT_EQ(wizard.Settings().simulatorChoice, 1);
  EXPECT_EQ(profile.GetProfileString("Settings", "DefaultNewProjectLocation", ""), home.Str() + "/Tellmar Projects");
}

TEST(ShellDialogsTest, SplashWindowShowsAtOnceThenTakesThePageAndItsFormat) {
  if (!IsPageViewerAvailable()) GTEST_SKIP() << "no web view here";
  const std::string install = TELLMAR_TEST_INSTALL_DIR;
  CNewsDialog dialog(nullptr, install + "/tellmar.svg");
  // Up and drawn, centred on the screen, before the web view is made.
  dialog.ShowWaiting(std::chrono::seconds(10));
  EXPECT_TRUE(dialog.IsShown());
  const wxRect screen = wxDisplay(&dialog).GetClientArea();
  const auto expectCentred = [&] {
    const wxRect place = dialog.GetRect();
    EXPECT_NEAR(place.x + place.width / 2, screen.x + screen.width / 2, 1) << place.x << " " << place.width;
    EXPECT_NEAR(place.y + place.height / 2, screen.y + screen.height / 2, 1) << place.y << " " << place.height;
  };
  expectCentred();
  SaveScreenshot("dialog-splash-waiting");

  const NewsPageView page = LoadNewsPage(dialog.PageArea(), install + "/splash.mht");
  ASSERT_TRUE(page.loaded);
  ASSERT_TRUE(page.formatContent.has_value());
  dialog.ShowPage(page);
  EXPECT_EQ(dialog.GetSize(), wxSize(480, 380));
  expectCentred();
  EXPECT_EQ(page.view->GetSize(), dialog.PageArea()->GetClientSize());
  Pump(40);
  SaveScreenshot("dialog-splash");
  dialog.Hide();
}

TEST(ShellDialogsTest, ANewsPageThatWouldGrowTooMuchShowsWhyItIsNotShown) {
  if (!IsPageViewerAvailable()) GTEST_SKIP() << "no web view here";
  // One picture referenced many times: past the growth a news page may have.
  std::string html;
  for (int i = 0; i < 40; ++i) html += "<img src=\"p\">";
  tellmar::testing::TempDir dir("news-refused");
  const std::string file = dir.Write(
      "news.mht", "Content-Type: multipart/related; boundary=b\r\n\r\n--b\r\nContent-Type: text/html\r\n\r\n" + html +
                      "\r\n--b\r\nContent-Type: image/png\r\nContent-Location: p\r\n\r\n" + std::string(2000, 'P') +
                      "\r\n--b--\r\n");
  CNewsDialog dialog(nullptr, "");
  dialog.ShowWaiting(std::chrono::seconds(10));
  const NewsPageView page = LoadNewsPage(dialog.PageArea(), file);
  ASSERT_TRUE(page.loaded);
  wxString text;
  ASSERT_TRUE(static_cast<wxWebView*>(page.view)->RunScript("document.body.textContent", &text));
  EXPECT_NE(text.Find("is not shown"), wxNOT_FOUND) << text;
  dialog.ShowPage(page);
  EXPECT_EQ(dialog.GetSize(), wxSize(440, 220));
  Pump(40);
  SaveScreenshot("dialog-news-refused");
  dialog.Hide();
}

TEST(ShellDialogsTest, HtmlDialogBridgesArgumentsReturnAndClose) {
  if (!IsPageViewerAvailable()) GTEST_SKIP() << "no web view here";
  const std::string fixtures = TELLMAR_FIXTURES_DIR;
  CWxHtmlDialogRunner runner([&] { return std::vector<std::string>{fixtures}; });
  const std::string argument = R"({"name":"Ann","count":1})";
  std::string result = "untouched";
  // A dialog that does not close by itself is ended so the test cannot hang.
  auto* guard = new wxTimer();
  guard->Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->EndModal(wxID_ABORT);
    }
  });
  guard->StartOnce(20000);
  WhenModal([] { SaveScreenshot("dialog-html"); });
  HtmlDialogEnd end = runner.RunHtmlDialog(fixtures + "/dialog.htm", &argument, &result);
  guard->Stop();
  EXPECT_EQ(end.button, IDCANCEL);
  EXPECT_TRUE(end.pageLoaded);
  EXPECT_FALSE(end.closedByUser);  // the page closed itself
  EXPECT_EQ(result, R"({"greeting":"Hello Ann","count":2})");

  // The desktop's close of the window (its close button) is the user's, and says so.
  guard->StartOnce(20000);
  WhenModal([] {
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->Close();
    }
  });
  end = runner.RunHtmlDialog(fixtures + "/untitled.htm", nullptr, nullptr);
  guard->Stop();
  delete guard;
  EXPECT_TRUE(end.pageLoaded);
  EXPECT_TRUE(end.closedByUser);

  // A page outside the allowed folders shows the error page; its caption is "Munder".
  CHtmlDialog refused(nullptr, "https://example.com/x.htm", {fixtures}, nullptr, nullptr);
  ASSERT_TRUE(refused.Prepare());
  EXPECT_FALSE(refused.PageLoaded());
  EXPECT_EQ(refused.GetTitle(), "Munder");
  wxString source = refused.View()->GetPageSource();
  EXPECT_NE(source.Find("Error loading HTML resource"), wxNOT_FOUND);
  refused.Show();
  Pump(30);
  SaveScreenshot("dialog-html-error");
  refused.Hide();

  CHtmlDialog untitled(nullptr, fixtures + "/untitled.htm", {fixtures}, nullptr, nullptr);
  ASSERT_TRUE(untitled.Prepare());
  EXPECT_EQ(untitled.GetTitle(), "Munder");
  EXPECT_EQ(untitled.GetClientSize(), wxSize(240, 120));
}

// A page whose script never ends, while it loads or when the dialog measures it, once kept
// its tool waiting for good. The error page stands in for it, and the user can close it.
TEST(ShellDialogsTest, HtmlDialogOfAPageWhoseScriptNeverEndsShowsTheErrorPage) {
  ASSERT_TRUE(IsPageViewerAvailable());
  const std::string fixtures = TELLMAR_FIXTURES_DIR;
  CWxHtmlDialogRunner runner([&] { return std::vector<std::string>{fixtures}; });
  for (const char* page : {"never-loads.htm", "never-answers.htm"}) {
    bool showsError = false;
    WhenModal([&] {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* d = dynamic_cast<CHtmlDialog*>(w);
        if (!d || !d->IsModal()) continue;
        showsError = d->GetTitle() == "Munder" && d->View()->GetPageSource().Find("Error loading") != wxNOT_FOUND;
        SaveScreenshot(std::string("dialog-html-") + page);
        d->Close();
      }
    });
    const HtmlDialogEnd end = runner.RunHtmlDialog(fixtures + "/" + page, nullptr, nullptr);
    EXPECT_TRUE(showsError) << page;
    EXPECT_FALSE(end.pageLoaded) << page;
    EXPECT_TRUE(end.closedByUser) << page;
  }
}

// Runs as a suite of its own: once a process has loaded the page viewer it
// keeps it to the end, so an install without the module is only seen by a
// process that has not shown a web page yet.
TEST(ShellDialogsWithoutViewerTest, APageViewerThatCannotLoadIsReportedWhereItIsFirstNeeded) {
  const std::string stage = TELLMAR_TEST_INSTALL_DIR;
  tellmar::testing::TempDir dir("page-viewer");
  // Whatever the file, the error names it and says why.
  const struct {
    std::string file;
    const char* why;
  } cases[] = {
      {dir.path().string() + "/missing.so", "could not be loaded"},
      {dir.Write("text.so", "not a library"), "could not be loaded"},
      {stage + "/libtellmar_oleaut.so", "is not one of this program's modules"},
  };
  for (const auto& c : cases) {
    auto viewer = LoadPageViewerFrom(c.file);
    ASSERT_FALSE(viewer.ok()) << c.file;
    EXPECT_NE(viewer.status().message().find(c.file), std::string::npos) << viewer.status().message();
    EXPECT_NE(viewer.status().message().find(c.why), std::string::npos) << viewer.status().message();
  }

  // An install without the module: the news command is off, and a tool's HTML dialog tells the user and cancels.
  tellmar::testing::ScopedEnvironment environment;
  environment.Set("TELLMAR_INSTALL_DIR", dir.path().string());
  environment.Set("TELLMAR_MODULE_DIR", dir.path().string());
  EXPECT_FALSE(IsPageViewerAvailable());
  FakePrompter prompter;
  InstallShellServices({.prompter = &prompter});
  CWxHtmlDialogRunner runner([&] { return std::vector<std::string>{std::string(TELLMAR_FIXTURES_DIR)}; });
  std::string result = "untouched";
  const HtmlDialogEnd none = runner.RunHtmlDialog(std::string(TELLMAR_FIXTURES_DIR) + "/dialog.htm", nullptr, &result);
  EXPECT_EQ(none.button, IDCANCEL);
  EXPECT_FALSE(none.pageLoaded);
  EXPECT_EQ(result, "untouched");
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_NE(prompter.messages[0].text.find(dir.path().string() + "/libtellmar_pageview.so"), std::string::npos)
      << prompter.messages[0].text;
  InstallShellServices({});
}

}  // namespace
