// Pictures on the page: PNG, GIF, JPEG and WBMP, their sizes, and where they may be read from.
#include <gtest/gtest.h>

#include <filesystem>

#include "LayoutSupport.h"
#include "TempDir.h"

namespace layout_test {
namespace {

const std::string kFixtures = TELLMAR_FIXTURES_DIR;

// The size the layout gave the only picture of the page ("w h"), with the
// pictures' folders set to `folders`.
std::string PictureSize(const std::string& img, const std::vector<std::string>& folders, const std::string& head = "") {
  LayoutFixture f("<body/>", "", 100);
  f.layout.SetImageFolders(folders);
  (void)f.editor.LoadXml("<html><head>" + head + "</head><body style='margin:0;font-size:10px'><p style='margin:0'>" +
                         img + "</p></body></html>");
  const std::string dump = f.layout.Dump();
  const std::size_t at = dump.find("img IMG ");
  if (at == std::string::npos) return "none";
  double x = 0, y = 0, w = 0, h = 0;
  std::sscanf(dump.c_str() + at, "img IMG %lf %lf %lf %lf", &x, &y, &w, &h);
  return std::to_string(static_cast<int>(w)) + " " + std::to_string(static_cast<int>(h));
}

// A type 0 WBMP: width and height as one-byte numbers, then the rows.
std::string Wbmp(int width, int height, std::string rows) {
  return std::string("\0\0", 2) + static_cast<char>(width) + static_cast<char>(height) + rows;
}

TEST(Pictures, DecodedSizesAndScaling) {
  struct Case {
    const char* img;
    const char* size;
  } cases[] = {
      {"<img src='red.png'/>", "20 10"},
      {"<img src='red.png' width='40'/>", "40 20"},  // the other side keeps the proportion
      {"<img src='blue.gif' height='12'/>", "16 12"},
      {"<img src='green.jpg' width='50%'/>", "50 38"},
      {"<img src='green.jpg' width='7' height='3' vspace='2' hspace='1'/>", "9 7"},  // margins count
      {"<img src='missing.png' alt='abcd'/>", "26 16"},  // the alt box: its text and a little room
      {"<img src='missing.png' width='30' height='20'/>", "30 20"},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureSize(c.img, {kFixtures}), c.size) << c.img;
}

TEST(Pictures, WbmpPictures) {
  tellmar::testing::TempDir dir("wbmp");
  dir.Write("ok.wbmp", Wbmp(10, 2, std::string("\xFF\xC0\x00\x00", 4)));
  dir.Write("short.wbmp", Wbmp(10, 2, std::string("\xFF", 1)));                              // cut short
  dir.Write("huge.wbmp", std::string("\0\0\x81\x80\x00\x01", 6) + std::string(3000, '\0'));  // 16384 wide
  dir.Write("type1.wbmp", std::string("\x01\0\x02\x02\0\0", 6));
  EXPECT_EQ(PictureSize("<img src='ok.wbmp'/>", {dir.Str()}), "10 2");
  for (const char* bad : {"short.wbmp", "huge.wbmp", "type1.wbmp"}) {
    EXPECT_EQ(PictureSize(std::string("<img src='") + bad + "'/>", {dir.Str()}), "16 16") << bad;
  }
}

TEST(Pictures, OversizedHeadersAreNotDecoded) {
  tellmar::testing::TempDir dir("png");
  // A PNG header that claims 9000 x 1 pixels.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x23\x28\0\0\0\x01\x08\x02\0\0\0\0\0\0\0", 33);
  dir.Write("wide.png", png);
  EXPECT_EQ(PictureSize("<img src='wide.png'/>", {dir.Str()}), "16 16");
}

TEST(Pictures, OnlyFromTheAllowedFolders) {
  tellmar::testing::TempDir dir("pictures");
  namespace fs = std::filesystem;
  fs::create_directories(dir.path() / "page" / "sub");
  fs::copy_file(kFixtures + "/red.png", dir.path() / "page" / "sub" / "red.png");
  fs::create_symlink(kFixtures + "/blue.gif", dir.path() / "page" / "link.gif");
  const std::string page = (dir.path() / "page").string();
  struct Case {
    std::string img;
    const char* size;
  } cases[] = {
      {"<img src='sub/red.png'/>", "20 10"},
      {"<img src='sub\\red.png'/>", "20 10"},  // written on Windows
      {"<img src='sub/red%2Epng'/>", "20 10"},
      {"<img src='file://" + page + "/sub/red.png'/>", "20 10"},
      {"<img src='" + kFixtures + "/red.png'/>", "16 16"},  // outside the folders
      {"<img src='../../../fixtures/red.png'/>", "16 16"},
      {"<img src='link.gif'/>", "16 16"},  // a link out of the folder
      {"<img src='http://example.com/red.png'/>", "16 16"},
      {"<img src='file://elsewhere/sub/red.png'/>", "16 16"},
      {"<img src='$(picture)'/>", "16 16"},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureSize(c.img, {page}), c.size) << c.img;
  // Relative sources follow the page's base; no folders, no pictures.
  EXPECT_EQ(PictureSize("<img src='red.png'/>", {page}, "<base href='file://" + page + "/sub/'/>"), "20 10");
  EXPECT_EQ(PictureSize("<img src='sub/red.png'/>", {}), "16 16");
}

TEST(Pictures, NamingTheSameFoldersAgainKeepsTheLayout) {
  tellmar::testing::TempDir dir("again");
  LayoutFixture f("<body/>", "", 100);
  f.layout.SetImageFolders({kFixtures});
  (void)f.editor.LoadXml("<html><body style='margin:0'><p style='margin:0'><img src='red.png'/></p></body></html>");
  const auto size = [&f] {
    const std::string dump = f.layout.Dump();
    return dump.substr(dump.find("img IMG "), 40);
  };
  const std::string shown = size();
  const long builds = f.layout.Stats().fullBuilds;
  // The same folder, written another way: nothing to lay out again.
  f.layout.SetImageFolders({kFixtures + "/."});
  EXPECT_EQ(size(), shown);
  EXPECT_EQ(f.layout.Stats().fullBuilds, builds);
  // Another folder: the picture is looked for again, and is not there.
  f.layout.SetImageFolders({dir.Str()});
  EXPECT_NE(size(), shown);
  EXPECT_EQ(f.layout.Stats().fullBuilds, builds + 1);
}

}  // namespace
}  // namespace layout_test
