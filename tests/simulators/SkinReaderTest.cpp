// Reading skin descriptions: integers, colours, fonts, pictures, and the screen's display section.
#include <gtest/gtest.h>

#include <climits>

#include "SimulatorTestSupport.h"
#include "com/Unknown.h"
#include "simcommon/ModelDump.h"
#include "simcommon/SkinReader.h"

using tellmar::canvas::Color;
using tellmar::canvas::kBlack;
using tellmar::canvas::kWhite;
using tellmar::canvas::Rgb;
using tellmar::sim::DumpDisplaySection;
using tellmar::sim::DumpScreenState;
using tellmar::xml::Node;

namespace {

// Leading blanks are skipped, one sign may touch the digits, and reading stops at the first
// character that is not a digit. So "1.5" gives 1, "0x10" gives 0 because it stops at the x, and
// "- 5" gives 0 because a blank parts the sign from its digit. Text without digits gives 0, and
// numbers beyond the int range stick at INT_MAX or INT_MIN rather than wrapping.
TEST(SkinInteger, ReadsLikeTheDescriptionsWriteThem) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"42", 42},
      {"  -7px", -7},
      {"+3", 3},
      {"\n\t 12 ", 12},
      {"1.5", 1},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"0x10", 0},
      {"99999999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(tellmar::sim::ParseSkinInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(SkinInteger, SizesAndPositionsStayWithinAScreen) {
  using tellmar::sim::kMaxSkinExtent;
  // A size is held within 0 to kMaxSkinExtent, a position within -kMaxSkinExtent to
  // kMaxSkinExtent. Hence -5 becomes 0 as a size but stays -5 as a position, since an area may
  // start left of or above the screen.
  const struct {
    int value, size, position;
  } cases[] = {
      {0, 0, 0},
      {96, 96, 96},
      {-5, 0, -5},
      {kMaxSkinExtent + 1, kMaxSkinExtent, kMaxSkinExtent},
      {INT_MAX, kMaxSkinExtent, kMaxSkinExtent},
      {INT_MIN, 0, -kMaxSkinExtent},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tellmar::sim::ClampSkinSize(c.value), c.size) << c.value;
    EXPECT_EQ(tellmar::sim::ClampSkinPosition(c.value), c.position) << c.value;
  }
}

class SkinValues : public ::testing::Test {
 protected:
  // Must stay declared before `node`: members are initialised in declaration order, and `node` is
  // taken from this document.
  tellmar::xml::Document doc = simtest::ParseSkin(
      "<skin><a>12</a><blank/>"
      "<c1 red='300' green='0' blue='1'/><c4 red='1' green='2' blue='3' alpha='4'/>"
      "<c3 red='1' green='2' hue='3'/><c2 red='1' green='2'/>"
      "<f3 name='Face' height='11' size='9'/><f2 name='Face' height='11'/>"
      "<bad>!!!</bad><wbmp>AAAEAQA=</wbmp></skin>");
  // Any node will do: paths are looked up in the whole document.
  Node node = doc.Root().FirstChild();
};

// The value starts at -1 so that a call which leaves it alone can be told from one that writes 0.
// A null node or an empty path gives E_UNEXPECTED, and a path that cannot be evaluated gives
// E_FAIL.
TEST_F(SkinValues, IntegersAndTheirResults) {
  int value = -1;
  EXPECT_EQ(ReadSkinInt(Node(), "//a", value), E_UNEXPECTED);
  EXPECT_EQ(ReadSkinInt(node, "", value), E_UNEXPECTED);
  EXPECT_EQ(ReadSkinInt(node, "//[", value), E_FAIL);
  EXPECT_EQ(value, -1);
  // A missing element counts as success and keeps the caller's default, so the result alone does
  // not tell whether anything was read.
  EXPECT_EQ(ReadSkinInt(node, "//missing", value), S_OK);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(ReadSkinInt(node, "//a", value), S_OK);
  EXPECT_EQ(value, 12);
  // An element that exists but is empty does overwrite the default, with 0.
  EXPECT_EQ(ReadSkinInt(node, "//blank", value), S_OK);
  EXPECT_EQ(value, 0);
}

// Unlike integers, a missing colour is reported as S_FALSE. An element with the wrong attributes
// still gives S_OK and leaves the default, so callers cannot take S_OK to mean that a colour was
// stored.
TEST_F(SkinValues, ColoursNeedExactlyRedGreenAndBlue) {
  const struct {
    const char* path;
    HRESULT result;
    Color colour;
  } cases[] = {
      {"//c1", S_OK, Rgb(44, 0, 1)},  // the low eight bits of each number
      {"//c4", S_OK, 0x123456},       // a fourth attribute: left as it was
      {"//c3", S_OK, 0x123456},       // three, but not the three names
      {"//c2", S_OK, 0x123456},      {"//missing", S_FALSE, 0x123456},
  };
  for (const auto& c : cases) {
    // Set anew for every case; otherwise the colour stored for one path would hide whether the
    // next path left it untouched.
    Color colour = 0x123456;
    EXPECT_EQ(ReadSkinColor(node, c.path, colour), c.result) << c.path;
    EXPECT_EQ(colour, c.colour) << c.path;
  }
  Color colour = 0;
  EXPECT_EQ(ReadSkinColor(Node(), "//c1", colour), E_UNEXPECTED);
}

// Follows the same convention as colours: S_FALSE when the element is missing, S_OK with both
// outputs unchanged when the number of attributes is wrong. The height comes from the `height`
// attribute, 11, and not from `size`, 9.
TEST_F(SkinValues, FontsNeedExactlyThreeAttributes) {
  std::string face = "before";
  int height = -1;
  EXPECT_EQ(ReadSkinFont(node, "//f2", face, height), S_OK);
  EXPECT_EQ(face, "before");
  EXPECT_EQ(height, -1);
  EXPECT_EQ(ReadSkinFont(node, "//missing", face, height), S_FALSE);
  EXPECT_EQ(ReadSkinFont(node, "//f3", face, height), S_OK);
  EXPECT_EQ(face, "Face");
  EXPECT_EQ(height, 11);
}

TEST_F(SkinValues, PicturesFromBase64) {
  tellmar::com::ComPtr<IPicture> picture;
  EXPECT_EQ(ReadSkinPicture(node, "//missing", picture.GetAddressOf()), S_FALSE);
  EXPECT_FALSE(picture);
  // Only failure is required here, not a particular code; the pointer must stay empty, as it does
  // for a missing element.
  EXPECT_TRUE(FAILED(ReadSkinPicture(node, "//bad", picture.GetAddressOf())));
  EXPECT_FALSE(picture);
  // An ASSERT, because the lines below dereference the picture and then the bitmap.
  ASSERT_EQ(ReadSkinPicture(node, "//wbmp", picture.GetAddressOf()), S_OK);
  const tellmar::canvas::Canvas* bitmap = nullptr;
  ASSERT_EQ(picture->get_Bitmap(&bitmap), S_OK);
  EXPECT_EQ(bitmap->Width(), 4);
  EXPECT_EQ(bitmap->Height(), 1);
  // The path is valid here, so E_POINTER can only come from the null output pointer.
  EXPECT_EQ(ReadSkinPicture(node, "//wbmp", nullptr), E_POINTER);
}

// Serves both as the full expected dump and as the text that EditedDescriptions patches, so a
// change to the tiny skin or the dump format must be carried over here. The areas tile the screen:
// browser 92 plus scroll bar 4 is 96 wide, and title 12 plus browser 40 plus soft keys 12 is 64
// high.
constexpr const char* kTinyDump =
    "screen 96x64 device 96x64 fg #000000 bg #FFFFFF\n"
    "status none\n"
    "softkeys draw 1 presentation 1 font \"TestBitmap\" 10 fg #FFFFFF bg #000080\n"
    "  left 48x12 at 0,52 align 0\n"
    "  right 48x12 at 48,52 align 2\n"
    "title 96x12 at 0,0 fg #FFFFFF bg #000000 font \"TestBitmap\" 10\n"
    "scroll 4x40 at 92,12\n"
    "browser 92x40 at 0,12 fg #000000 bg #FFFFFF\n";

TEST(ScreenSkin, ReadsTheTinySkin) {
  auto doc = simtest::ParseSkin(simtest::TinySkin());
  CScreen screen;
  ASSERT_EQ(screen.LoadSkin(doc.Root()), S_OK);
  EXPECT_EQ(DumpDisplaySection(screen.Display()), kTinyDump);
  EXPECT_EQ(DumpScreenState(screen), "first -1 last -1 focus -1 row 0 anchor top scroll 3 labels \"\" \"\"");
  ASSERT_TRUE(screen.Surface());
  // As large as the screen (a screen larger than 400 x 2000 is cut there).
  EXPECT_EQ(screen.Surface()->Width(), 96);
  EXPECT_EQ(screen.Surface()->Height(), 64);
  EXPECT_TRUE(screen.TitleFont());
  EXPECT_TRUE(screen.SoftKeyFont());
  // The scroll strip holds the four pictures one below the other: a track
  // down the left column and the thumb at the top, middle, bottom or nowhere.
  const tellmar::canvas::Canvas* strip = screen.ScrollStrip();
  ASSERT_TRUE(strip);
  ASSERT_EQ(strip->Width(), 4);
  ASSERT_EQ(strip->Height(), 160);
  // Rows are written as band start plus offset, with bands 40 high: 40 + 14 is row 54 in the
  // second band. Column 0 samples the track and column 2 the thumb, which in the top band covers
  // row 1 but neither row 0 nor row 13.
  const struct {
    int row;
    Color track, beside;
  } rows[] = {{0, kBlack, kWhite},       {1, kBlack, kBlack},       {13, kBlack, kWhite},
              {40 + 14, kBlack, kBlack}, {80 + 38, kBlack, kBlack}, {120 + 20, kBlack, kWhite}};
  for (const auto& r : rows) {
    EXPECT_EQ(strip->GetPixel(0, r.row), r.track) << r.row;
    EXPECT_EQ(strip->GetPixel(2, r.row), r.beside) << r.row;
  }
}

// What a description changes in the dump: each case edits the tiny skin.
struct SkinCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> edits;
  // Only the first match is replaced, so text that occurs twice needs its neighbour too: the
  // title's font is picked out from the soft keys' by the "\nscroll" behind it.
  const char* from;  // a line of the dump of the tiny skin
  const char* to;    // what it reads instead
};

// The whole dump is compared, so each case also shows that its edit disturbs no other area. In the
// colour case the red of 256 keeps only its low eight bits, 0, which turns the background black.
TEST(ScreenSkin, EditedDescriptions) {
  const SkinCase cases[] = {
      {"the first x of the file is the browser area's",
       {{"<x>96</x>\n    <y>64</y>", "<browserarea><x>92</x></browserarea><x>96</x>\n    <y>64</y>"}},
       "screen 96x64",
       "screen 92x64"},
      {"a colour with a fourth attribute keeps its default",
       {{"<fgcolor red=\"0\" green=\"0\" blue=\"0\"/>\n    <bgcolor red=\"255\" green=\"255\" blue=\"255\"/>\n    "
         "<title",
         "<fgcolor red=\"9\" green=\"9\" blue=\"9\" alpha=\"0\"/>\n    <bgcolor red=\"256\" green=\"0\" blue=\"0\"/>\n "
         "   <title"}},
       "fg #000000 bg #FFFFFF\nstatus",
       "fg #000000 bg #000000\nstatus"},
      {"a font of two attributes is not read",
       {{"<font name=\"TestBitmap\" height=\"10\" size=\"10\"/>\n    </titlebararea>",
         "<font name=\"TestBitmap\" height=\"10\"/>\n    </titlebararea>"}},
       "font \"TestBitmap\" 10\nscroll",
       "font \"\" 0\nscroll"},
      {"no scroll bar",
       {{"<scrollbararea>", "<scrollbarareax>"}, {"</scrollbararea>", "</scrollbarareax>"}},
       "scroll 4x40 at 92,12",
       "scroll none"},
      {"soft keys without the right one",
       {{"<softbutton2><x>48</x><y>12</y><xoffset>48</xoffset><yoffset>52</yoffset><align>2</align></softbutton2>",
         ""}},
       "right 48x12 at 48,52 align 2",
       "right 0x0 at 0,0 align 0"},
      {"a status bar",
       {{"<titlebararea>",
         "<statusbararea><x>96</x><y>8</y><xoffset>0</xoffset><yoffset>44</yoffset>"
         "<fgcolor red=\"1\" green=\"2\" blue=\"3\"/><bgcolor red=\"4\" green=\"5\" "
         "blue=\"6\"/></statusbararea><titlebararea>"}},
       "status none",
       "status 96x8 at 0,44 fg #010203 bg #040506"},
  };
  for (const SkinCase& c : cases) {
    std::string expected = kTinyDump;
    const std::size_t at = expected.find(c.from);
    // Stops a case whose `from` no longer occurs in the dump, since replacing at npos would throw.
    ASSERT_NE(at, std::string::npos) << c.name;
    expected.replace(at, std::string_view(c.from).size(), c.to);
    auto doc = simtest::ParseSkin(simtest::TinySkin(c.edits));
    CScreen screen;
    EXPECT_EQ(screen.LoadSkin(doc.Root()), S_OK) << c.name;
    EXPECT_EQ(DumpDisplaySection(screen.Display()), expected) << c.name;
  }
}

TEST(ScreenSkin, ADescriptionReadAgainKeepsNothingOfTheFirst) {
  // A description tried again (the first failed further on) without a title bar shows none.
  CScreen screen;
  auto first = simtest::ParseSkin(simtest::TinySkin());
  ASSERT_EQ(screen.LoadSkin(first.Root()), S_OK);
  // Makes sure the first description really showed a title bar; without this, "title none" at the
  // end would prove nothing.
  ASSERT_NE(DumpDisplaySection(screen.Display()).find("\ntitle 96x12"), std::string::npos);
  // Opening and closing tags are renamed together, so the description stays well-formed and merely
  // lacks a title bar.
  auto second = simtest::ParseSkin(
      simtest::TinySkin({{"<titlebararea>", "<titlebarareax>"}, {"</titlebararea>", "</titlebarareax>"}}));
  ASSERT_EQ(screen.LoadSkin(second.Root()), S_OK);
  EXPECT_NE(DumpDisplaySection(screen.Display()).find("\ntitle none\n"), std::string::npos)
      << DumpDisplaySection(screen.Display());
}

TEST(ScreenSkin, FailuresLeaveNoSurfaceAndPaintingStaysSafe) {
  {
    CScreen screen;
    EXPECT_EQ(screen.LoadSkin(Node()), E_POINTER);
    EXPECT_FALSE(screen.Surface());
    EXPECT_EQ(screen.Clear(), S_OK);
    EXPECT_EQ(screen.Paint(), S_OK);
  }
  // A device width that is zero, empty or absent altogether fails the load in the same way.
  for (const char* edit : {"<devicex>0</devicex>", "<devicex></devicex>", ""}) {
    auto doc = simtest::ParseSkin(simtest::TinySkin({{"<devicex>96</devicex>", edit}}));
    CScreen screen;
    EXPECT_EQ(screen.LoadSkin(doc.Root()), E_FAIL) << edit;
    EXPECT_FALSE(screen.Surface());
    // The first four values were read; nothing after them.
    EXPECT_EQ(screen.Display().width, 96);
    EXPECT_EQ(screen.Display().height, 64);
    EXPECT_FALSE(screen.Display().titleBar.shown);
    EXPECT_FALSE(screen.ScrollStrip());
    // The screen gets a plain pointer while the test keeps ownership. Showing a card and moving
    // the focus must work even though the failed load left no surface to draw on.
    auto card = simtest::MakePlainCard(92, 3, 10);
    EXPECT_EQ(screen.ShowCard(card.get()), S_OK);
    (void)screen.FocusNext();
    (void)screen.FocusPrevious();
    EXPECT_EQ(screen.Clear(), S_OK);
  }
}

// A scroll picture that cannot be decoded does not fail the load. Its band keeps the black fill,
// while the intact pictures in bands 0 and 3 are still drawn, as the white pixels at rows 0 and
// 130 show.
TEST(ScreenSkin, BrokenScrollPicturesLeaveTheirBandAsMade) {
  auto doc = simtest::ParseSkin(
      simtest::TinySkin({{"<imagemiddle>AAAE", "<imagemiddle>!!"}, {"<imagebottom>", "<imagebottom>x"}}));
  CScreen screen;
  ASSERT_EQ(screen.LoadSkin(doc.Root()), S_OK);
  const tellmar::canvas::Canvas* strip = screen.ScrollStrip();
  ASSERT_TRUE(strip);
  for (int y = 40; y < 120; ++y) EXPECT_EQ(strip->GetPixel(2, y), kBlack) << y;  // bands 1 and 2: black as made
  EXPECT_EQ(strip->GetPixel(2, 0), kWhite);
  EXPECT_EQ(strip->GetPixel(2, 130), kWhite);
}

// Turns the 4 x 40 scroll bar into 100000 x 100000. Each band of the strip is cut to 400 x 2000,
// so four bands take 8000 rows instead of 400000, and painting with such an area still succeeds.
TEST(ScreenSkin, HugeAreasCostNoMoreThanTheSurface) {
  auto doc = simtest::ParseSkin(simtest::TinySkin({{"<x>4</x><y>40</y>", "<x>100000</x><y>100000</y>"}}));
  CScreen screen;
  ASSERT_EQ(screen.LoadSkin(doc.Root()), S_OK);
  ASSERT_TRUE(screen.ScrollStrip());
  EXPECT_EQ(screen.ScrollStrip()->Width(), 400);
  EXPECT_EQ(screen.ScrollStrip()->Height(), 4 * 2000);
  EXPECT_EQ(screen.Paint(), S_OK);
}

}  // namespace
