#include <gtest/gtest.h>

#include <string>

#include "Parsed.h"
#include "xml/Escape.h"

using tellmar::xml::Escaped;
using tellmar::xml::EscapedValue;
using tellmar::xml::EscapeMode;

namespace {

// Every character some mode writes as a reference, the no-break space and a
// character no mode touches.
constexpr const char* kSample = "a&b<c>d\"e'f\tg\nh\ri\xC2\xA0j\xC3\xA9";

TEST(Escape, EachModeWritesItsReferences) {
  struct Case {
    EscapeMode mode;
    const char* out;
  } cases[] = {
      {EscapeMode::Text, "a&amp;b&lt;c&gt;d\"e'f\tg\nh\ri\xC2\xA0j\xC3\xA9"},
      {EscapeMode::HtmlText, "a&amp;b&lt;c&gt;d\"e'f\tg\nh\ri&nbsp;j\xC3\xA9"},
      {EscapeMode::XmlText, "a&amp;b&lt;c&gt;d\"e'f\tg\nh&#13;i\xC2\xA0j\xC3\xA9"},
      {EscapeMode::Attribute, "a&amp;b&lt;c&gt;d&quot;e'f&#9;g&#10;h&#13;i\xC2\xA0j\xC3\xA9"},
      {EscapeMode::AnyQuote, "a&amp;b&lt;c&gt;d&quot;e&#39;f\tg\nh\ri\xC2\xA0j\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(kSample, c.mode), c.out) << static_cast<int>(c.mode);
  // A lone lead byte of the no-break space at the end stays as it is.
  EXPECT_EQ(Escaped("x\xC2", EscapeMode::HtmlText), "x\xC2");
}

TEST(Escape, AValueEscapesOnlyItsOwnQuote) {
  EXPECT_EQ(EscapedValue(kSample, '"'), "a&amp;b&lt;c>d&quot;e'f&#9;g&#10;h&#13;i\xC2\xA0j\xC3\xA9");
  EXPECT_EQ(EscapedValue(kSample, '\''), "a&amp;b&lt;c>d\"e&apos;f&#9;g&#10;h&#13;i\xC2\xA0j\xC3\xA9");
  // Between quotes of either kind the parser reads the value back as it was.
  for (const char quote : {'"', '\''}) {
    const std::string q(1, quote);
    EXPECT_EQ(Parsed("<a v=" + q + EscapedValue(kSample, quote) + q + "/>").Root().GetAttribute("v"), kSample) << q;
  }
}

TEST(Escape, ParserReadsBackTheTextExactly) {
  const std::string text = std::string(kSample) + "&amp; ]]>";
  const auto doc =
      Parsed("<a v=\"" + Escaped(text, EscapeMode::Attribute) + "\">" + Escaped(text, EscapeMode::XmlText) + "</a>");
  EXPECT_EQ(doc.Root().GetAttribute("v"), text);
  EXPECT_EQ(doc.Root().Text(), text);
}

}  // namespace
