// Helpers of the simulator tests: skin descriptions from files and text, and cards built by hand.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/ControlHosting.h"
#include "com/Stream.h"
#include "simcommon/CardCanvas.h"
#include "simcommon/DebugOutput.h"
#include "simcommon/Screen.h"
#include "xml/Document.h"

namespace simtest {

/// Calls the control as the host bar's timer does until nothing is on its
/// way (a guard of many rounds, not a measure of time). True when nothing is.
bool DeliverUntilDone(IBackgroundWork& work);

/// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
/// The text of a file in tests/simulators/fixtures.
std::string ReadFixture(const std::string& name);
/// A memory stream holding `text`, at its start.
tellmar::com::ComPtr<IStream> TextStream(const std::string& text);
std::string FixturePath(const std::string& name);
/// The tiny test skin with each `from` replaced by its `to` (every occurrence).
std::string TinySkin(const std::vector<std::pair<std::string, std::string>>& replacements = {});
/// Parses a description; a null document when it is not well-formed.
tellmar::xml::Document ParseSkin(std::string_view xml);
/// A description whose display section has a browser area of `width` x
/// `height` at the screen's top left and a 4-pixel scroll bar beside it, and
/// nothing else. Lines of the test cards are drawn in the bitmap face.
std::string BrowserSkin(int width, int height);

/// One line of a hand-built card. A line with `rows` has continuation rows
/// (a nowrap line): the first row shows `text`, the others `rows` in turn.
struct Line {
  Line(std::string text, int height = 10, bool link = false, std::vector<std::string> rows = {}, std::string title = "",
       int alignment = CCardElement::kLeft)
      : text(std::move(text)),
        height(height),
        link(link),
        rows(std::move(rows)),
        title(std::move(title)),
        alignment(alignment) {}

  std::string text;
  int height = 10;
  bool link = false;
  std::vector<std::string> rows;
  std::string title;
  int alignment = CCardElement::kLeft;
};

/// A card laid out as the parser would: each line's text drawn black on
/// white in the composed bitmap one line below the other, and for every
/// selectable line (links and lines with rows) its rows drawn white on black
/// in the highlight bitmap. Links are selectable and carry a go task to
/// "#next".
std::unique_ptr<CCardCanvas> MakeCard(int pageWidth, const std::vector<Line>& lines, const std::string& title = "");
/// Lays `lines` out into an empty card made by the caller, as MakeCard does.
void FillCard(CCardCanvas& card, const std::vector<Line>& lines, const std::string& title = "");
/// `count` plain lines of `height` pixels, "line 0", "line 1", ...
std::unique_ptr<CCardCanvas> MakePlainCard(int pageWidth, int count, int height);

/// A type 0 WBMP of `width` x `height` (each below 128): a black frame on white.
std::string Wbmp(int width, int height);

/// Collects the simulators' trace while it lives.
class TraceCapture {
 public:
  TraceCapture() : previous_(tellmar::sim::SetDebugOutputSink([this](std::string_view t) { text += t; })) {}
  ~TraceCapture() { tellmar::sim::SetDebugOutputSink(previous_); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  std::string text;

 private:
  tellmar::sim::DebugOutputSink previous_;
};

/// Adds a soft key of `type` with `label`.
void AddSoftKey(CCardCanvas& card, std::string_view type, std::string_view label);

}  // namespace simtest
