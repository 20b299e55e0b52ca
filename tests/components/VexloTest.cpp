// The image-conversion component Vexlo: the call sequences the program makes, WBMP checked
// by decoding its bytes, depths, and failures that leave no half-written file.
#include <Magick++.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ComponentServers.h"
#include "FileSizeLimit.h"
#include "com/Bstr.h"
#include "com/InterfaceLayout.h"
#include "vexlo/Vexlo.h"

using tellmar::com::Bstr;
using tellmar::com::ComPtr;
using tellmar::test::ReadBytes;
using tellmar::test::WriteBytes;

namespace {

constexpr HRESULT kBadFormat = HRESULT_FROM_WIN32(11);
constexpr HRESULT kInvalidData = HRESULT_FROM_WIN32(13);
constexpr HRESULT kFileTooLarge = HRESULT_FROM_WIN32(223);

// A decoded WBMP (type 0): 1 is white, 0 black, rows padded to whole bytes.
struct Wbmp {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<bool> white;
  bool White(std::uint32_t x, std::uint32_t y) const { return white[y * width + x]; }
};

std::optional<std::uint32_t> MultiByte(const std::string& bytes, std::size_t* pos) {
  std::uint32_t value = 0;
  while (*pos < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[(*pos)++]);
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return value;
  }
  return std::nullopt;
}

std::optional<Wbmp> DecodeWbmp(const std::string& bytes) {
  std::size_t pos = 0;
  if (MultiByte(bytes, &pos) != 0u || pos >= bytes.size() || bytes[pos++] != 0) return std::nullopt;
  Wbmp image;
  std::optional<std::uint32_t> width = MultiByte(bytes, &pos);
  std::optional<std::uint32_t> height = MultiByte(bytes, &pos);
  if (!width || !height) return std::nullopt;
  image.width = *width;
  image.height = *height;
  std::size_t stride = (image.width + 7) / 8;
  if (bytes.size() - pos != stride * image.height) return std::nullopt;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      auto byte = static_cast<unsigned char>(bytes[pos + y * stride + x / 8]);
      image.white.push_back((byte >> (7 - x % 8)) & 1);
    }
  }
  return image;
}

// A WBMP by hand: `width` x `height`, black where x < `blackColumns`.
std::string MakeWbmp(std::uint32_t width, std::uint32_t height, std::uint32_t blackColumns) {
  std::string bytes{'\0', '\0', static_cast<char>(width), static_cast<char>(height)};
  std::size_t stride = (width + 7) / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    std::string row(stride, '\0');
    for (std::uint32_t x = blackColumns; x < width; ++x) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    bytes += row;
  }
  return bytes;
}

// Encodes `image` with ImageMagick's coder `coder` into `path`.
void WriteImageFile(Magick::Image image, const std::string& coder, const std::string& path) {
  Magick::Blob blob;
  image.write(&blob, coder);
  WriteBytes(path, std::string(static_cast<const char*>(blob.data()), blob.length()));
}

// 48 x 32, the first 16 columns black and the rest white: edges on JPEG's block bounds.
Magick::Image SplitImage() {
  Magick::Image image(Magick::Geometry(48, 32), Magick::ColorRGB(1.0, 1.0, 1.0));
  image.fillColor(Magick::ColorRGB(0.0, 0.0, 0.0));
  image.draw(Magick::DrawableRectangle(0, 0, 15, 31));
  return image;
}

// 64 x 64 with 4096 different colours.
Magick::Image ColourfulImage() {
  Magick::Image image(Magick::Geometry(64, 64), Magick::ColorRGB(0.0, 0.0, 0.0));
  for (std::size_t y = 0; y < 64; ++y) {
    for (std::size_t x = 0; x < 64; ++x) {
      image.pixelColor(x, y, Magick::ColorRGB(x / 63.0, y / 63.0, (x + y) / 126.0));
    }
  }
  return image;
}

// Unique colours of the image in `path`, as ImageMagick sees them.
std::size_t ColoursIn(const std::string& path) {
  Magick::Image image;
  image.read(path);
  return image.totalColors();
}

// A valid grey PNG of `width` x `height` black pixels: tiny on disk, huge once decoded.
std::string HugePng(std::uint32_t width, std::uint32_t height) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    std::string body = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(static_cast<std::uint32_t>(crc));
  };
  // Rows of a filter byte and `width` zeros, deflated one row at a time.
  std::string row(width + 1, '\0');
  std::string idat;
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  char out[65536];
  for (std::uint32_t y = 0; y <= height; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
    int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, flush);
      idat.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", be32(width) + be32(height) + std::string{8, 0, 0, 0, 0}) +
         chunk("IDAT", idat) + chunk("IEND", "");
}

// Keeps this process from writing files longer than `bytes` until it goes.
using tellmar::testing::FileSizeLimit;

class Vexlo : public tellmar::test::ComponentServers {
 protected:
  void SetUp() override {
    ComponentServers::SetUp();
    Magick::InitializeMagick(nullptr);
    vexlo_ = Create<IVexlo>(CLSID_Vexlo);
    ASSERT_TRUE(vexlo_);
  }

  // The conversion sequence: source named and read, destination named, the depth set when
  // there is one, written; the first failure ends it.
  HRESULT Convert(const std::string& source, const std::string& destination, LONG depth = 0) {
    HRESULT hr = vexlo_->SetImageFile(Bstr(source).Get());
    if (SUCCEEDED(hr)) hr = vexlo_->ReadImage();
    if (SUCCEEDED(hr)) hr = vexlo_->SetImageFile(Bstr(destination).Get());
    if (SUCCEEDED(hr) && depth) hr = vexlo_->SetImageDepth(depth);
    if (SUCCEEDED(hr)) hr = vexlo_->WriteImage();
    return hr;
  }

  // The depth query: named, read, asked; 0 on any failure.
  LONG DepthOf(const std::string& path) {
    LONG depth = 0;
    if (FAILED(vexlo_->SetImageFile(Bstr(path).Get())) || FAILED(vexlo_->ReadImage()) ||
        FAILED(vexlo_->GetImageDepth(&depth))) {
      return 0;
    }
    return depth;
  }

  ComPtr<IVexlo> vexlo_;
};

TEST(VexloInterface, KeepsTheSlotOrderCallersRelyOn) {
  using tellmar::com::VirtualSlotOf;
  EXPECT_EQ(VirtualSlotOf(&IVexlo::ReadImage), 3u);
  EXPECT_EQ(VirtualSlotOf(&IVexlo::WriteImage), 4u);
  EXPECT_EQ(VirtualSlotOf(&IVexlo::GetImageDepth), 5u);
  EXPECT_EQ(VirtualSlotOf(&IVexlo::SetImageDepth), 6u);
  EXPECT_EQ(VirtualSlotOf(&IVexlo::Reserved), 7u);
  EXPECT_EQ(VirtualSlotOf(&IVexlo::SetImageFile), 8u);
}

TEST_F(Vexlo, ConvertsEveryReadableFormatToWbmp) {
  struct Case {
    const char* name;
    const char* coder;  // ImageMagick's, to make the source; NULL: a WBMP made by hand
    LONG depth;         // what the source reports
    LONG writeDepth;    // set for the write, or 0: WBMP is two colours either way
  };
  const Case cases[] = {
      {"split.gif", "GIF", 2, 2},        {"split.png", "PNG", 2, 0},    {"split.jpg", "JPEG", 256, 2},
      {"split.bmp", "BMP", 16777216, 0}, {"split.wbmp", nullptr, 2, 0}, {"split-named-wrongly.gif", nullptr, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = File(c.name);
    if (c.coder) {
      Magick::Image image = SplitImage();
      image.quality(100);
      WriteImageFile(image, c.coder, source);
    } else {
      WriteBytes(source, MakeWbmp(48, 32, 16));
    }
    EXPECT_EQ(DepthOf(source), c.depth);

    const std::string destination = File("out.wbmp");
    ASSERT_EQ(Convert(source, destination, c.writeDepth), S_OK);
    std::optional<Wbmp> wbmp = DecodeWbmp(ReadBytes(destination));
    ASSERT_TRUE(wbmp);
    ASSERT_EQ(wbmp->width, 48u);
    ASSERT_EQ(wbmp->height, 32u);
    int wrong = 0;
    for (std::uint32_t y = 0; y < 32; ++y) {
      for (std::uint32_t x = 0; x < 48; ++x) wrong += wbmp->White(x, y) != (x >= 16);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(DepthOf(destination), 2);
  }
}

TEST_F(Vexlo, WritesAtTheDepthSetForOneWriteOnly) {
  const std::string source = File("colourful.png");
  WriteImageFile(ColourfulImage(), "PNG", source);
  EXPECT_EQ(DepthOf(source), 16777216);

  struct Case {
    const char* name;
    LONG depth;
  };
  for (const Case& c :
       {Case{"four.gif", 4}, Case{"sixteen.png", 16}, Case{"two.png", 2}, Case{"many.gif", 256}, Case{"two.bmp", 2}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Convert(source, File(c.name), c.depth), S_OK);
    EXPECT_LE(ColoursIn(File(c.name)), static_cast<std::size_t>(c.depth));
    EXPECT_GT(ColoursIn(File(c.name)), 1u);
    EXPECT_LE(DepthOf(File(c.name)), c.depth);
  }
  // Without a depth the image keeps its colours, even right after a write that had one.
  ASSERT_EQ(vexlo_->SetImageFile(Bstr(source).Get()), S_OK);
  ASSERT_EQ(vexlo_->ReadImage(), S_OK);
  ASSERT_EQ(vexlo_->SetImageFile(Bstr(File("a.png")).Get()), S_OK);
  ASSERT_EQ(vexlo_->SetImageDepth(4), S_OK);
  ASSERT_EQ(vexlo_->WriteImage(), S_OK);
  ASSERT_EQ(vexlo_->SetImageFile(Bstr(File("b.png")).Get()), S_OK);
  ASSERT_EQ(vexlo_->WriteImage(), S_OK);
  EXPECT_LE(ColoursIn(File("a.png")), 4u);
  EXPECT_EQ(ColoursIn(File("b.png")), 4096u);
  EXPECT_EQ(ColoursIn(File("b.png")), ColoursIn(source));

  EXPECT_EQ(vexlo_->SetImageDepth(1), E_INVALIDARG);
  EXPECT_EQ(vexlo_->SetImageDepth(0), E_INVALIDARG);
  EXPECT_EQ(vexlo_->Reserved(), E_NOTIMPL);
}

TEST_F(Vexlo, TransparencyBecomesWhiteInWbmp) {
  Magick::Image image(Magick::Geometry(16, 8), Magick::Color("transparent"));
  ASSERT_TRUE(image.matte());
  image.fillColor(Magick::ColorRGB(0.0, 0.0, 0.0));
  image.draw(Magick::DrawableRectangle(0, 0, 7, 7));
  WriteImageFile(image, "PNG", File("clear.png"));
  ASSERT_EQ(Convert(File("clear.png"), File("clear.wbmp"), 2), S_OK);
  std::optional<Wbmp> wbmp = DecodeWbmp(ReadBytes(File("clear.wbmp")));
  ASSERT_TRUE(wbmp);
  EXPECT_FALSE(wbmp->White(3, 3));
  EXPECT_TRUE(wbmp->White(12, 3));
}

TEST_F(Vexlo, RefusesInputItCannotReadAndWritesNothing) {
  const std::string good = File("good.gif");
  WriteImageFile(SplitImage(), "GIF", good);
  std::string png;
  {
    Magick::Blob blob;
    Magick::Image image = SplitImage();
    image.write(&blob, "PNG");
    png.assign(static_cast<const char*>(blob.data()), blob.length());
  }
  std::filesystem::create_directory(File("folder.png"));
  WriteBytes(File("empty.gif"), "");
  WriteBytes(File("drawing.png"),
             "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
             "<image href=\"file:///etc/passwd\"/></svg>");
  WriteBytes(File("vector.gif"), "push graphic-context\nviewbox 0 0 10 10\nimage over 0,0 0,0 'label:@/etc/passwd'\n");
  WriteBytes(File("garbage.gif"), std::string("GIF89a") + std::string(40, '\x7F'));
  WriteBytes(File("cut.png"), png.substr(0, png.size() / 2));
  // 49 megapixels: above this component's limit, below the usual system policy's.
  WriteBytes(File("huge.png"), HugePng(7000, 7000));
  WriteBytes(File("wide.wbmp"), MakeWbmp(48, 32, 16) + "x");  // one byte too many: no WBMP

  struct Case {
    const char* name;
    HRESULT expected;
  };
  const Case cases[] = {
      {"missing.gif", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {"folder.png", HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
      {"empty.gif", kBadFormat},
      {"drawing.png", kBadFormat},
      {"vector.gif", kBadFormat},
      {"wide.wbmp", kBadFormat},
      {"garbage.gif", kInvalidData},
      {"cut.png", kInvalidData},
      {"huge.png", kInvalidData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good image first: a failed read must not leave it to be written under a new name.
    ASSERT_EQ(vexlo_->SetImageFile(Bstr(good).Get()), S_OK);
    ASSERT_EQ(vexlo_->ReadImage(), S_OK);
    EXPECT_EQ(Convert(File(c.name), File("out.wbmp"), 2), c.expected);
    EXPECT_EQ(DepthOf(File(c.name)), 0);
    ASSERT_EQ(vexlo_->SetImageFile(Bstr(File("out.wbmp")).Get()), S_OK);
    EXPECT_EQ(vexlo_->WriteImage(), E_UNEXPECTED);
    LONG depth = 7;
    EXPECT_EQ(vexlo_->GetImageDepth(&depth), E_UNEXPECTED);
    EXPECT_EQ(depth, 0);
    EXPECT_FALSE(std::filesystem::exists(File("out.wbmp")));
  }
  EXPECT_EQ(vexlo_->SetImageFile(nullptr), E_INVALIDARG);
  EXPECT_EQ(vexlo_->SetImageFile(Bstr(std::string("a\0b.gif", 7)).Get()), E_INVALIDARG);
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"cut.png", "drawing.png", "empty.gif", "folder.png", "garbage.gif",
                                                   "good.gif", "huge.png", "vector.gif", "wide.wbmp"}));
}

TEST_F(Vexlo, AFailedWriteLeavesTheDestinationWhole) {
  const std::string source = File("colourful.png");
  WriteImageFile(ColourfulImage(), "PNG", source);
  const std::string destination = File("kept.bmp");
  WriteBytes(destination, "the image that was there");
  ASSERT_EQ(vexlo_->SetImageFile(Bstr(source).Get()), S_OK);
  ASSERT_EQ(vexlo_->ReadImage(), S_OK);

  // An extension of no format this component writes.
  ASSERT_EQ(vexlo_->SetImageFile(Bstr(File("out.tif")).Get()), S_OK);
  EXPECT_EQ(vexlo_->WriteImage(), kBadFormat);
  // A folder that is not there.
  ASSERT_EQ(vexlo_->SetImageFile(Bstr(File("none/out.gif")).Get()), S_OK);
  EXPECT_EQ(vexlo_->WriteImage(), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  // The disk fills up half-way through (a 64 x 64 BMP needs far more than 1 KiB).
  ASSERT_EQ(vexlo_->SetImageFile(Bstr(destination).Get()), S_OK);
  {
    FileSizeLimit limit(1024);
    EXPECT_EQ(vexlo_->WriteImage(), kFileTooLarge);
  }
  EXPECT_EQ(ReadBytes(destination), "the image that was there");
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"colourful.png", "kept.bmp"}));

  // The same write with room succeeds and replaces the file.
  EXPECT_EQ(vexlo_->WriteImage(), S_OK);
  EXPECT_EQ(ReadBytes(destination).substr(0, 2), "BM");
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"colourful.png", "kept.bmp"}));
}

TEST_F(Vexlo, ServesTwoThreads) {
  WriteImageFile(ColourfulImage(), "PNG", File("colourful.png"));
  ComPtr<IVexlo> second = Create<IVexlo>(CLSID_Vexlo);
  ASSERT_TRUE(second);
  auto work = [&](IVexlo* vexlo, const std::string& destination, int* failures) {
    for (int i = 0; i < 10; ++i) {
      HRESULT hr = vexlo->SetImageFile(Bstr(File("colourful.png")).Get());
      if (SUCCEEDED(hr)) hr = vexlo->ReadImage();
      if (SUCCEEDED(hr)) hr = vexlo->SetImageFile(Bstr(destination).Get());
      if (SUCCEEDED(hr)) hr = vexlo->SetImageDepth(i % 2 ? 2 : 16);
      if (SUCCEEDED(hr)) hr = vexlo->WriteImage();
      if (FAILED(hr)) ++*failures;
    }
  };
  int failures[2] = {};
  std::thread a(work, vexlo_.Get(), File("a.gif"), &failures[0]);
  std::thread b(work, second.Get(), File("b.wbmp"), &failures[1]);
  a.join();
  b.join();
  EXPECT_EQ(failures[0] + failures[1], 0);
  EXPECT_TRUE(DecodeWbmp(ReadBytes(File("b.wbmp"))));
}

}  // namespace
