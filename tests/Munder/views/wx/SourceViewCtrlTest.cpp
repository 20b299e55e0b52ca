// The source view's window under a display: the sample page shown coloured, typed into with real keys, committed and undone; a large page coloured in pieces; printing.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PageDocFixture.h"
#include "PaintRecorder.h"
#include "SourceViewWindowFixture.h"
#include "ViewTestSupport.h"
#include "WxTestSupport.h"
#include "model/page/Markers.h"
#include "model/testing/FakeClock.h"
#include "views/wx/SourcePrintout.h"
#include "views/wx/SourceViewCtrl.h"

namespace tellmar::test {
namespace {

// A small paper at screen resolution, so that a short page already needs several sheets.
const wxSize kPaper(400, 560);

// Prints every page of a printout onto white sheets of kPaper, as a printer would.
std::vector<wxImage> PrintToImages(wxPrintout& printout) {
  wxBitmap sheet(kPaper, 24);
  wxMemoryDC dc(sheet);
  printout.SetDC(&dc);
  printout.SetPPIScreen(96, 96);
  printout.SetPPIPrinter(96, 96);
  printout.SetPageSizePixels(kPaper.x, kPaper.y);
  printout.SetPaperRectPixels(wxRect(kPaper));
  printout.OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout.GetPageInfo(&minPage, &maxPage, &from, &to);
  std::vector<wxImage> pages;
  for (int page = minPage; page <= maxPage; ++page) {
    dc.SetUserScale(1, 1);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (!printout.OnPrintPage(page)) break;
    dc.SelectObject(wxNullBitmap);
    pages.push_back(sheet.ConvertToImage());
    dc.SelectObject(sheet);
  }
  printout.SetDC(nullptr);
  return pages;
}

// Whether any pixel of `image` inside `area` is within a small distance of `colour`.
bool HasColour(const wxImage& image, const wxRect& area, const wxColour& colour, int tolerance = 24) {
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
      if (std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
          std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
          std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance) {
        return true;
      }
    }
  }
  return false;
}

// Whether anything but white was printed inside `area`.
bool HasInk(const wxImage& image, const wxRect& area) {
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
      if (image.GetRed(x, y) < 250 || image.GetGreen(x, y) < 250 || image.GetBlue(x, y) < 250) return true;
    }
  }
  return false;
}

class SourceViewCtrlTest : public SourceViewWindowTest {
 protected:
  void Open(const std::string& name, const std::string& text, bool pump = true) {
    FakePageEntry& entry = Page(name, text);
    entry.commonForm = true;
    entry.platformId = "~alldevices:1.0";
    ASSERT_TRUE(doc->OpenEntry(&entry, entry.fullPath));
    view_->OnInitialUpdate(doc.get());
    ctrl_->SetFocus();
    if (pump) Pump();
  }

  std::string Text() {
    std::string text = doc->GetRawForm([this] {
      std::string t;
      doc->GetMarkup(t);
      return t;
    }());
    StripMarkers(text);
    return text;
  }
  void Idle() {
    clock.Advance(200);
    doc->OnIdleSync();
    Pump();
  }
  // Every byte the editor shows in the colour a reload of its text gives it.
  void ExpectReloadColours() {
    ctrl_->StyleAll();
    const CTokenizedSource reload = TokenizeMarkup(std::string(ctrl_->GetTextRaw().data()));
    std::string styles(reload.text.size(), static_cast<char>(csText));
    for (const TokenRun& run : reload.runs)
      std::fill(styles.begin() + run.start, styles.begin() + run.end, run.tokenClass);
    for (std::size_t i = 0; i < styles.size(); ++i) {
      ASSERT_EQ(ctrl_->GetStyleAt(static_cast<int>(i)), styles[i]) << "at " << i;
    }
  }
};

TEST_F(SourceViewCtrlTest, TheSamplePageIsColouredTypedIntoCommittedAndUndone) {
  const std::string sample = SamplePageText();
  ASSERT_NE(sample.find("Welcome to the"), std::string::npos);
  Open("index.all", sample);
  EXPECT_EQ(ctrl_->GetTextRaw().data(), sample);
  // Tag names, attribute values and text each in their own colours.
  const int tag = static_cast<int>(sample.find("<card") + 1);
  EXPECT_EQ(ctrl_->GetStyleAt(tag), csTagName);
  EXPECT_EQ(ctrl_->GetStyleAt(tag - 1), csTagDelim);
  EXPECT_EQ(ctrl_->GetStyleAt(static_cast<int>(sample.find("Welcome"))), csText);
  EXPECT_NE(ctrl_->StyleGetForeground(csTagName), ctrl_->StyleGetForeground(csText));
  SaveScreenshot("source-sample-page");

  const int at = static_cast<int>(sample.find("site.</p>") + 5);
  ctrl_->SetSelection(at, at);
  Pump();
  wxUIActionSimulator keys;
  ASSERT_TRUE(keys.Text(" Hi"));
  ASSERT_TRUE(PumpUntil([this] { return view_->IsContentChanged(); }));
  Pump();
  Idle();
  EXPECT_FALSE(view_->IsContentChanged());
  EXPECT_NE(Text().find("site. Hi</p>"), std::string::npos) << Text();
  EXPECT_TRUE(doc->IsModified());
  SaveScreenshot("source-sample-page-typed");

  ASSERT_TRUE(keys.Char('z', wxMOD_CONTROL));
  ASSERT_TRUE(PumpUntil([this] { return Text().find("site. Hi") == std::string::npos; })) << Text();
  EXPECT_EQ(std::string(ctrl_->GetTextRaw().data()).find("site. Hi"), std::string::npos);
  EXPECT_FALSE(ctrl_->CanUndo());
  EXPECT_FALSE(doc->IsModified());
  SaveScreenshot("source-sample-page-undone");
}

TEST_F(SourceViewCtrlTest, TabAndEnterInsertSpacesAndALineFeed) {
  Open("page.all", "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>ab</p></card></wml>\n");
  const std::string shown = ctrl_->GetTextRaw().data();
  const int at = static_cast<int>(shown.find("ab") + 1);
  ctrl_->SetSelection(at, at);
  Pump();
  wxUIActionSimulator keys;
  ASSERT_TRUE(keys.Char(WXK_TAB));
  ASSERT_TRUE(keys.Char(WXK_RETURN));
  ASSERT_TRUE(PumpUntil([this] {
    return std::string(ctrl_->GetTextRaw().data()).find("a    \nb") != std::string::npos;
  })) << ctrl_->GetTextRaw().data();
  Idle();
  EXPECT_NE(Text().find("<p>a    \nb</p>"), std::string::npos) << Text();
}

TEST_F(SourceViewCtrlTest, ALargePageIsColouredWhatIsShownFirstAndTheRestAtIdleTime) {
  std::string page = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\">\n";
  while (page.size() < 3000000) page += "<p align=\"left\">Some &amp; text <b>bold</b></p>\n";
  page += "</card></wml>\n";
  Open("large.all", page, false);
  EXPECT_LT(ctrl_->GetStyledEnd(), static_cast<long>(page.size()) / 2);
  ASSERT_TRUE(PumpUntil([this, &page] { return ctrl_->GetStyledEnd() == static_cast<long>(page.size()); }));
  EXPECT_EQ(ctrl_->GetStyleAt(static_cast<int>(page.size()) - 3), csTagName);
  SaveScreenshot("source-large-page");
}

// What the editor shows after a commit made elsewhere, beside what a reload
// of the same text shows: the same characters and colours, and the window
// still looks at the same lines.
TEST_F(SourceViewCtrlTest, ACommitFromAnotherViewReplacesOnlyItsSpanAndShowsWhatAReloadShows) {
  std::string page = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\">\n";
  for (int i = 0; page.size() < 60000; ++i) {
    page += "<p align=\"left\">Line " + std::to_string(i) + " caf\xC3\xA9 &amp; <b>bold</b></p>\n";
  }
  page += "</card></wml>\n";
  Open("page.all", page);
  const std::size_t middle = page.find("Line 600 ");
  // Lines 604 to 608 put into a comment: the tags inside it lose their colours.
  const std::size_t first = page.find("Line 604 "), last = page.find("Line 608 ") + 9;
  const std::string lines = page.substr(first, last - first);
  const std::string commented = "Line 604 <!-- " + lines.substr(9, lines.size() - 18) + "Line 608 --> ";
  struct Edit {
    const char* what;
    std::string from;
    std::string to;
  };
  const Edit edits[] = {
      {"a letter typed", "Line 600 ", "Line 600x "},
      {"a letter deleted", "Line 601 ", "Lin 601 "},
      {"a letter for another of the same first byte", "Line 602 caf\xC3\xA9", "Line 602 caf\xC3\xA8"},
      {"a comment added", "Line 603 ", "Line 603 <!-- note -->"},
      {"the comment taken away", "Line 603 <!-- note -->", "Line 603 "},
      {"a comment over five lines colours them all", lines, commented},
      {"and taken away again", commented, lines},
      {"the first line", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" ?>"},
      {"the last line", "</card></wml>", "</card> </wml>"},
  };
  ctrl_->SetFirstVisibleLine(ctrl_->LineFromPosition(static_cast<int>(middle)) - 5);
  Pump();
  const int firstLine = ctrl_->GetFirstVisibleLine();
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    const std::size_t at = page.find(edit.from);
    ASSERT_NE(at, std::string::npos);
    page.replace(at, edit.from.size(), edit.to);
    std::string marked = page;
    marked.insert(at + edit.to.size(), kCaretMarker.instruction);
    ASSERT_TRUE(doc->SetMarkup(doc->GetEditingForm(marked), nullptr, kMarkupEdit, FALSE));
    ASSERT_EQ(std::string(ctrl_->GetTextRaw().data()), page);
    ExpectReloadColours();
    EXPECT_EQ(ctrl_->GetCurrentPos(), static_cast<int>(at + edit.to.size())) << "the caret where the marker was";
    // The caret of the first edits is in sight: the window stays where it was.
    if (&edit == &edits[0]) {
      EXPECT_EQ(ctrl_->GetFirstVisibleLine(), firstLine);
    }
  }
  EXPECT_EQ(view_->GetTokens().text, std::string(ctrl_->GetTextRaw().data()));
}

// A commit made in the design view puts the caret, or the selection, where
// its markers are and brings the caret into view just as the editor's own
// scrolling does, from the line the user looked at: unmoved where the caret
// is in view, to the caret where it was scrolled out of sight. A caret in
// view, past the middle of its line too, costs no measuring of its line (a
// drawing surface the editor sets up each time).
TEST_F(SourceViewCtrlTest, ACommitFromTheDesignViewPlacesTheCaretAndScrollsToItAsTheEditorDoes) {
  std::string page = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\">\n";
  for (int i = 0; i < 300; ++i) page += "<p>Line " + std::to_string(i) + " text</p>\n";
  page += "<p>wide " + std::string(300, 'w') + "</p>\n";
  page += "<p>more " + std::string(300, 'm') + "</p>\n</card></wml>\n";
  Open("page.all", page);
  const int shown = ctrl_->LinesOnScreen();
  ASSERT_GT(shown, 5);
  // "Line N" is on line N + 2, the wide lines on lines 302 and 303. On the
  // second, a letter typed after its first `along` letters stands three
  // quarters across the text area, after `nearEnd` letters three letters'
  // widths short of the right end.
  const int more = static_cast<int>(page.find("<p>more ")) + 8;
  const int textLeft = ctrl_->PointFromPosition(more - 8).x;
  const int textRight = ctrl_->GetClientSize().x - ctrl_->GetMarginRight();
  const int letter = ctrl_->PointFromPosition(more + 1).x - ctrl_->PointFromPosition(more).x;
  int along = 0;
  while (along < 300 && ctrl_->PointFromPosition(more + along + 1).x < textLeft + 3 * (textRight - textLeft) / 4)
    ++along;
  int nearEnd = along;
  while (nearEnd < 300 && ctrl_->PointFromPosition(more + nearEnd + 2).x + 3 * letter < textRight) ++nearEnd;
  ASSERT_LT(nearEnd, 300);
  const auto onMore = [](int letters) { return "more " + std::string(static_cast<std::size_t>(letters), 'm'); };
  struct Case {
    const char* what;
    std::string at;      // the letter typed, or the selection, starts after this
    std::string select;  // the words selected after it (none: a letter is typed)
    int firstLine;       // the line the user looked at
    bool measured;
  };
  const Case cases[] = {
      {"a letter typed on a line in view", "Line 100 ", "", 95, false},
      {"on the top line", "Line 100 ", "", 102, false},
      {"on the last whole line in view", "Line 100 ", "", 102 - shown + 1, false},
      {"on the line below the last whole line", "Line 100 ", "", 102 - shown, true},
      {"on a line scrolled out of view below", "Line 250 ", "", 10, true},
      {"on a line scrolled out of view above", "Line 20 ", "", 200, true},
      {"three letters short of the right end of a line in view", onMore(nearEnd), "", 305 - shown, false},
      {"three quarters along a line in view", onMore(along), "", 305 - shown, false},
      {"past the right end of a wide line", "wide " + std::string(300, 'w'), "", 298, true},
      {"a selection in view", "Line 120 ", "text", 115, false},
      {"a selection out of view", "Line 280 ", "text", 115, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctrl_->SetXOffset(0);
    ctrl_->SetFirstVisibleLine(c.firstLine);
    Pump();
    const std::size_t at = page.find(c.at) + c.at.size();
    std::string marked;
    long start = 0, end = 0;
    if (c.select.empty()) {
      page.insert(at, "x");
      start = end = static_cast<long>(at + 1);
      marked = page;
      marked.insert(static_cast<std::size_t>(end), kCaretMarker.instruction);
    } else {
      start = static_cast<long>(at);
      end = start + static_cast<long>(c.select.size());
      marked = page;
      marked.insert(static_cast<std::size_t>(end), kEndMarker.instruction);
      marked.insert(static_cast<std::size_t>(start), kStartMarker.instruction);
    }
    const int measures = ctrl_->GetCaretMeasureCount();
    ASSERT_TRUE(doc->SetMarkup(doc->GetEditingForm(marked), nullptr, kMarkupEdit, FALSE));
    ASSERT_EQ(std::string(ctrl_->GetTextRaw().data()), page);
    EXPECT_EQ(ctrl_->GetSelectionStart(), start);
    EXPECT_EQ(ctrl_->GetSelectionEnd(), end);
    EXPECT_EQ(ctrl_->GetCaretMeasureCount() - measures, c.measured ? 1 : 0);
    const int firstLine = ctrl_->GetFirstVisibleLine(), xOffset = ctrl_->GetXOffset();
    // The editor's own way from the same place.
    ctrl_->SetXOffset(0);
    ctrl_->SetFirstVisibleLine(c.firstLine);
    ctrl_->SetSelection(start, end);
    ctrl_->EnsureCaretVisible();
    EXPECT_EQ(firstLine, ctrl_->GetFirstVisibleLine());
    EXPECT_EQ(xOffset, ctrl_->GetXOffset());
    if (c.measured) {
      EXPECT_TRUE(firstLine != c.firstLine || xOffset != 0) << "the view did not move";
    } else {
      EXPECT_EQ(firstLine, c.firstLine);
    }
  }
}

// Keys typed into a long page: the editor moves the colours after each key
// with the text and takes colours for the typed bytes alone, like those
// before them; the commit then colours the page as a reload would.
TEST_F(SourceViewCtrlTest, TypedBytesTakeTheirNeighboursColoursAndTheCommitColoursAsAReload) {
  std::string page = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\">\n";
  for (int i = 0; page.size() < 60000; ++i) {
    page += "<p align=\"left\">Line " + std::to_string(i) + " &amp; <b>bold</b></p>\n";
  }
  page += "</card></wml>\n";
  Open("page.all", page);
  ASSERT_TRUE(PumpUntil([this, &page] { return ctrl_->GetStyledEnd() == static_cast<long>(page.size()); }));
  struct Key {
    const char* what;
    std::string after;  // the key goes after the first of these
    std::string typed;  // nothing: the byte before is deleted
  };
  // Several keys between two commits, before and after one another.
  const std::vector<std::vector<Key>> commits = {
      {{"a letter in a value", "align=\"lef", "x"}},
      {{"letters in an attribute name, then in a value before it", "Line 300 &amp; <b>bold</b></p>\n<p al", "ig"},
       {"", "Line 200 &amp; <b>bold</b></p>\n<p align=\"le", "yz"}},
      {{"a letter deleted in a value", "Line 400 &amp; <b>bold</b></p>\n<p align=\"le", ""},
       {"a letter typed after the one deleted", "Line 500 &amp; <b>bold</b></p>\n<p align=\"le", "q"}},
      {{"an entity typed in text", "Line 600 ", "&lt;"}},
  };
  for (const std::vector<Key>& keys : commits) {
    for (const Key& key : keys) {
      SCOPED_TRACE(key.what);
      const std::string text = ctrl_->GetTextRaw().data();
      std::vector<int> tailStyles;
      for (int i = 0; i < 20; ++i) tailStyles.push_back(ctrl_->GetStyleAt(static_cast<int>(text.size()) - 20 + i));
      const std::size_t found = text.find(key.after);
      ASSERT_NE(found, std::string::npos);
      const auto at = static_cast<int>(found + key.after.size());
      if (key.typed.empty()) {
        ctrl_->DeleteRange(at - 1, 1);
      } else {
        ctrl_->InsertText(at, wxString::FromUTF8(key.typed));
      }
      Pump();
      ASSERT_TRUE(view_->IsContentChanged());
      // Before the commit: what was typed looks like the byte before it, the rest as it did.
      if (!key.typed.empty()) {
        for (int i = 0; i < static_cast<int>(key.typed.size()); ++i) {
          EXPECT_EQ(ctrl_->GetStyleAt(at + i), ctrl_->GetStyleAt(at - 1)) << "typed byte " << i;
        }
      }
      // The colours far after the key moved with the text.
      const int tail = static_cast<int>(text.size()) - 20;
      const int moved = tail + (key.typed.empty() ? -1 : static_cast<int>(key.typed.size()));
      for (int i = 0; i < 20; ++i) EXPECT_EQ(ctrl_->GetStyleAt(moved + i), tailStyles[i]) << "tail byte " << i;
    }
    Idle();
    EXPECT_FALSE(view_->IsContentChanged());
    ExpectReloadColours();
  }
  EXPECT_NE(Text().find("<p aligign=\"le"), std::string::npos);
  EXPECT_NE(Text().find("Line 600 &lt;"), std::string::npos);
}

TEST_F(SourceViewCtrlTest, PrintsTheTextInItsColoursOnWhitePagesThatNeverCutALine) {
  std::string text = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\">\n<p>" + std::string(60, 'w') + " " +
                     std::string(60, 'x') + " " + std::string(60, 'y') + "</p>\n";
  for (int i = 0; i < 70; ++i) text += "<p class=\"n\">line " + std::to_string(i) + "</p>\n";
  text += "</card></wml>\n";
  Open("print.all", text);
  // A read-only view is grey on screen; the paper stays white.
  view_->SetReadOnly(TRUE);

  std::vector<wxImage> pages;
  ctrl_->SetPrintRunner([&](wxWindow&, wxPrintout& printout) {
    pages = PrintToImages(printout);
    auto& source = dynamic_cast<CSourcePrintout&>(printout);
    const std::vector<long>& starts = source.PageStarts();
    EXPECT_EQ(starts.size(), pages.size());
    for (std::size_t i = 1; i < starts.size(); ++i) {
      EXPECT_GT(starts[i], starts[i - 1]);
      EXPECT_EQ(ctrl_->PositionFromLine(ctrl_->LineFromPosition(static_cast<int>(starts[i]))), starts[i])
          << "page " << i + 1 << " starts inside a line";
    }
    // The long line wraps onto several printed lines instead of being cut off at the margin.
    if (starts.size() >= 3) {
      const auto line = [&](long at) { return ctrl_->LineFromPosition(static_cast<int>(at)); };
      EXPECT_LT(line(starts[1]) - line(starts[0]), line(starts[2]) - line(starts[1]));
    }
    return true;
  });
  ASSERT_TRUE(ctrl_->PrintText());
  ASSERT_GE(pages.size(), 2u);
  const std::filesystem::path shots = std::filesystem::path(TELLMAR_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(shots);
  pages.front().SaveFile((shots / "source-print-page1.png").string(), wxBITMAP_TYPE_PNG);

  const int margin = static_cast<int>(CSourcePrintout::kMarginMillimetres * 96 / 25.4);
  const wxRect body(margin, margin, kPaper.x - 2 * margin, kPaper.y - 2 * margin);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const wxImage& page = pages[i];
    // Nothing runs into the margins: the long line wraps, and the line that
    // no longer fits at the foot goes whole to the next page.
    EXPECT_FALSE(HasInk(page, wxRect(0, 0, kPaper.x, margin - 1))) << "top margin of page " << i + 1;
    EXPECT_FALSE(HasInk(page, wxRect(0, body.GetBottom() + 2, kPaper.x, margin - 2))) << "foot of page " << i + 1;
    EXPECT_FALSE(HasInk(page, wxRect(body.GetRight() + 2, 0, margin - 2, kPaper.y))) << "right margin " << i + 1;
    EXPECT_TRUE(HasInk(page, body)) << "page " << i + 1;
    // Right of the short lines: the paper, not the view's grey.
    const wxRect ground(body.GetRight() - 60, body.GetTop() + body.height / 2, 60, 40);
    EXPECT_FALSE(HasInk(page, ground)) << "page " << i + 1;
  }
  // The tag names and the text print in their own colours.
  EXPECT_TRUE(HasColour(pages.front(), body, ctrl_->StyleGetForeground(csTagName)));
  EXPECT_TRUE(HasColour(pages.back(), body, ctrl_->StyleGetForeground(csTagName)));
}

// The editor's paints, and how many times the editor itself drew.
struct EditorPaints : PaintRecorder {
  explicit EditorPaints(wxWindow& window) : PaintRecorder(window) {
    Bind(wxEVT_STC_PAINTED, [this](wxStyledTextEvent& event) {
      ++drawn;
      event.Skip();
    });
  }
  int drawn = 0;
};

// A blink changes the caret's own pixels on the window, asking the toolkit
// for no repaint; in either phase the window shows what a fresh paint shows,
// the caret apart, where the caret is now: as placed, moved by a key, and
// scrolled.
TEST_F(SourceViewCtrlTest, ABlinkDrawsTheCaretAloneWithoutARepaint) {
  std::string page = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\">\n";
  for (int line = 1; line <= 40; ++line) page += "<p>Some words to blink in, line " + std::to_string(line) + "</p>\n";
  Open("page.all", page + "</card></wml>\n");
  auto* elsewhere = new wxButton(frame_, wxID_ANY, "Elsewhere");
  frame_->GetSizer()->Add(elsewhere);
  frame_->Layout();
  const std::string shown = ctrl_->GetTextRaw().data();
  const int at = static_cast<int>(shown.find("words", shown.find("line 6<")));
  EditorPaints paints(*ctrl_);
  ctrl_->PushEventHandler(&paints);
  const wxRect client(ctrl_->GetClientSize());
  const auto whole = [&] {
    return std::any_of(paints.boxes.begin(), paints.boxes.end(), [&](const wxRect& r) { return r.Contains(client); });
  };
  // The scroll bars' indicators fade in and out over the edges on their own.
  const wxRect screen(ctrl_->ClientToScreen({0, 0}), client.GetSize() - wxSize(16, 16));
  wxUIActionSimulator keys;
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"placed", [&] { ctrl_->SetSelection(at, at); }},
      {"moved", [&] { ASSERT_TRUE(keys.Char(WXK_RIGHT)); }},
      {"scrolled", [&] { ctrl_->ScrollLines(2); }},
      {"typed", [&] { ASSERT_TRUE(keys.Char('x')); }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    ctrl_->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == ctrl_; })) << "the editor did not get the focus";
    const int before = ctrl_->GetCurrentPos();
    step();
    const bool key = std::string(what) == "moved" || std::string(what) == "typed";
    ASSERT_TRUE(PumpUntil([&] { return !key || ctrl_->GetCurrentPos() == before + 1; }))
        << "the key did not move the caret";
    Pump();
    paints.boxes.clear();
    // The caret: one pixel wide, a line high, overlapping the cells on both sides.
    const int pos = ctrl_->GetCurrentPos();
    const wxPoint p = ctrl_->PointFromPosition(pos);
    const wxRect caret(p.x - 1, p.y, 1, ctrl_->TextHeight(ctrl_->LineFromPosition(pos)));
    const wxRect strip(ctrl_->ClientToScreen(caret.GetPosition()), caret.GetSize());
    ASSERT_TRUE(screen.Contains(strip));
    const std::optional<BlinkShots> shots = WatchBlink("source-blink", strip, ctrl_->GetCaretForeground());
    ASSERT_TRUE(shots.has_value()) << "the caret did not blink";
    // (The window laid out anew after the button came is repainted whole
    // meanwhile, and a scroll bar's indicator fades out over the edge.)
    for (const wxRect& box : paints.boxes) {
      EXPECT_TRUE(box.Contains(client) || !box.Intersects(caret))
          << "a blink asked the toolkit to repaint " << box.x << "," << box.y << " " << box.width << "x" << box.height;
    }
    // The editor drawn afresh with the focus elsewhere shows no caret.
    elsewhere->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == elsewhere; }));
    paints.boxes.clear();
    ctrl_->Refresh();
    ASSERT_TRUE(PumpUntil(whole)) << "the editor was not painted";
    const wxImage fresh = SaveScreenshot("source-fresh");
    EXPECT_EQ(DifferingPixels(shots->off, fresh, screen), 0) << "the caret off left pixels behind";
    EXPECT_EQ(DifferingPixels(shots->on, fresh, screen, strip), 0) << "the caret on changed pixels beside it";
  }
  ctrl_->PopEventHandler();
}

// A typed key repaints its line once: the caret at its new place is drawn at
// the end of that paint, and no paint of the caret's own follows it. (While
// the scroll bars' indicators fade the toolkit repaints the window whole each
// frame: only keys typed outside the fade tell.)
TEST_F(SourceViewCtrlTest, ATypedKeyRepaintsItsLineOnce) {
  std::string page = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\">\n";
  for (int line = 1; line <= 20; ++line) page += "<p>Some words to type in, line " + std::to_string(line) + "</p>\n";
  // A longer line: the typed one widens nothing.
  Open("page.all", page + "<p>" + std::string(400, 'w') + "</p>\n</card></wml>\n");
  const std::string shown = ctrl_->GetTextRaw().data();
  const int at = static_cast<int>(shown.find("words", shown.find("line 6<")));
  ctrl_->SetSelection(at, at);
  ctrl_->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == ctrl_; })) << "the editor did not get the focus";
  EditorPaints paints(*ctrl_);
  ctrl_->PushEventHandler(&paints);
  const wxRect client(ctrl_->GetClientSize());
  wxUIActionSimulator keys;
  int told = 0;
  for (int typed = 0; typed < 150 && told < 3; ++typed) {
    paints.boxes.clear();
    paints.drawn = 0;
    const int before = ctrl_->GetCurrentPos();
    ASSERT_TRUE(keys.Char('x'));
    ASSERT_TRUE(PumpUntil([&] { return ctrl_->GetCurrentPos() == before + 1 && paints.drawn > 0; }))
        << "the key was not typed and painted";
    Pump();
    if (std::any_of(paints.boxes.begin(), paints.boxes.end(), [&](const wxRect& r) { return r.Contains(client); })) {
      continue;
    }
    ++told;
    const wxRect line(0, ctrl_->PointFromPosition(before).y, client.width,
                      ctrl_->TextHeight(ctrl_->LineFromPosition(before)));
    EXPECT_EQ(
        std::count_if(paints.boxes.begin(), paints.boxes.end(), [&](const wxRect& r) { return r.Intersects(line); }), 1)
        << "paints for key " << typed;
  }
  ctrl_->PopEventHandler();
  EXPECT_EQ(told, 3) << "the window was repainted whole for every key";
}

// The toolkit's own repaint (a scroll bar's indicator fading over the text) is
// copied from what the editor drew, pixel for pixel; a scroll has it draw anew.
TEST_F(SourceViewCtrlTest, ARepaintTheEditorDidNotAskIsCopiedFromWhatItLastDrew) {
  std::string page = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\">\n";
  for (int line = 1; line <= 80; ++line)
    page += "<p align=\"left\">Line " + std::to_string(line) + " of the page</p>\n";
  Open("page.all", page + "</card></wml>\n");
  EditorPaints paints(*ctrl_);
  ctrl_->PushEventHandler(&paints);
  const wxRect client(ctrl_->GetClientSize());
  const wxRect screen(ctrl_->GetScreenPosition(), client.GetSize());
  const auto whole = [&] {
    return std::any_of(paints.boxes.begin(), paints.boxes.end(), [&](const wxRect& r) { return r.Contains(client); });
  };
  ctrl_->Refresh();
  ASSERT_TRUE(PumpUntil(whole)) << "the editor was not painted";
  EXPECT_GT(paints.drawn, 0);
  const wxImage drawn = SaveScreenshot("source-drawn");
  paints.boxes.clear();
  paints.drawn = 0;
  ctrl_->wxWindow::Refresh(false);
  ASSERT_TRUE(PumpUntil(whole)) << "the repaint did not come";
  EXPECT_EQ(paints.drawn, 0) << "the editor drew again for a repaint it did not ask";
  const wxImage copied = SaveScreenshot("source-copied");
  const wxPoint caret = ctrl_->ClientToScreen(ctrl_->PointFromPosition(ctrl_->GetCurrentPos()));
  int differing = 0;
  for (int y = screen.GetTop(); y <= screen.GetBottom(); ++y) {
    for (int x = screen.GetLeft(); x <= screen.GetRight(); ++x) {
      if (x == caret.x - 1 || x == caret.x) continue;  // the caret's column, which blinks meanwhile
      differing += PixelAt(drawn, {x, y}) != PixelAt(copied, {x, y}) ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0) << "the copied pixels differ from those drawn";

  // The lines scrolled in are drawn; then all of it comes back as the editor draws it.
  ctrl_->ScrollLines(3);
  EXPECT_TRUE(PumpUntil([&] { return paints.drawn > 0; })) << "a scroll was painted from the kept pixels";
  const wxImage scrolled = SaveScreenshot("source-scrolled");
  ctrl_->Refresh();
  ASSERT_TRUE(PumpUntil(whole));
  const wxImage redrawn = SaveScreenshot("source-scrolled-redrawn");
  differing = 0;
  for (int y = screen.GetTop(); y <= screen.GetBottom(); ++y) {
    for (int x = screen.GetLeft(); x <= screen.GetRight(); ++x) {
      differing += PixelAt(scrolled, {x, y}) != PixelAt(redrawn, {x, y}) ? 1 : 0;
    }
  }
  EXPECT_LT(differing, 40) << "the scrolled text differs from the text drawn anew";
  ctrl_->PopEventHandler();
}

// A paint's drawing context takes the editor's font and colours from the
// theme: GTK's style machinery is asked once, not at each paint, and a new
// system font still reaches the next paint.
TEST_F(SourceViewCtrlTest, PaintsAskTheThemeOnceAndANewSystemFontReachesTheNextPaint) {
  Open("page.all", "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>Some words</p></card></wml>\n");
  EditorPaints paints(*ctrl_);
  ctrl_->PushEventHandler(&paints);
  const wxRect client(ctrl_->GetClientSize());
  const auto paintWhole = [&] {
    paints.boxes.clear();
    ctrl_->Refresh();
    return PumpUntil([&] {
      return std::any_of(paints.boxes.begin(), paints.boxes.end(), [&](const wxRect& r) { return r.Contains(client); });
    });
  };
  ASSERT_TRUE(paintWhole()) << "the editor was not painted";
  const int queries = ctrl_->GetThemeQueryCount();
  EXPECT_GE(queries, 1);
  for (int paint = 0; paint < 3; ++paint) ASSERT_TRUE(paintWhole()) << "the editor was not painted";
  EXPECT_EQ(ctrl_->GetThemeQueryCount(), queries) << "a paint asked GTK's style machinery again";

  // The system font changes, as the desktop's settings change it.
  // (GTK is loaded with the toolkit; its headers are not needed for a few calls.)
  using Settings = void* (*)();
  using Property = void (*)(void*, const char*, ...);
  const auto settingsOf = reinterpret_cast<Settings>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
  const auto get = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_get"));
  const auto set = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_set"));
  const auto release = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_free"));
  ASSERT_TRUE(settingsOf && get && set && release);
  void* settings = settingsOf();
  ASSERT_NE(settings, nullptr);
  char* was = nullptr;
  get(settings, "gtk-font-name", &was, nullptr);
  const std::string before = was != nullptr ? was : "";
  release(was);
  const int size = wxClientDC(ctrl_).GetFont().GetPointSize() + 7;
  const std::string bigger = "Sans " + std::to_string(size);
  set(settings, "gtk-font-name", bigger.c_str(), nullptr);
  const bool followed = PumpUntil([&] { return paintWhole() && wxClientDC(ctrl_).GetFont().GetPointSize() == size; });
  set(settings, "gtk-font-name", before.c_str(), nullptr);
  EXPECT_TRUE(followed) << "the editor's drawing context kept the old system font";
  EXPECT_TRUE(PumpUntil([&] { return paintWhole() && wxClientDC(ctrl_).GetFont().GetPointSize() == size - 7; }))
      << "the editor's drawing context kept the test's font";
  ctrl_->PopEventHandler();
}

TEST_F(SourceViewCtrlTest, CtrlPPrintsAndSetTextColorIsNeverAvailable) {
  Open("page.all", "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>ab</p></card></wml>\n");
  doc->SetPathName("/site/decks/page.all", false);
  int printed = 0;
  ctrl_->SetPrintRunner([&](wxWindow& parent, wxPrintout& printout) {
    EXPECT_EQ(&parent, ctrl_);
    EXPECT_EQ(printout.GetTitle(), "page.all");
    ++printed;
    return true;
  });
  const std::string before = ctrl_->GetTextRaw().data();
  wxUIActionSimulator keys;
  ASSERT_TRUE(keys.Char('p', wxMOD_CONTROL));
  ASSERT_TRUE(PumpUntil([&] { return printed == 1; }));
  EXPECT_EQ(ctrl_->GetTextRaw().data(), before);
  EXPECT_FALSE(view_->IsContentChanged());

  for (const auto& [id, enabled] :
       {std::pair<int, bool>{wxID_PRINT, true}, std::pair<int, bool>{CSourceViewCtrl::kSetTextColorCommand, false}}) {
    for (const BOOL readOnly : {FALSE, TRUE}) {
      view_->SetReadOnly(readOnly);
      wxUpdateUIEvent update(id);
      update.SetEventObject(ctrl_);
      ctrl_->ProcessWindowEvent(update);
      EXPECT_TRUE(update.GetSetEnabled()) << id;
      EXPECT_EQ(update.GetEnabled(), enabled) << id << " read-only " << readOnly;
    }
  }
}

}  // namespace
}  // namespace tellmar::test
