// The editing window under a virtual display: typing, keys, mouse selection, clipboard, drag events, context menu.
#include <gtest/gtest.h>

#include <optional>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/button.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PaintRecorder.h"
#include "TestTime.h"
#include "WxTestSupport.h"
#include "XWindowProbe.h"
#include "htmledit/wx/HtmlEditCtrl.h"

namespace {

using namespace tellmar::htmledit;
using tellmar::test::PaintRecorder;

// The toolkit is started and cleaned up once for the run by the shared window-test support.

// Records the document events it hears; cancels the context menu so that no
// menu opens during a test.
struct Recorder : IDocumentEventSink {
  void OnDocumentEvent(std::int32_t dispid, EventObject& event) override {
    events.push_back({dispid, event.clientX, event.clientY});
    if (dispid == dispid::kContextMenu) event.returnValue = false;
  }
  struct Seen {
    std::int32_t dispid;
    int x, y;
  };
  std::vector<Seen> events;
  bool Heard(std::int32_t dispid) const {
    for (const Seen& s : events) {
      if (s.dispid == dispid) return true;
    }
    return false;
  }
};

class HtmlEditCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "htmledit", wxDefaultPosition, wxSize(420, 300));
    ctrl_ = new HtmlEditCtrl(frame_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ctrl_, 1, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();
    ASSERT_TRUE(ctrl_->Editor()
                    .LoadXml("<html><head><style>body{margin:4px;font-size:16px} p{margin:0px}</style></head>"
                             "<body contenteditable=\"true\"><p>Hello world</p><p>Second</p></body></html>")
                    .ok());
    ctrl_->Editor().AddEventSink(&recorder_);
    ctrl_->SetFocus();
    Pump();
  }

  void TearDown() override {
    ctrl_->Editor().RemoveEventSink(&recorder_);
    frame_->Destroy();
    Pump();
  }

  // Runs the event loop a little: posted tasks, paints, sizes.
  static void Pump() {
    for (int i = 0; i < 20; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      wxMilliSleep(2);
    }
  }

  // Runs the event loop until `done` holds; false when it still does not
  // after a limit that only a failure reaches (stretched by the time scale).
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + tellmar::test::Scaled(std::chrono::seconds(30));
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Pump();
    }
    return true;
  }

  void Send(wxEvent& event) {
    event.SetEventObject(ctrl_);
    ctrl_->GetEventHandler()->ProcessEvent(event);
  }

  void Char(wxChar c) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = c;
    event.m_uniChar = c;
    Send(event);
  }

  void Key(int code, bool ctrl = false, bool shift = false) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = code;
    down.SetControlDown(ctrl);
    down.SetShiftDown(shift);
    Send(down);
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = code;
    up.SetControlDown(ctrl);
    up.SetShiftDown(shift);
    Send(up);
  }

  void Mouse(wxEventType type, wxPoint at, bool leftDown) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetLeftDown(leftDown);
    Send(event);
  }

  // The client point of a stream position: the middle of its caret.
  wxPoint PointAt(long cp) {
    const auto rect = ctrl_->View().PositionRect(cp);
    EXPECT_TRUE(rect.has_value());
    return rect ? wxPoint(rect->left, rect->top + rect->height / 2) : wxPoint();
  }

  long TextCp(const std::string& word, std::size_t offset) {
    Document& doc = ctrl_->Editor().GetDocument();
    for (long cp = 0; cp < doc.Length(); ++cp) {
      const Token t = doc.TokenAt(cp);
      if (t.kind == TokenKind::Char && t.offset == 0 && t.node->Data().starts_with(word)) {
        return cp + static_cast<long>(offset);
      }
    }
    ADD_FAILURE() << "no text " << word;
    return -1;
  }

  std::string Body() { return ctrl_->Editor().GetDocument().Body()->InnerHtml(); }
  // A page taller than the window, and a button below it to take the focus.
  wxButton* LoadLinesBesideAButton() {
    std::string page =
        "<html><head><style>body{margin:4px;font-size:16px} p{margin:0px}</style></head>"
        "<body contenteditable=\"true\">";
    for (int line = 1; line <= 40; ++line) page += "<p>Line " + std::to_string(line) + " of the page</p>";
    EXPECT_TRUE(ctrl_->Editor().LoadXml(page + "</body></html>").ok());
    auto* button = new wxButton(frame_, wxID_ANY, "Elsewhere");
    frame_->GetSizer()->Add(button);
    frame_->Layout();
    return button;
  }

  // What the frame shows, as a PNG file in the build folder's screenshots.
  void SaveScreenshot(const std::string& name) {
    tellmar::test::XWindowProbe probe;
    const unsigned long window = probe.Connected() ? probe.WaitForWindow("htmledit", std::chrono::seconds(30)) : 0;
    if (window == 0) return;  // no display to photograph: the checks above still ran
    const auto shot = std::filesystem::path(TELLMAR_BINARY_DIR) / "screenshots" / name;
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(probe.SavePng(window, shot.string()));
  }

  // Whether a paint the recorder saw covered the whole window.
  bool PaintedWhole(const PaintRecorder& paints) const {
    const wxRect client(ctrl_->GetClientSize());
    return std::any_of(paints.boxes.begin(), paints.boxes.end(), [&](const wxRect& r) { return r.Contains(client); });
  }

  // Gives `elsewhere` the focus (no caret blinks in the pictures), puts the
  // recorder on the window and waits until the page was painted without it.
  bool PaintedWithTheFocusOn(wxWindow* elsewhere, PaintRecorder& paints) {
    elsewhere->SetFocus();
    ctrl_->PushEventHandler(&paints);
    return PumpUntil([&] { return !ctrl_->HasFocus() && PaintedWhole(paints); });
  }

  wxFrame* frame_ = nullptr;
  HtmlEditCtrl* ctrl_ = nullptr;
  Recorder recorder_;
};

TEST_F(HtmlEditCtrlTest, LoadCompletesThroughTheEventLoop) {
  EXPECT_EQ(ctrl_->Editor().ReadyState(), "complete");
  EXPECT_GT(ctrl_->View().ViewportWidth(), 100);
}

TEST_F(HtmlEditCtrlTest, ClickPlacesTheCaretAndTypingEditsTheDocument) {
  const wxPoint at = PointAt(TextCp("Hello", 5));
  Mouse(wxEVT_LEFT_DOWN, at, true);
  Mouse(wxEVT_LEFT_UP, at, false);
  EXPECT_TRUE(recorder_.Heard(dispid::kMouseDown));
  for (wxChar c : wxString("ABC")) Char(c);
  Char(WXK_RETURN);
  Char('z');
  Pump();
  EXPECT_EQ(Body(), "<p>HelloABC</p><p>z world</p><p>Second</p>");
}

TEST_F(HtmlEditCtrlTest, KeysMoveTheCaretAndDelete) {
  ctrl_->Editor().GetSelection().SetCaret(TextCp("Second", 0));
  Key(WXK_END);
  Key(WXK_BACK);
  Key(WXK_UP);
  Key(WXK_HOME);
  Key(WXK_DELETE);
  Pump();
  EXPECT_EQ(Body(), "<p>ello world</p><p>Secon</p>");
}

TEST_F(HtmlEditCtrlTest, DraggingTheMouseSelects) {
  const wxPoint from = PointAt(TextCp("Hello", 0));
  const wxPoint to = PointAt(TextCp("Hello", 5));
  Mouse(wxEVT_LEFT_DOWN, from, true);
  Mouse(wxEVT_MOTION, wxPoint((from.x + to.x) / 2, from.y), true);
  Mouse(wxEVT_MOTION, to, true);
  Mouse(wxEVT_LEFT_UP, to, false);
  auto range = ctrl_->Editor().GetSelection().CreateRange();
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->Text(), "Hello");
}

TEST_F(HtmlEditCtrlTest, CopyAndPasteGoThroughTheSystemClipboard) {
  Selection& sel = ctrl_->Editor().GetSelection();
  sel.SetRange(TextCp("Hello", 0), TextCp("Hello", 5));
  Key('C', true);
  sel.SetCaret(TextCp("Second", 6));
  Key('V', true);
  Pump();
  EXPECT_EQ(Body(), "<p>Hello world</p><p>SecondHello</p>");
}

TEST_F(HtmlEditCtrlTest, DragEventsCarryTheDropPoint) {
  wxDropTarget* target = ctrl_->GetDropTarget();
  ASSERT_NE(target, nullptr);
  const wxPoint at = PointAt(TextCp("Second", 3));
  EXPECT_NE(target->OnEnter(at.x, at.y, wxDragCopy), wxDragNone);
  EXPECT_NE(target->OnDragOver(at.x, at.y, wxDragCopy), wxDragNone);
  target->OnLeave();
  bool sawOver = false;
  for (const auto& seen : recorder_.events) {
    if (seen.dispid == dispid::kDragOver) {
      sawOver = true;
      EXPECT_EQ(seen.x, at.x);
      EXPECT_EQ(seen.y, at.y);
    }
  }
  EXPECT_TRUE(sawOver);
  EXPECT_TRUE(recorder_.Heard(dispid::kDragEnter));
  EXPECT_TRUE(recorder_.Heard(dispid::kDragLeave));
}

TEST_F(HtmlEditCtrlTest, ContextMenuEventReachesTheDocument) {
  wxContextMenuEvent event(wxEVT_CONTEXT_MENU, ctrl_->GetId(), ctrl_->ClientToScreen(wxPoint(20, 10)));
  Send(event);
  ASSERT_TRUE(recorder_.Heard(dispid::kContextMenu));
  for (const auto& seen : recorder_.events) {
    if (seen.dispid == dispid::kContextMenu) {
      EXPECT_EQ(seen.x, 20);
    }
  }
}

TEST_F(HtmlEditCtrlTest, ARealRightClickReachesTheDocumentAsAContextMenu) {
  // A right press through the X server, as the user gives it: the toolkit
  // turns it into the context-menu event only when the control lets it pass.
  frame_->Raise();
  Pump();
  wxUIActionSimulator sim;
  sim.MouseMove(ctrl_->ClientToScreen(wxPoint(20, 10)));
  Pump();
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  Pump();
  ASSERT_TRUE(recorder_.Heard(dispid::kContextMenu));
  for (const auto& seen : recorder_.events) {
    if (seen.dispid == dispid::kContextMenu) {
      EXPECT_NEAR(seen.x, 20, 2);
    }
  }
}

TEST_F(HtmlEditCtrlTest, TypedKeysFromTheInputSystemArrive) {
  // Real key presses through the X server, as a user (or an input method) sends them.
  // No window manager here: the keys go to the window under the pointer.
  wxUIActionSimulator sim;
  sim.MouseMove(ctrl_->ClientToScreen(PointAt(TextCp("Second", 6))));
  frame_->Raise();
  ctrl_->SetFocus();
  ctrl_->Editor().GetSelection().SetCaret(TextCp("Second", 6));
  ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive() && wxWindow::FindFocus() == ctrl_; }))
      << "the window did not get the keyboard";
  sim.Text("xy");
  ASSERT_TRUE(PumpUntil([&] { return Body().find("Secondxy") != std::string::npos; }))
      << "the typed keys did not reach the window: " << Body();
  EXPECT_EQ(Body(), "<p>Hello world</p><p>Secondxy</p>");
}

TEST_F(HtmlEditCtrlTest, ScrollsTheCaretIntoView) {
  std::string many;
  for (int i = 0; i < 60; ++i) many += "<p>line " + std::to_string(i) + "</p>";
  ASSERT_TRUE(ctrl_->Editor().LoadXml("<html><body contenteditable=\"true\">" + many + "</body></html>").ok());
  Pump();
  ctrl_->Editor().GetSelection().SetCaret(TextCp("line 59", 7));
  Key(WXK_LEFT);
  Pump();
  EXPECT_GT(ctrl_->View().ScrollY(), 0);
  const auto caret = ctrl_->View().CaretRect();
  ASSERT_TRUE(caret.has_value());
  EXPECT_GE(caret->top, 0);
  EXPECT_LE(caret->top + caret->height, ctrl_->View().ViewportHeight());
  EXPECT_EQ(ctrl_->GetScrollPos(wxVERTICAL), ctrl_->View().ScrollY());
}

// A blink changes the caret's own pixels on the window, asking the toolkit
// for no repaint; in either phase the window shows what a fresh paint shows,
// the caret apart, where the caret is now: as placed, moved, and scrolled.
TEST_F(HtmlEditCtrlTest, ABlinkDrawsTheCaretAloneWithoutARepaint) {
  wxButton* elsewhere = LoadLinesBesideAButton();
  PaintRecorder paints(*ctrl_);
  ctrl_->PushEventHandler(&paints);
  const wxRect client(ctrl_->GetClientSize());
  const auto whole = [&] {
    return std::any_of(paints.boxes.begin(), paints.boxes.end(), [&](const wxRect& r) { return r.Contains(client); });
  };
  // The scroll bars' indicators fade in and out over the edges on their own.
  const wxRect screen(ctrl_->ClientToScreen({0, 0}), client.GetSize() - wxSize(16, 16));
  const auto wheel = [&] {
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = -120;
    event.m_wheelDelta = 120;
    event.m_linesPerAction = 3;
    Send(event);
  };
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"placed", [&] { ctrl_->Editor().GetSelection().SetCaret(TextCp("Line 3 ", 2)); }},
      {"moved", [&] { ctrl_->Editor().GetSelection().SetCaret(TextCp("Line 7 ", 4)); }},
      {"scrolled", wheel},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    if (!ctrl_->HasFocus()) {
      paints.boxes.clear();
      ctrl_->SetFocus();
      ASSERT_TRUE(PumpUntil([&] { return ctrl_->HasFocus() && whole(); })) << "the window did not get the focus";
    }
    paints.boxes.clear();
    step();
    // A caret moved repaints its old and new strips, a scroll the window.
    const auto caretPainted = [&] {
      const auto at = ctrl_->View().CaretPlace();
      if (!at) return false;
      const ClientRect p = at->Pixels();
      const wxRect strip(p.left, p.top, p.width, p.height);
      return std::any_of(paints.boxes.begin(), paints.boxes.end(), [&](const wxRect& r) { return r.Contains(strip); });
    };
    ASSERT_TRUE(PumpUntil(caretPainted)) << "the window was not painted";
    paints.boxes.clear();
    const auto place = ctrl_->View().CaretPlace();
    ASSERT_TRUE(place.has_value());
    const ClientRect pixels = place->Pixels();
    const wxRect strip(ctrl_->ClientToScreen({pixels.left, pixels.top}), wxSize(pixels.width, pixels.height));
    ASSERT_TRUE(screen.Contains(strip));
    const std::optional<tellmar::test::BlinkShots> shots = tellmar::test::WatchBlink("design-blink", strip, *wxBLACK);
    ASSERT_TRUE(shots.has_value()) << "the caret did not blink";
    // (A repaint of the whole window may still come from the step, and a
    // scroll bar's indicator fades out over the edge.)
    const wxRect caret(ctrl_->ScreenToClient(strip.GetPosition()), strip.GetSize());
    for (const wxRect& box : paints.boxes) {
      EXPECT_TRUE(box.Contains(client) || !box.Intersects(caret))
          << "a blink asked the toolkit to repaint " << box.x << "," << box.y << " " << box.width << "x" << box.height;
    }
    // The window drawn afresh with the focus elsewhere has no caret.
    elsewhere->SetFocus();
    paints.boxes.clear();
    ASSERT_TRUE(PumpUntil([&] { return !ctrl_->HasFocus() && whole(); })) << "the window was not painted";
    const wxImage fresh = tellmar::test::SaveScreenshot("design-fresh");
    EXPECT_EQ(tellmar::test::DifferingPixels(shots->off, fresh, screen), 0) << "the caret off left pixels behind";
    EXPECT_EQ(tellmar::test::DifferingPixels(shots->on, fresh, screen, strip), 0)
        << "the caret on changed pixels beside it";
  }
  ctrl_->PopEventHandler();
}

// Left alone past the desktop's blink timeout, the caret stops blinking and
// stays on the screen: shown in every picture for longer than it ever shows
// while it blinks (the on-phase of the desktop's 1.2 s cycle is 0.8 s).
TEST_F(HtmlEditCtrlTest, ACaretLeftAloneStopsBlinkingShown) {
  struct Timeout {
    int before = tellmar::test::SetToolkitSetting("gtk-cursor-blink-timeout", 1);
    ~Timeout() { tellmar::test::SetToolkitSetting("gtk-cursor-blink-timeout", before); }
  } oneSecond;
  LoadLinesBesideAButton();
  ctrl_->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return ctrl_->HasFocus(); })) << "the window did not get the focus";
  ctrl_->Editor().GetSelection().SetCaret(TextCp("Line 3 ", 2));
  ASSERT_TRUE(PumpUntil([&] { return ctrl_->View().CaretPlace().has_value(); }));
  const ClientRect pixels = ctrl_->View().CaretPlace()->Pixels();
  const wxRect strip(ctrl_->ClientToScreen({pixels.left, pixels.top}), wxSize(pixels.width, pixels.height));
  const auto shown = [&](const wxImage& shot) {
    for (int y = strip.GetTop(); y <= strip.GetBottom(); ++y) {
      for (int x = strip.GetLeft(); x <= strip.GetRight(); ++x) {
        if (tellmar::test::PixelAt(shot, {x, y}) != *wxBLACK) return false;
      }
    }
    return true;
  };
  std::optional<std::chrono::steady_clock::time_point> shownSince;
  const bool settled = PumpUntil([&] {
    const wxImage shot = tellmar::test::SaveScreenshot("design-settled");
    const auto now = std::chrono::steady_clock::now();
    if (!shot.IsOk() || !shown(shot)) {
      shownSince.reset();
      return false;
    }
    if (!shownSince) shownSince = now;
    return now - *shownSince >= std::chrono::milliseconds(1500);
  });
  EXPECT_TRUE(settled) << "the caret did not stay shown";
}

// The toolkit's own repaint (a scroll bar's indicator fading over the page at
// every frame) is copied from what the window last drew, not drawn anew: the
// view scrolled behind the window's back still shows as before. What the
// window asks to repaint is drawn anew.
TEST_F(HtmlEditCtrlTest, ARepaintTheWindowDidNotAskIsCopiedFromWhatItLastDrew) {
  // The focus elsewhere: no caret blinks in the pictures.
  PaintRecorder paints(*ctrl_);
  ASSERT_TRUE(PaintedWithTheFocusOn(LoadLinesBesideAButton(), paints)) << "the page was not painted";
  const auto whole = [&] { return PaintedWhole(paints); };
  // The whole window: the page reaches under the scroll bars too.
  const wxRect screen(ctrl_->GetScreenPosition(), ctrl_->GetSize());
  const auto differing = [&](const wxImage& a, const wxImage& b) {
    return tellmar::test::DifferingPixels(a, b, screen);
  };
  const wxImage drawn = tellmar::test::SaveScreenshot("design-drawn");
  ASSERT_TRUE(drawn.IsOk()) << "the screen could not be read";

  ctrl_->View().SetScrollPosition(0, 48);
  paints.boxes.clear();
  ctrl_->wxWindow::Refresh(false);
  ASSERT_TRUE(PumpUntil(whole)) << "the repaint did not come";
  EXPECT_EQ(differing(drawn, tellmar::test::SaveScreenshot("design-copied")), 0)
      << "a repaint the window did not ask for drew the page anew";

  paints.boxes.clear();
  ctrl_->Refresh();
  ASSERT_TRUE(PumpUntil(whole)) << "the asked repaint did not come";
  ctrl_->PopEventHandler();
  EXPECT_GT(differing(drawn, tellmar::test::SaveScreenshot("design-scrolled")), 100)
      << "the asked repaint was copied from the pixels before the scroll";
}

// A key typed in a line repaints that line's block (and the caret), not the
// whole window; what the window then shows is what a repaint of all of it
// draws.
TEST_F(HtmlEditCtrlTest, ATypedKeyRepaintsItsLineAndTheWindowShowsIt) {
  // A page that fits: no scroll bar's indicator fades over it.
  ASSERT_TRUE(ctrl_->Editor()
                  .LoadXml("<html><head><style>body{margin:4px;font-size:16px} p{margin:0px}</style></head>"
                           "<body contenteditable=\"true\"><p>Line 1 of the page</p><p>Line 2 of the page</p>"
                           "<p>Line 3 of the page</p><p>Line 4 of the page</p></body></html>")
                  .ok());
  auto* elsewhere = new wxButton(frame_, wxID_ANY, "Elsewhere");
  frame_->GetSizer()->Add(elsewhere);
  frame_->Layout();
  PaintRecorder paints(*ctrl_);
  ASSERT_TRUE(PaintedWithTheFocusOn(elsewhere, paints)) << "the page was not painted";
  const wxRect client(ctrl_->GetClientSize());
  ctrl_->Editor().GetSelection().SetCaret(TextCp("Line 3 ", 4));
  Pump();
  const auto line = ctrl_->View().GetLineInfo(TextCp("Line 3 ", 4));
  ASSERT_TRUE(line.has_value());
  paints.boxes.clear();
  Char('x');
  ASSERT_TRUE(PumpUntil([&] { return !paints.boxes.empty(); })) << "the typed key was not painted";
  Pump();
  // The key's repaint is its line's band; a repaint of the whole window may
  // still come from the toolkit (the scroll bars' indicators fade over the
  // page on their own), and would hide the band.
  const wxRect middle(0, 0, client.width - 16, client.height - 16);
  int bands = 0;
  for (const wxRect& box : paints.boxes) {
    if (box.Contains(client)) continue;
    const wxRect inner = box.Intersect(middle);
    if (inner.IsEmpty()) continue;
    EXPECT_LE(inner.height, 3 * line->lineHeight) << "a key repainted " << box.x << "," << box.y << " " << box.width
                                                  << "x" << box.height << " of a window " << client.height << " high";
    if (inner.y <= line->lineTop && inner.GetBottom() >= line->lineTop + line->lineHeight - 1) ++bands;
  }
  EXPECT_GE(bands, 1) << "the typed line was repainted only with the whole window";
  const wxRect screen(ctrl_->ClientToScreen({0, 0}), middle.GetSize());
  const wxImage typed = tellmar::test::SaveScreenshot("design-typed-line");
  ASSERT_TRUE(typed.IsOk()) << "the screen could not be read";
  paints.boxes.clear();
  ctrl_->Refresh();
  ASSERT_TRUE(PumpUntil([&] { return PaintedWhole(paints); })) << "the asked repaint did not come";
  ctrl_->PopEventHandler();
  EXPECT_EQ(tellmar::test::DifferingPixels(typed, tellmar::test::SaveScreenshot("design-typed-whole"), screen), 0)
      << "the repainted line left the window unlike the page";
  EXPECT_NE(Body().find("Linex 3"), std::string::npos);
}

TEST_F(HtmlEditCtrlTest, TypingPastTheRightEdgeWidensThePageAndDeletingNarrowsIt) {
  ASSERT_TRUE(ctrl_->Editor()
                  .LoadXml("<html><head><style>body{margin:4px;font-size:16px} p{margin:0px}</style></head>"
                           "<body contenteditable=\"true\"><p>Top</p><p style=\"white-space:nowrap\">wide</p>"
                           "<p>Below</p></body></html>")
                  .ok());
  Pump();
  const int page = ctrl_->View().ContentWidth();
  ctrl_->Editor().GetSelection().SetCaret(TextCp("wide", 4));
  for (int i = 0; i < 60; ++i) Char(i % 6 == 5 ? ' ' : 'w');
  Pump();
  EXPECT_GT(ctrl_->View().ContentWidth(), page);
  EXPECT_GT(ctrl_->View().ScrollX(), 0);
  EXPECT_EQ(ctrl_->GetScrollRange(wxHORIZONTAL), ctrl_->View().ContentWidth());
  const auto caret = ctrl_->View().CaretRect();
  ASSERT_TRUE(caret.has_value());
  EXPECT_LE(caret->left, ctrl_->View().ViewportWidth());
  SaveScreenshot("htmledit-wide-line.png");
  for (int i = 0; i < 60; ++i) Key(WXK_BACK);
  Pump();
  EXPECT_EQ(ctrl_->View().ContentWidth(), page);
  EXPECT_EQ(ctrl_->View().ScrollX(), 0);
  SaveScreenshot("htmledit-narrow-again.png");
}

TEST_F(HtmlEditCtrlTest, PrintsThePageFittedToThePaper) {
  wxBitmap paper(600, 400);
  wxMemoryDC dc(paper);
  dc.SetBackground(*wxBLUE_BRUSH);
  dc.Clear();
  const std::unique_ptr<wxPrintout> printout = ctrl_->MakePrintout();
  printout->SetDC(&dc);
  printout->OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout->GetPageInfo(&minPage, &maxPage, &from, &to);
  EXPECT_EQ(minPage, 1);
  EXPECT_EQ(maxPage, 1);
  ASSERT_TRUE(printout->OnPrintPage(1));
  dc.SelectObject(wxNullBitmap);
  const wxImage image = paper.ConvertToImage();
  EXPECT_EQ(image.GetRed(300, 390), 255);  // the page's white, not the blue paper
  EXPECT_EQ(image.GetBlue(300, 390), 255);
  EXPECT_EQ(image.GetGreen(300, 390), 255);
}

}  // namespace
