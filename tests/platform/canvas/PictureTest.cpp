// Pictures: decoding with the source depth, picture objects, drawing them, and PNG files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TempDir.h"
#include "canvas/Picture.h"
#include "canvas/Png.h"
#include "com/Unknown.h"

namespace tellmar::canvas {
namespace {

using com::ComPtr;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so it shows up only when the decode is checked.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TELLMAR_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr unsigned kAll = FormatSet({PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Jpeg, PictureFormat::Png});

// The source depth is what the file stores, the bitmap depth what the decoded canvas holds: one
// bit stays one bit, while 8 and 24 bits both become 32.
TEST(PictureDecode, KeepsTheSourceDepth) {
  struct Case {
    const char* file;
    PictureFormat format;
    int sourceBits;
    int bitmapBits;
  } cases[] = {
      {"mono.bmp", PictureFormat::Bmp, 1, 1},
      {"colour.bmp", PictureFormat::Bmp, 24, 32},
      {"transparent.gif", PictureFormat::Gif, 8, 32},
      {"photo.jpg", PictureFormat::Jpeg, 24, 32},
  };
  for (const Case& c : cases) {
    auto picture = DecodePicture(Fixture(c.file), kAll);
    ASSERT_TRUE(picture) << c.file << ": " << picture.status().message();
    EXPECT_EQ(picture->format, c.format) << c.file;
    EXPECT_EQ(picture->sourceBitsPerPixel, c.sourceBits) << c.file;
    EXPECT_EQ(picture->bitmap.BitsPerPixel(), c.bitmapBits) << c.file;
  }
}

TEST(PictureDecode, PixelsAndTransparency) {
  auto mono = DecodePicture(Fixture("mono.bmp"), kAll);
  ASSERT_TRUE(mono);
  // 3 x 2, black at (0, 0) and (2, 1).
  EXPECT_EQ(mono->bitmap.GetPixel(0, 0), kBlack);
  EXPECT_EQ(mono->bitmap.GetPixel(1, 0), kWhite);
  EXPECT_EQ(mono->bitmap.GetPixel(2, 1), kBlack);
  auto colour = DecodePicture(Fixture("colour.bmp"), kAll);
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->bitmap.GetPixel(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(colour->bitmap.GetPixel(1, 1), Rgb(0, 0, 255));
  auto gif = DecodePicture(Fixture("transparent.gif"), kAll);
  ASSERT_TRUE(gif);
  // One entry a pixel: 1 where Render paints, 0 where it leaves the canvas alone. A picture
  // without transparency has an empty mask, as colour.bmp shows below, so code must test for that
  // before indexing.
  ASSERT_EQ(gif->mask.size(), 2u);
  EXPECT_EQ(gif->mask[0], 1);
  EXPECT_EQ(gif->mask[1], 0);
  EXPECT_TRUE(colour->mask.empty());
}

TEST(PictureDecode, RefusesWhatItMayNotRead) {
  // A format outside the set, unknown data, and a header claiming 9000 x 1 pixels.
  EXPECT_FALSE(DecodePicture(Fixture("photo.jpg"), FormatSet({PictureFormat::Bmp, PictureFormat::Gif})));
  EXPECT_FALSE(DecodePicture("not a picture", kAll));
  EXPECT_FALSE(DecodePicture(std::string("GIF89a", 6), kAll));
  // The 33 bytes are the 8-byte signature and one whole IHDR chunk: 4 for the length, 4 for the
  // type, 13 of data and 4 of checksum. The width 0x2328 is 9000. The count is passed because the
  // data holds NULs.
  const std::string wide("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x23\x28\0\0\0\x01\x08\x02\0\0\0\0\0\0\0", 33);
  EXPECT_FALSE(DecodePicture(wide, kAll));
  // Pixel (1, 1) is read in the test above, so the picture is at least 2 x 2 and exceeds limits of
  // 1.
  EXPECT_FALSE(DecodePicture(Fixture("colour.bmp"), kAll, PictureLimits{1, 1, 1 << 20}));
  EXPECT_FALSE(DecodePicture(Fixture("colour.bmp"), kAll, PictureLimits{16, 256, 20}));  // too many bytes
}

// A baseline JPEG whose Huffman table segment counts 257 codes, more than a table holds, cut off after 227 bytes.
std::string JpegWithAnOverfullHuffmanTable() {
  std::string jpeg("\xFF\xD8", 2);
  jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');  // quantisation
  jpeg += std::string("\xFF\xC0\x00\x11\x08\x00\x08\x00\x08\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 19);  // 8 x 8
  // One count for each code length from 1 to 16 bits, so index 7 stands for 8 bits. 255 codes of 8
  // bits and 2 of 9 just fill the code space, 255/256 + 2/512 = 1, so it is the total of 257 that
  // gives the table away, not the lengths.
  std::string counts(16, '\0');
  counts[7] = '\xFF';  // 255 codes of 8 bits and 2 of 9
  counts[8] = '\x02';
  // The segment length 0x0114 is 276: 2 for itself, 1 for the table's class and number, 16 counts
  // and 257 symbols, so the header agrees with its counts.
  jpeg += std::string("\xFF\xC4\x01\x14\x00", 5) + counts;
  // 111 bytes are written by now, so 116 of the 257 symbols follow before the data ends.
  for (int i = 0; jpeg.size() < 227; ++i) jpeg += static_cast<char>(i);
  return jpeg;
}

TEST(PictureDecode, AHuffmanTableWithTooManyCodesIsRefused) {
  const std::string jpeg = JpegWithAnOverfullHuffmanTable();
  ASSERT_EQ(jpeg.size(), 227u);
  EXPECT_FALSE(DecodePicture(jpeg, kAll));
  EXPECT_FALSE(DecodeRgba(jpeg, kAll));
}

TEST(PictureDecode, EveryKindOfFileOfEachFormat) {
  // Pixels as ImageMagick reads the same files.
  struct Case {
    const char* file;
    int width, height, x, y;
    std::uint8_t r, g, b, a;
    int tolerance;
  } cases[] = {
      {"palette4.bmp", 7, 3, 5, 2, 0, 0, 255, 255, 0},  // 4 bits a pixel
      {"palette4.bmp", 7, 3, 3, 1, 128, 0, 128, 255, 0},
      {"bitfields16.bmp", 5, 3, 2, 1, 255, 0, 0, 255, 0},  // 16 bits with bit fields, a V5 header
      {"alpha32.bmp", 3, 2, 1, 0, 0, 255, 0, 128, 0},      // 32 bits with alpha
      {"alpha32.bmp", 3, 2, 2, 1, 0, 0, 255, 0, 0},
      {"core8.bmp", 4, 2, 1, 1, 255, 255, 255, 255, 0},  // the OS/2 header, bottom row first
      {"core8.bmp", 4, 2, 1, 0, 0, 0, 0, 255, 0},
      {"interlaced.gif", 11, 6, 5, 2, 153, 51, 0, 255, 0},
      {"interlaced.png", 12, 9, 5, 2, 191, 0, 63, 255, 1},  // 16 bits a channel (the high byte), interlaced
      {"gray2.png", 10, 7, 5, 2, 170, 170, 170, 255, 0},    // 2-bit grey
      {"progressive.jpg", 9, 5, 8, 4, 1, 128, 0, 255, 3},
      {"cmyk.jpg", 6, 4, 2, 2, 1, 255, 255, 255, 3},  // Adobe CMYK, stored inverted
  };
  for (const Case& c : cases) {
    auto picture = DecodeRgba(Fixture(c.file), kAll);
    ASSERT_TRUE(picture) << c.file << ": " << picture.status().message();
    EXPECT_EQ(picture->width, c.width) << c.file;
    EXPECT_EQ(picture->height, c.height) << c.file;
    const std::uint8_t* p = picture->Pixel(c.x, c.y);
    const std::uint8_t want[4] = {c.r, c.g, c.b, c.a};
    // JPEG decoders may round differently, hence a tolerance of 3 there; the BMP and GIF pixels
    // have to match exactly.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], want[i], c.tolerance) << c.file << " channel " << i;
  }
  // Interlaced rows land where the plain file has them.
  for (const auto& [interlaced, plain] :
       {std::pair{"interlaced.gif", "plain.gif"}, std::pair{"interlaced.png", "plain.png"}}) {
    auto a = DecodeRgba(Fixture(interlaced), kAll);
    auto b = DecodeRgba(Fixture(plain), kAll);
    ASSERT_TRUE(a && b) << interlaced;
    EXPECT_EQ(a->rgba, b->rgba) << interlaced;
  }
}

TEST(PictureDecode, SizesAreRefusedFromTheHeader) {
  // Headers that claim 60000 x 60000 pixels, with no pixel data behind them.
  const std::string gif("GIF89a\x60\xEA\x60\xEA\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19);
  const std::string jpeg(
      "\xFF\xD8\xFF\xC0\x00\x0B\x08\xEA\x60\xEA\x60\x01\x01\x11\x00"
      "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00",
      25);
  const std::string bmp =
      std::string("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x60\xEA\0\0\x60\xEA\0\0\x01\0\x18\0", 30) +
      std::string(24, '\0');
  for (const std::string& bytes : {gif, jpeg, bmp}) {
    auto picture = DecodeRgba(bytes, kAll);
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.status().kind(), ErrorKind::Invalid) << picture.status().message();
  }
  // Run-length compressed BMPs were never read, and still are not.
  std::string rle = Fixture("palette4.bmp");
  // Byte 30 is the start of the compression field, 16 bytes into the info header that follows the
  // 14-byte file header; 2 means 4-bit run-length coding.
  rle[30] = 2;
  EXPECT_FALSE(DecodeRgba(rle, kAll));
}

TEST(Picture, SizesAndDrawing) {
  auto mono = DecodePicture(Fixture("mono.bmp"), kAll);
  ASSERT_TRUE(mono);
  ComPtr<IPicture> picture;
  ASSERT_EQ(CreatePicture(std::move(mono.value()), picture.GetAddressOf()), S_OK);
  SHORT type = 0;
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  int bits = 0;
  const Canvas* bitmap = nullptr;
  EXPECT_EQ(picture->get_Type(&type), S_OK);
  EXPECT_EQ(type, PICTYPE_BITMAP);
  EXPECT_EQ(picture->get_Width(&w), S_OK);
  EXPECT_EQ(picture->get_Height(&h), S_OK);
  EXPECT_EQ(PixelsFromHimetric(w), 3);
  EXPECT_EQ(PixelsFromHimetric(h), 2);
  EXPECT_EQ(picture->get_SourceBitsPerPixel(&bits), S_OK);
  EXPECT_EQ(bits, 1);
  EXPECT_EQ(picture->get_Bitmap(&bitmap), S_OK);
  EXPECT_EQ(bitmap->BitsPerPixel(), 1);
  EXPECT_EQ(picture->get_Width(nullptr), E_POINTER);

  // A monochrome picture draws in the canvas's text and background colours, scaled.
  Canvas dc(6, 4);
  dc.SetTextColor(Rgb(255, 0, 0));
  dc.SetBkColor(Rgb(0, 0, 255));
  // 3 x 2 pixels drawn at 6 x 4 double each way: canvas pixel (5, 3) comes from (2, 1), which is
  // black and so takes the text colour, and (2, 0) from (1, 0), white, which takes the background
  // colour.
  EXPECT_EQ(picture->Render(&dc, 0, 0, 6, 4), S_OK);
  EXPECT_EQ(dc.GetPixel(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(1, 1), Rgb(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(2, 0), Rgb(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(5, 3), Rgb(255, 0, 0));
  EXPECT_EQ(picture->Render(nullptr, 0, 0, 1, 1), E_POINTER);
  EXPECT_EQ(picture->Render(&dc, 0, 0, -1, 1), E_INVALIDARG);
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(picture.As(&unknown), S_OK);
}

TEST(Picture, TransparentPixelsAreLeftAndClipIsKept) {
  auto gif = DecodePicture(Fixture("transparent.gif"), kAll);
  ASSERT_TRUE(gif);
  ComPtr<IPicture> picture;
  ASSERT_EQ(CreatePicture(std::move(gif.value()), picture.GetAddressOf()), S_OK);
  // The source is 2 x 1, so at 4 x 1 its first pixel covers columns 0 and 1 and the transparent
  // one starts at column 2.
  Canvas dc(4, 1);
  dc.FillRect(dc.Bounds(), kWhite);
  dc.SelectClipRect({0, 0, 3, 1});
  EXPECT_EQ(picture->Render(&dc, 0, 0, 4, 1), S_OK);
  EXPECT_EQ(dc.GetPixel(0, 0), Rgb(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(1, 0), Rgb(0, 255, 0));
  EXPECT_EQ(dc.GetPixel(2, 0), kWhite);  // transparent
  EXPECT_EQ(dc.GetPixel(3, 0), kWhite);  // outside the clip
}

TEST(Picture, HimetricRoundTripsEveryPixelCount) {
  for (int px = 0; px <= 4096; ++px) {
    ASSERT_EQ(PixelsFromHimetric(HimetricFromPixels(px)), px) << px;
    // This holds only if HimetricFromPixels rounds up. At 96 pixels an inch one pixel is 26.46
    // units: 26 would truncate back to 0, while 27 gives 27 * 96 / 2540 = 1.
    ASSERT_EQ(HimetricFromPixels(px) * kLogPixelsPerInch / 2540, px) << px;  // truncated on the way back
  }
  EXPECT_EQ(HimetricFromPixels(96), 2540);
  IPicture* none = nullptr;
  EXPECT_EQ(CreatePicture(DecodedPicture{}, &none), E_FAIL);
  EXPECT_EQ(none, nullptr);
  // With both arguments bad, the null pointer is what gets reported, as E_POINTER and not E_FAIL.
  EXPECT_EQ(CreatePicture(DecodedPicture{}, nullptr), E_POINTER);
}

TEST(Png, RoundTripsPixels) {
  Canvas c(5, 3);
  c.FillRect({0, 0, 5, 3}, Rgb(10, 20, 30));
  // Three different channel values in the last corner make swapped channels or a flipped row order
  // visible.
  c.SetPixel(4, 2, Rgb(250, 128, 1));
  tellmar::testing::TempDir dir("png");
  ASSERT_TRUE(WritePng(c, dir / "c.png"));
  auto back = ReadPng(dir / "c.png");
  ASSERT_TRUE(back) << back.status().message();
  EXPECT_TRUE(back->SamePixels(c));
  EXPECT_FALSE(DecodePng("\x89PNG\r\n\x1a\n"));
  EXPECT_FALSE(EncodePng(Canvas()));
  EXPECT_FALSE(ReadPng(dir / "missing.png"));
}

}  // namespace
}  // namespace tellmar::canvas
