// Text is measured a word at a time, each word once, unless the font kerns across blanks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "LayoutSupport.h"

namespace layout_test {
namespace {

// Every character advances 10 px; a font that kerns across blanks sets an
// 'A' after a blank 3 px closer. Records each text it measures. ASCII only.
class RecordingBackend final : public ITextBackend {
 public:
  explicit RecordingBackend(bool kernsBlanks, std::vector<std::string>& asked)
      : kernsBlanks_(kernsBlanks), asked_(asked) {}
  FontMetrics Metrics(const FontSpec&) override { return {8, 2}; }
  void Advances(const FontSpec&, std::string_view text, std::vector<float>& out) override {
    asked_.emplace_back(text);
    out.assign(text.size(), 10.0f);
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (kernsBlanks_ && text[i - 1] == ' ' && text[i] == 'A') out[i - 1] -= 3;
    }
  }
  void Draw(cairo_t*, const FontSpec&, std::string_view, double, double, const Rgba&) override {}

 private:
  bool kernsBlanks_;
  std::vector<std::string>& asked_;
};

TEST(WordMeasure, WordsMeasuredOnceUnlessTheFontKernsAcrossBlanks) {
  struct Case {
    bool kernsBlanks;
    const char* line;  // the first paragraph's text as the dump shows it
    bool wholeRunsAsked;
  };
  const Case cases[] = {
      {false, "text \"Abc Abc Abc\" 0 110\n", false},
      {true, "text \"Abc Abc Abc\" 0 104\n", true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    LayoutFixture f(
        "<body style='margin:0'><p style='margin:0'>Abc Abc Abc</p><p style='margin:0'>Abc  Abc"
        "</p></body>",
        "", 400, std::make_unique<RecordingBackend>(c.kernsBlanks, asked));
    const std::string dump = f.layout.Dump();
    EXPECT_NE(dump.find(c.line), std::string::npos) << c.kernsBlanks << "\n" << dump;
    const auto count = [&](const std::string& text) { return std::count(asked.begin(), asked.end(), text); };
    if (c.wholeRunsAsked) {
      EXPECT_EQ(count("Abc Abc Abc"), 1);
      EXPECT_EQ(count("Abc "), 0);
    } else {
      EXPECT_EQ(count("Abc "), 1);  // four times on the page, the collapsed blanks too
      EXPECT_EQ(count("Abc"), 1);
      EXPECT_EQ(count("Abc Abc Abc"), 0);
    }
  }
}

TEST(WordMeasure, TabsAndLineFeedsInPreformattedText) {
  std::vector<std::string> asked;
  LayoutFixture f("<body style='margin:0'><pre style='margin:0'>a\tb\nab</pre></body>", "", 400,
                  std::make_unique<RecordingBackend>(false, asked));
  const std::string dump = f.layout.Dump();
  // The tab advances four blanks; the line feed ends the line.
  EXPECT_NE(dump.find("text \"a\tb\\n\" 0 60\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("text \"ab\" 0 20\n"), std::string::npos) << dump;
}

}  // namespace
}  // namespace layout_test
