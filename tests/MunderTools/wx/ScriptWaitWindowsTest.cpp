// A tool script that runs long, through the tools module as the program loads it: the
// program's windows keep painting while it runs, take no input meanwhile, and are
// themselves again afterwards.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdlib>

#include "FakeMunderDoc.h"
#include "TempDir.h"
#include "TestTime.h"
#include "ToolsModule.h"
#include "com/Bstr.h"
#include "interfaces/MunderLib.h"
#include "mundertools/MunderTools.h"

namespace {

using tellmar::com::Bstr;
using tellmar::com::ComPtr;

// The single test runs a tool whose script spins for 700 ms and lets a frame's paint handler
// observe the frame meanwhile. The call to ActivateTool is queued and runs inside an event loop,
// with `running` raised just around it so that the handler can tell those paints from others. The
// checks come after that loop has ended.
constexpr GUID kTool = {0x11111111, 0xAAAA, 0x4BBB, {0x8C, 0xCC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

// Runs the application's event loop until `done` holds (at most `limit`,
// stretched by TELLMAR_TEST_TIME_SCALE).
template <typename Done>
void LoopUntil(Done done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + tellmar::test::Scaled(limit);
  // Running out of time is not reported, so a caller that depends on `done` must check it again
  // afterwards.
  while (!done() && std::chrono::steady_clock::now() < end) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

TEST(ScriptWaitWindows, WindowsRepaintWhileALongScriptRunsAndComeBackAfter) {
  tellmar::testing::TempDir dir("script-wait");
  ::setenv("TELLMAR_CONFIG_DIR", (dir.Str() + "/config").c_str(), 1);
  ComPtr<ISimpleToolProxy> proxy;
  tellmar::test::MakeFromToolsModule("MunderTools.SimpleToolProxy.1", IID_ISimpleToolProxy,
                                     reinterpret_cast<void**>(proxy.ReleaseAndGetAddressOf()));
  ASSERT_TRUE(proxy);
  // The script spins on the clock without ever giving way, so a paint during it has to come from
  // the host's side.
  dir.Write("slow.js",
            "function ActivateTool() { var end = Date.now() + 700; while (Date.now() < end) {} return 'slow'; }");
  const std::string definition =
      dir.Write("tools.xml",
                "<TOOLDEF><TOOL GUID=\"{11111111-AAAA-4BBB-8CCC-000000000001}\" SCRIPT=\"slow.js\">"
                "<MARKUP PLATFORM=\"~alldevices:1.0\">common</MARKUP></TOOL></TOOLDEF>");
  // kTool is the GUID attribute of the TOOL element in binary form.
  ASSERT_EQ(proxy->SetToolInfo(kTool, Bstr(definition).Get()), S_OK);
  ComPtr<IMunderTool> tool;
  ASSERT_EQ(proxy->QueryInterface(IID_IMunderTool, reinterpret_cast<void**>(tool.ReleaseAndGetAddressOf())), S_OK);

  auto* frame = new wxFrame(nullptr, wxID_ANY, "Page", wxPoint(40, 40), wxSize(320, 200));
  bool running = false;
  int paints = 0;
  int paintsWhileRunning = 0;
  // Starts as true, so the check below also fails if no paint arrives during the script.
  bool enabledWhileRunning = true;
  frame->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(frame);
    ++paints;
    if (running) {
      ++paintsWhileRunning;
      enabledWhileRunning = frame->IsEnabled();
    }
  });
  frame->Show();
  // The first paint is waited for here, so that it can't be counted as one made while the script
  // ran.
  LoopUntil([&] { return paints > 0; }, std::chrono::seconds(60));
  ASSERT_GT(paints, 0) << "the window never painted";

  auto page = tellmar::com::Make<tellmar::test::FakeMunderDoc>();
  HRESULT hr = E_FAIL;
  wxGUIEventLoop loop;
  // Queued, not called: it runs once loop.Run() dispatches it.
  wxTheApp->CallAfter([&] {
    frame->Refresh();  // a repaint due while the script runs
    running = true;
    VARIANT_BOOL detach = VARIANT_FALSE;
    hr = tool->ActivateTool(page.Get(), &detach);
    running = false;
    loop.Exit();
  });
  loop.Run();

  EXPECT_EQ(hr, S_OK);
  EXPECT_GE(paintsWhileRunning, 1);
  EXPECT_FALSE(enabledWhileRunning);
  EXPECT_TRUE(frame->IsEnabled());
  // Detach leaves this string to the test, which frees it after the call.
  BSTR platform = Bstr("~alldevices:1.0").Detach();
  Bstr markup;
  EXPECT_EQ(tool->GetFinalMarkup(&platform, page.Get(), markup.Out()), S_OK);
  SysFreeString(platform);
  // The definition's markup is "common", so "slow" can only be the script's return value.
  EXPECT_EQ(markup.Str(), "slow");
  frame->Destroy();
  LoopUntil([] { return false; }, std::chrono::seconds(0));
}

}  // namespace
