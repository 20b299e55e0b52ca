// Where the source view's markers may stand: a caret or selection in text, tags, entities, scripts, comments and before the XML declaration.
#include <gtest/gtest.h>

#include <string>

#include "views/SourceSnap.h"
#include "views/SourceTokenizer.h"

namespace {

// A text with its selection drawn in: "|" a caret, "[" and "]" a selection.
struct Drawn {
  std::string text;
  EditSpan span;
};

Drawn Parse(const std::string& drawn) {
  Drawn out;
  for (const char c : drawn) {
    const long at = static_cast<long>(out.text.size());
    if (c == '|') {
      out.span = {at, at};
    } else if (c == '[') {
      out.span.start = at;
    } else if (c == ']') {
      out.span.end = at;
    } else {
      out.text += c;
    }
  }
  return out;
}

std::string Draw(const std::string& text, const EditSpan& span) {
  std::string out = text;
  if (span.IsEmpty()) {
    out.insert(static_cast<std::size_t>(span.start), "|");
  } else {
    out.insert(static_cast<std::size_t>(span.end), "]");
    out.insert(static_cast<std::size_t>(span.start), "[");
  }
  return out;
}

TEST(SourceSnap, MovesMarkersOutOfTagsEntitiesScriptsAndTheDeclaration) {
  struct Case {
    const char* before;
    const char* after;  // nullptr: the markers cannot be placed
  };
  const Case cases[] = {
      {"<p>ab|c</p>", "<p>ab|c</p>"},
      {"<p>|</p>", "<p>|</p>"},
      {"<p>x</p>|<b>", "<p>x</p>|<b>"},
      {"<p>x</p><ca|rd id=\"1\">", "<p>x</p>[<card id=\"1\">]"},
      {"<card i|d=\"1\">x", "[<card id=\"1\">]x"},
      {"<card id=\"1|\">x", "[<card id=\"1\">]x"},
      {"<|b>x", "[<b>]x"},
      {"<b|>x", "[<b>]x"},
      {"</b|>x", "[</b>]x"},
      {"a&am|p;b", "a[&amp;]b"},
      {"a&|amp;b", "a[&amp;]b"},
      {"a&amp;|b", "a&amp;|b"},
      {"a<% x| %>b", "a[<% x %>]b"},
      {"a<% x %|>b", "a[<% x %>]b"},
      {"a<|% x %>b", "a[<% x %>]b"},
      {"a<% x %>|b", "a<% x %>|b"},
      {"<a href=\"<%=x|%>\">", "<a href=\"[<%=x%>]\">"},
      {"a<|% x", nullptr},
      {"|<?xml version=\"1.0\"?>\n<wml/>", "<?xml version=\"1.0\"?>\n|<wml/>"},
      {"\n|<?xml version=\"1.0\"?>\n<wml/>", "\n<?xml version=\"1.0\"?>\n|<wml/>"},
      {"[\n]<?xml version=\"1.0\"?>\n<wml/>", "\n<?xml version=\"1.0\"?>\n|<wml/>"},
      {"<p>[x</p><a hr]ef=\"y\">z", "<p>[x</p><a href=\"y\">]z"},
      {"<p cl[ass=\"a\">x</p>]", "[<p class=\"a\">x</p>]"},
      {"[a&am]p;b", "[a]&amp;b"},
      // A caret in a comment takes the nearest tag delimiters around it,
      // which can lie inside the tags; the document then drops the markers.
      {"<p>a<!-- c| --></p>", "<p[>a<!-- c --><]/p>"},
      {"<p a=\"1\" |>", "[<p a=\"1\" >]"},
  };
  for (const Case& c : cases) {
    const Drawn drawn = Parse(c.before);
    const CTokenizedSource source = TokenizeMarkup(drawn.text);
    ASSERT_EQ(source.text, drawn.text);
    const std::optional<EditSpan> snapped = SnapSelection(source, drawn.span);
    if (c.after == nullptr) {
      EXPECT_FALSE(snapped) << c.before;
    } else {
      ASSERT_TRUE(snapped) << c.before;
      EXPECT_EQ(Draw(drawn.text, *snapped), c.after) << c.before;
    }
  }
}

TEST(SourceSnap, RefusesSelectionsOutsideTheText) {
  const CTokenizedSource source = TokenizeMarkup("<p>x</p>");
  EXPECT_FALSE(SnapSelection(source, {-1, 0}));
  EXPECT_FALSE(SnapSelection(source, {0, 99}));
  EXPECT_FALSE(SnapSelection(source, {3, 2}));
}

}  // namespace
