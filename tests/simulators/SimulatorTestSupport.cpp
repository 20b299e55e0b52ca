// Helpers of the simulator tests: skins from the fixtures and from text, hand-built cards.
#include "SimulatorTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "canvas/FontLibrary.h"

namespace simtest {

// Polls at 5 ms intervals for up to 3000 rounds, so it waits at least 15 seconds before giving up.
// S_OK keeps it waiting and any other result ends the loop, but only S_FALSE from one more call
// counts as done; a failure code or work still going on returns false.
bool DeliverUntilDone(IBackgroundWork& work) {
  for (int round = 0; round < 3000 && work.DeliverFinishedWork() == S_OK; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return work.DeliverFinishedWork() == S_FALSE;
}

using tellmar::canvas::Canvas;
using tellmar::canvas::kBlack;
using tellmar::canvas::kWhite;

std::string FixturePath(const std::string& name) { return std::string(TELLMAR_FIXTURES_DIR) + "/" + name; }

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line endings and picture bytes unchanged. A file that cannot be opened gives
  // an empty string and no test failure here.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReadFixture(const std::string& name) { return ReadFile(FixturePath(name)); }

tellmar::com::ComPtr<IStream> TextStream(const std::string& text) {
  tellmar::com::ComPtr<IStream> stream;
  EXPECT_EQ(tellmar::com::CreateMemoryStream(text.data(), text.size(), stream.GetAddressOf()), S_OK);
  return stream;
}

// Replacements run in order, each over the result of the ones before it, and change every
// occurrence. The text to find must not be empty, or the search would never end.
std::string TinySkin(const std::vector<std::pair<std::string, std::string>>& replacements) {
  std::string xml = ReadFixture("tiny-vexmir.xml");
  for (const auto& [from, to] : replacements) {
    std::size_t at = 0;
    bool found = false;
    while ((at = xml.find(from, at)) != std::string::npos) {
      xml.replace(at, from.size(), to);
      // Going on behind the inserted text keeps a replacement that contains its own search text
      // from being matched again without end.
      at += to.size();
      found = true;
    }
    // A replacement that matches nothing fails the test, which would otherwise run on an unchanged
    // skin.
    EXPECT_TRUE(found) << "the tiny skin has no " << from;
  }
  return xml;
}

tellmar::xml::Document ParseSkin(std::string_view xml) {
  auto document = tellmar::xml::Document::Parse(xml);
  EXPECT_TRUE(document) << document.status().message();
  // After a parse failure the caller gets an empty document and the test runs on.
  return document ? *document : tellmar::xml::Document();
}

// The display is 4 wider than the browser area to hold the scroll bar at its right: width 96 gives
// a display of 100 with the bar at offset 96.
std::string BrowserSkin(int width, int height) {
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  return "<skin><display><x>" + std::to_string(width + 4) + "</x><y>" + h +
         "</y><devicex>1</devicex><devicey>1</devicey>" + "<browserarea><x>" + w + "</x><y>" + h +
         "</y><xoffset>0</xoffset><yoffset>0</yoffset></browserarea>" + "<scrollbararea><x>4</x><y>" + h +
         "</y><xoffset>" + w + "</xoffset><yoffset>0</yoffset></scrollbararea>" + "</display></skin>";
}

namespace {

void DrawText(Canvas& canvas, const tellmar::canvas::Font* font, int x, int y, std::string_view text,
              tellmar::canvas::Color ink, tellmar::canvas::Color paper) {
  canvas.SelectFont(font);
  canvas.SetTextColor(ink);
  canvas.SetBkColor(paper);
  canvas.SetBkMode(tellmar::canvas::TRANSPARENT);
  canvas.TextOut(x, y, text);
  canvas.SelectFont(nullptr);
}

}  // namespace

std::unique_ptr<CCardCanvas> MakeCard(int pageWidth, const std::vector<Line>& lines, const std::string& title) {
  auto card = std::make_unique<CCardCanvas>(pageWidth, 0);
  FillCard(*card, lines, title);
  return card;
}

void FillCard(CCardCanvas& filled, const std::vector<Line>& lines, const std::string& title) {
  CCardCanvas* card = &filled;
  const int pageWidth = card->PageWidth();
  card->SetTitle(title);
  card->ClearBitmaps(kWhite, kWhite);
  // Created once and shared by all cards; a failed creation is kept too, so each later call also
  // reports it and leaves its card without lines.
  static const auto font = tellmar::canvas::FontLibrary::Shared().CreateFont({"TestBitmap", -10});
  if (!font) {
    ADD_FAILURE() << "no fonts: run the tests through ctest, which points them at the staged install folder";
    return;
  }
  int composedTop = 0;
  int highlightTop = 0;
  for (const Line& line : lines) {
    CCardElement& e = *card->GetNextElement();
    e.kind = line.link ? CCardElement::kLink : CCardElement::kText;
    e.alignment = line.alignment;
    e.text = line.text;
    e.height = line.height;
    e.title = line.title;
    e.composedTop = composedTop;
    const int textWidth = font->Extent(line.text).cx;
    e.contentWidth = e.width = textWidth;
    // A text 30 wide on a page of 96 starts at 33 centred and at 66 right-aligned; one wider than
    // the page gets a negative start.
    const int x = line.alignment == CCardElement::kCenter  ? (pageWidth - textWidth) / 2
                  : line.alignment == CCardElement::kRight ? pageWidth - textWidth
                                                           : 0;
    DrawText(card->ComposedBitmap(), font.get(), x, composedTop, line.text, kBlack, kWhite);
    if (line.link) card->ReplaceTask(e, std::make_unique<CTask>(CTask::kGo, "#next", "", "", ""));
    // Extra rows make a line selectable even when it is no link, but only links receive a task.
    if (line.link || !line.rows.empty()) {
      e.selectable = 1;
      e.select = line.rows.empty() ? 0 : 1;
      e.wrapMode = line.rows.empty() ? CCardElement::kWrap : CCardElement::kNoWrap;
      e.rowCount = 1 + static_cast<int>(line.rows.size());
      e.highlightTop = highlightTop;
      for (int r = 0; r < e.rowCount; ++r) {
        const std::string& rowText = r == 0 ? line.text : line.rows[static_cast<std::size_t>(r - 1)];
        // The black must go down first, because the text is drawn white with a transparent
        // background.
        card->HighlightBitmap().FillRect(tellmar::canvas::Rect::FromSize(0, highlightTop, pageWidth, line.height),
                                         kBlack);
        DrawText(card->HighlightBitmap(), font.get(), r == 0 ? x : 0, highlightTop, rowText, kWhite, kBlack);
        highlightTop += line.height;
      }
    }
    // Only the line's own text is in the composed bitmap, so extra rows add no height here.
    composedTop += line.height;
  }
}

std::unique_ptr<CCardCanvas> MakePlainCard(int pageWidth, int count, int height) {
  std::vector<Line> lines;
  for (int i = 0; i < count; ++i) lines.push_back(Line{"line " + std::to_string(i), height});
  return MakeCard(pageWidth, lines);
}

std::string Wbmp(int width, int height) {
  // Each size fits one byte only up to 127, since WBMP uses the top bit to say that another byte
  // follows.
  std::string bytes = {0, 0, static_cast<char>(width), static_cast<char>(height)};
  const int rowBytes = (width + 7) / 8;
  for (int y = 0; y < height; ++y) {
    std::string row(static_cast<std::size_t>(rowBytes), '\0');
    for (int x = 0; x < width; ++x) {
      const bool black = y == 0 || y == height - 1 || x == 0 || x == width - 1;
      // A set bit is white and the leftmost pixel is the highest bit, so an inner row of a picture
      // 5 wide is 0x70: black edges, three white pixels and zero padding.
      if (!black) row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    }
    bytes += row;
  }
  return bytes;
}

void AddSoftKey(CCardCanvas& card, std::string_view type, std::string_view label) {
  card.AppendSoftKey(std::make_unique<CSoftKey>(type, label, "", ""));
}

}  // namespace simtest
