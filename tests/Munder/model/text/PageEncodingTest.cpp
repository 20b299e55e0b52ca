/*
 * Page bytes in many encodings are decoded to UTF-8 text with LF line ends plus a PageTextFormat,
 * and that pair is encoded back to be compared with the bytes it came from. DecodePageText fills
 * the text and the format, and EncodePageText needs both, since the text alone no longer shows the
 * encoding, the byte order mark or the line ends. Both return 0 on success and EILSEQ for
 * malformed input. The later tests cover edited pages, refused bytes, characters an encoding
 * lacks, and how DeclaredEncoding reads the name that a page gives itself.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "model/text/PageEncoding.h"

namespace {

using LineEnd = PageTextFormat::LineEnd;
using namespace std::string_literals;

struct RoundTrip {
  const char* label;
  // A std::string and not a char pointer, because the UTF-16 cases contain NUL bytes; their
  // literals need the s suffix or they would be cut at the first NUL.
  std::string bytes;
  std::string text;  // decoded, UTF-8 with LF
  PageTextFormat format;
};

TEST(PageEncoding, DecodesAndWritesBackByteForByte) {
  const RoundTrip cases[] = {
      {"plain UTF-8",
       "<?xml version=\"1.0\"?>\n<wml>\xC3\xA0</wml>\n",
       "<?xml version=\"1.0\"?>\n<wml>\u00e0</wml>\n",
       {"UTF-8", false, LineEnd::kLf}},
      {"UTF-8 with a byte order mark and CR LF",
       "\xEF\xBB\xBF<wml>\r\n<p/>\r\n</wml>",
       "<wml>\n<p/>\n</wml>",
       {"UTF-8", true, LineEnd::kCrLf}},
      {"declared Latin-1",
       "<?xml version='1.0' encoding='ISO-8859-1'?><wml>\xE0\xA0\x96</wml>",
       "<?xml version='1.0' encoding='ISO-8859-1'?><wml>\u00e0\u00a0\u0096</wml>",
       {"ISO-8859-1", false, LineEnd::kLf}},
      {"undeclared windows-1252",
       "<wml>\x93q\x94 \x80 \x81</wml>\r\n",
       "<wml>\u201cq\u201d \u20ac \u0081</wml>\n",
       {"windows-1252", false, LineEnd::kCrLf}},
      {"UTF-16 little-endian with a mark",
       "\xFF\xFE<\0w\0>\0\xAC \r\0\n\0"s,
       "<w>\u20ac\n",
       {"UTF-16LE", true, LineEnd::kCrLf}},
      {"UTF-16 big-endian without a mark",
       "\0<\0?\0x\0m\0l\0 \0?\0>\0\n"s,
       "<?xml ?>\n",
       {"UTF-16BE", false, LineEnd::kLf}},
      {"old Mac line ends", "<a>\r<b/>\r</a>", "<a>\n<b/>\n</a>", {"UTF-8", false, LineEnd::kCr}},
      {"declared KOI8-R",
       "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><p>\xC1</p>",
       "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><p>\u0430</p>",
       {"KOI8-R", false, LineEnd::kLf}},
  };
  for (const auto& c : cases) {
    std::string text;
    PageTextFormat format;
    // The expected format is built from three fields only, so equality must not depend on anything
    // else that decoding may keep in it.
    ASSERT_EQ(DecodePageText(c.bytes, text, format), 0u) << c.label;
    EXPECT_EQ(text, c.text) << c.label;
    EXPECT_EQ(format, c.format) << c.label;
    std::string bytes;
    // Encoding uses the decoded format, not the expected one, so this also shows that decoding
    // kept enough to rebuild the bytes.
    ASSERT_EQ(EncodePageText(text, format, bytes), 0u) << c.label;
    EXPECT_EQ(bytes, c.bytes) << c.label;
  }
}

// In the second case the first ESC ( B selects ASCII while ASCII is already in force, so an
// encoder working from the text has no cause to write it.
TEST(PageEncoding, APageSavedWithNoEditIsTheSameFileWhateverItsEncoderWouldWrite) {
  // Line ends of more than one kind, and a stateful encoding's redundant
  // shift, do not come back from encoding the text; the bytes do.
  const std::string cases[] = {
      "<wml>\r\n<p>one</p>\n<p>two</p>\r</wml>\r\n",
      "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?>\n<p>\x1b(B\x1b$B$\"\x1b(B</p>\n",
  };
  for (const std::string& bytes : cases) {
    std::string text;
    PageTextFormat format;
    ASSERT_EQ(DecodePageText(bytes, text, format), 0u) << bytes;
    std::string saved;
    ASSERT_EQ(EncodePageText(text, format, saved), 0u);
    EXPECT_EQ(saved, bytes);
    // An edited page is written in the format's own way.
    const std::string edited = text + "<!-- -->";
    // After an edit only the text and the format must survive, so the saved bytes themselves are
    // not compared: the redundant shift, for example, may be gone.
    ASSERT_EQ(EncodePageText(edited, format, saved), 0u);
    std::string back;
    PageTextFormat backFormat;
    ASSERT_EQ(DecodePageText(saved, back, backFormat), 0u);
    EXPECT_EQ(back, edited);
    EXPECT_EQ(backFormat, format);
  }
}

// The page's five line ends are LF, CR LF, CR LF, LF, CR LF, so its usual one is CR LF, three to
// two, and an inserted line gets that. A line end belongs to its line and not to a position: when
// card b moves below the closing tag, its LF goes with it and the closing tag keeps CR LF.
TEST(PageEncoding, AnEditedPageWithLineEndsOfMoreThanOneKindKeepsThoseOfItsLines) {
  const std::string page = "<?xml version=\"1.0\"?>\n<wml>\r\n<card id=\"a\"/>\r\n<card id=\"b\"/>\n</wml>\r\n";
  const struct {
    const char* what;
    std::string from;  // in the decoded text
    std::string to;
    std::string expected;
  } cases[] = {
      {"a line typed in keeps its own", "<card id=\"b\"/>", "<card id=\"bb\"/>",
       "<?xml version=\"1.0\"?>\n<wml>\r\n<card id=\"a\"/>\r\n<card id=\"bb\"/>\n</wml>\r\n"},
      {"a line taken out leaves the others theirs", "<card id=\"a\"/>\n", "",
       "<?xml version=\"1.0\"?>\n<wml>\r\n<card id=\"b\"/>\n</wml>\r\n"},
      {"a line put in takes the page's usual one", "<wml>\n", "<wml>\n<card id=\"n\"/>\n",
       "<?xml version=\"1.0\"?>\n<wml>\r\n<card id=\"n\"/>\r\n<card id=\"a\"/>\r\n<card id=\"b\"/>\n</wml>\r\n"},
      {"a line moved keeps its own", "<card id=\"b\"/>\n</wml>\n", "</wml>\n<card id=\"b\"/>\n",
       "<?xml version=\"1.0\"?>\n<wml>\r\n<card id=\"a\"/>\r\n</wml>\r\n<card id=\"b\"/>\n"},
  };
  std::string text;
  PageTextFormat format;
  ASSERT_EQ(DecodePageText(page, text, format), 0u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string edited = text;
    // The search runs on decoded text, so the patterns use a bare LF even where the page has CR
    // LF.
    const std::size_t at = edited.find(c.from);
    // Without this stop, replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, c.from.size(), c.to);
    std::string bytes;
    ASSERT_EQ(EncodePageText(edited, format, bytes), 0u);
    EXPECT_EQ(bytes, c.expected);
  }
}

TEST(PageEncoding, ADeclaredEncodingThatDoesNotWriteMarkupAsAsciiIsNotApplied) {
  // Such a declaration could not have been read; applied, UTF-7 text saved
  // unchanged read back as other text.
  const struct {
    const char* label;
    std::string bytes;
    std::string text;
    // The encoding really used, which differs from the declared one in the first three cases. A
    // refused declaration leaves the bytes to decide: pure ASCII passes as UTF-8, while a lone E9
    // is not valid UTF-8 and gives windows-1252. Applied, UTF-7 would have turned +AKM- into a
    // pound sign.
    const char* encoding;
  } cases[] = {
      {"UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><p>+AKM-</p>",
       "<?xml version=\"1.0\" encoding=\"UTF-7\"?><p>+AKM-</p>", "UTF-8"},
      {"EBCDIC", "<?xml version='1.0' encoding='IBM037'?><p>\xE9</p>",
       "<?xml version='1.0' encoding='IBM037'?><p>\u00e9</p>", "windows-1252"},
      {"UTF-16LE in an 8-bit file", "<?xml version='1.0' encoding='UTF-16LE'?><p/>",
       "<?xml version='1.0' encoding='UTF-16LE'?><p/>", "UTF-8"},
      // Multi-byte encodings that keep ASCII are applied as before.
      {"Shift_JIS", "<?xml version='1.0' encoding='Shift_JIS'?><p>\x82\xA0</p>",
       "<?xml version='1.0' encoding='Shift_JIS'?><p>\u3042</p>", "Shift_JIS"},
  };
  for (const auto& c : cases) {
    std::string text;
    PageTextFormat format;
    ASSERT_EQ(DecodePageText(c.bytes, text, format), 0u) << c.label;
    EXPECT_EQ(text, c.text) << c.label;
    EXPECT_EQ(format.encoding, c.encoding) << c.label;
    std::string bytes;
    ASSERT_EQ(EncodePageText(text, format, bytes), 0u) << c.label;
    EXPECT_EQ(bytes, c.bytes) << c.label;
  }
}

// E9 opens a three-byte UTF-8 sequence, but a "<" follows, so the declaration cannot hold. The
// text still says utf-8 afterwards, yet saving must go by the format: writing the letter as C3 A9
// would change the file.
TEST(PageEncoding, DeclaredUtf8ThatIsNotFallsBackToWindows1252) {
  const std::string bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?><p>caf\xE9</p>";
  std::string text;
  PageTextFormat format;
  ASSERT_EQ(DecodePageText(bytes, text, format), 0u);
  EXPECT_EQ(format.encoding, "windows-1252");
  EXPECT_NE(text.find("caf\u00e9"), std::string::npos);
  std::string back;
  ASSERT_EQ(EncodePageText(text, format, back), 0u);
  EXPECT_EQ(back, bytes);
}

// A mark settles the encoding, so the third case gets no fallback to windows-1252, unlike a page
// that merely declares UTF-8.
TEST(PageEncoding, RefusesBytesThatAreNotText) {
  const std::string refused[] = {
      "<p>a\0b</p>"s,          // a NUL in an 8-bit page
      "\xFF\xFE<\0\0\xD8"s,    // a lone UTF-16 surrogate
      "\xEF\xBB\xBF<p>\xFF"s,  // a UTF-8 mark before bytes that are not UTF-8
  };
  for (const auto& bytes : refused) {
    // Preset values show that a refused page leaves both outputs untouched, so a caller does not
    // lose what it already held.
    std::string text = "kept";
    PageTextFormat format;
    format.encoding = "kept";
    EXPECT_EQ(DecodePageText(bytes, text, format), static_cast<DWORD>(EILSEQ));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(format.encoding, "kept");
  }
}

TEST(PageEncoding, CharactersTheEncodingLacksBecomeReferences) {
  std::string bytes;
  // References are decimal code points: U+20AC is 8364 and U+4E2D is 20013, while U+00E9 exists in
  // Latin-1 and stays the single byte E9.
  ASSERT_EQ(EncodePageText("<p>\u20ac \u4e2d \u00e9</p>", {"ISO-8859-1", false, LineEnd::kLf}, bytes), 0u);
  EXPECT_EQ(bytes, "<p>&#8364; &#20013; \xE9</p>");
  // The same output string is used again, so the check below also shows that encoding replaces its
  // content and does not append.
  ASSERT_EQ(EncodePageText("<p>\u4e2d\u0430</p>", {"KOI8-R", false, LineEnd::kLf}, bytes), 0u);
  EXPECT_EQ(bytes, "<p>&#20013;\xC1</p>");
  // A lone lead byte is refused even with UTF-8 as the target, so the text is checked and not just
  // copied through.
  EXPECT_EQ(EncodePageText("\xC3", {"UTF-8", false, LineEnd::kLf}, bytes), static_cast<DWORD>(EILSEQ));
}

TEST(PageEncoding, DeclaredEncodingIsReadFromTheFirstDeclaration) {
  // The declaration need not open the page, may have spaces around the equals sign, and keeps the
  // case of its name.
  EXPECT_EQ(DeclaredEncoding("<%@ page %>\n<?xml version=\"1.0\" encoding = 'Shift_JIS' ?><a/>"), "Shift_JIS");
  EXPECT_EQ(DeclaredEncoding("<?xml version=\"1.0\"?><a encoding='x'/>"), "");
  // Matching the prefix "<?xml" is not enough, as this other instruction starts with it too. An
  // empty result means that no usable name was declared.
  EXPECT_EQ(DeclaredEncoding("<?xml-stylesheet encoding='x'?><a/>"), "");
  EXPECT_EQ(DeclaredEncoding("<a/>"), "");
  // Only a name as XML writes one: a line break in it would not survive the
  // page's own line ends, and the page would read back in another encoding.
  for (const char* bad : {"\rShift_JIS", "Shift JIS", "", "1252", "UTF-8\n"}) {
    // "1252" fails because a name must begin with a letter; digits, dots, underscores and hyphens
    // may only follow, as the last check shows.
    EXPECT_EQ(DeclaredEncoding(std::string("<?xml version='1.0' encoding='") + bad + "'?><a/>"), "") << bad;
  }
  EXPECT_EQ(DeclaredEncoding("<?xml version='1.0' encoding='x-mac_roman.1-9'?>"), "x-mac_roman.1-9");
}

}  // namespace
