// Pictures from streams: the general loader first, WBMP after it, and the WBMP reader's answers.
#include "simcommon/PictureLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "com/ComObject.h"
#include "simcommon/DebugOutput.h"

namespace {

using tellmar::canvas::Canvas;
using tellmar::canvas::kBlack;
using tellmar::canvas::kWhite;
using tellmar::com::ComPtr;

// The size is passed along with the data, so zero bytes, which start a WBMP header, count as
// content and do not end it.
ComPtr<IStream> StreamOf(const std::string& bytes) {
  ComPtr<IStream> s;
  EXPECT_EQ(tellmar::com::CreateMemoryStream(bytes.data(), bytes.size(), s.GetAddressOf()), S_OK);
  return s;
}

// Takes ints so that a list can hold values such as 0x80 or 0xFF, which a signed char could not
// take without a narrowing error; the cast keeps the bits.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so the failure shows up when the picture is loaded.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TELLMAR_SOURCE_DIR) + "/tests/platform/canvas/fixtures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects the trace lines for one test.
class TraceCapture {
 public:
  TraceCapture() {
    // The sink holds a pointer to this object, so the object must stay in place while it is
    // installed.
    previous_ = tellmar::sim::SetDebugOutputSink([this](std::string_view t) { text_ += t; });
  }
  // Puts the earlier sink back before text_ goes away; a trace line after that would otherwise
  // write into a dead object.
  ~TraceCapture() { tellmar::sim::SetDebugOutputSink(std::move(previous_)); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  tellmar::sim::DebugOutputSink previous_;
};

// The picture's pixels as rows of '.' (white) and '#' (black), or "none".
std::string Art(IPicture* picture) {
  if (!picture) return "none";
  const Canvas* bitmap = nullptr;
  EXPECT_EQ(picture->get_Bitmap(&bitmap), S_OK);
  std::string out;
  for (int y = 0; y < bitmap->Height(); ++y) {
    // A pixel that is not exactly kWhite prints as '#', whatever its colour.
    for (int x = 0; x < bitmap->Width(); ++x) out += bitmap->GetPixel(x, y) == kWhite ? '.' : '#';
    out += '\n';
  }
  return out;
}

// Rows start on a byte boundary, first pixel in the top bit. A row of 9 pixels takes two bytes:
// 0xFF gives eight white ones and 0x80 the ninth. In the 17-wide picture the third byte holds one
// pixel, so 0x80 there whitens just the last column.
TEST(LoadWbmp, DecodesWithShortRowsBlack) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string art;
  } cases[] = {
      {"1 x 1 white", Bytes({0, 0, 1, 1, 0x80}), ".\n"},
      {"1 x 1 black", Bytes({0, 0, 1, 1, 0x00}), "#\n"},
      {"9 wide, rows of two bytes", Bytes({0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00}), ".........\n#########\n"},
      {"17 wide, rows of three bytes", Bytes({0, 0, 17, 2, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x80}),
       ".................\n################.\n"},
      {"cut short: the rest is black", Bytes({0, 0, 8, 3, 0xFF}), "........\n########\n########\n"},
  };
  for (const Case& c : cases) {
    ComPtr<IStream> stream = StreamOf(c.bytes);
    void* out = nullptr;
    ASSERT_EQ(LoadWbmp(stream.Get(), 0, FALSE, IID_IPicture, &out), S_OK) << c.name;
    ComPtr<IPicture> picture;
    // Attach takes over the reference that LoadWbmp handed out, without adding another, so the
    // picture goes away at the end of the round.
    picture.Attach(static_cast<IPicture*>(out));
    EXPECT_EQ(Art(picture.Get()), c.art) << c.name;
    int bits = 0;
    EXPECT_EQ(picture->get_SourceBitsPerPixel(&bits), S_OK);
    EXPECT_EQ(bits, 1);
  }
}

// The trace line belongs to the type check alone: a wrong type and a stream without a type byte
// are traced, while a bad header or size fails silently. The height 0x90 0x01 is 16 * 128 + 1 =
// 2049.
TEST(LoadWbmp, RefusesAndReportsBadStreams) {
  TraceCapture trace;
  struct Case {
    const char* name;
    std::string bytes;
    bool traced;
  } cases[] = {
      {"type 1", Bytes({1, 0, 1, 1, 0x80}), true},
      {"empty stream", "", true},
      {"extension headers", Bytes({0, 0x80, 1, 1, 0x80}), false},
      {"no size", Bytes({0, 0}), false},
      {"zero width", Bytes({0, 0, 0, 1}), false},
      {"65535 wide from seven bytes", Bytes({0, 0, 0x83, 0xFF, 0x7F, 0x01}), false},
      {"2049 high", Bytes({0, 0, 1, 0x90, 0x01}), false},
  };
  for (const Case& c : cases) {
    // One capture serves the whole loop, so each round compares only what was added after this
    // point.
    const std::size_t before = trace.text().size();
    ComPtr<IStream> stream = StreamOf(c.bytes);
    // Starts out non-null, so the null check below proves that a failed load clears the pointer.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(LoadWbmp(stream.Get(), 0, FALSE, IID_IPicture, &out), E_FAIL) << c.name;
    EXPECT_EQ(out, nullptr) << c.name;
    EXPECT_EQ(trace.text().substr(before), c.traced ? "LoadWBMP - Not a valid WBMP\n" : "") << c.name;
  }
  ComPtr<IStream> good = StreamOf(Bytes({0, 0, 1, 1, 0x80}));
  void* out = nullptr;
  EXPECT_EQ(LoadWbmp(nullptr, 0, FALSE, IID_IPicture, &out), E_POINTER);
  // The stream is good here; the call fails because of the interface asked for.
  EXPECT_EQ(LoadWbmp(good.Get(), 0, FALSE, IID_IUnknown, &out), E_UNEXPECTED);
  EXPECT_EQ(out, nullptr);
}

TEST(LoadWbmp, ReadsFromTheStreamStart) {
  ComPtr<IStream> stream = StreamOf(Bytes({0, 0, 1, 1, 0x80}));
  LARGE_INTEGER move{};
  // Byte 3 is the height, 1. Read from there it would be taken for the type and refused, so S_OK
  // shows that the reader goes back to the start first.
  move.QuadPart = 3;
  stream->Seek(move, STREAM_SEEK_SET, nullptr);
  void* out = nullptr;
  EXPECT_EQ(LoadWbmp(stream.Get(), 0, FALSE, IID_IPicture, &out), S_OK);
  static_cast<IPicture*>(out)->Release();
}

TEST(LoadPictureFromStream, TriesTheGeneralLoaderFirstThenWbmp) {
  TraceCapture trace;
  struct Case {
    const char* name;
    std::string bytes;
    int sourceBits;  // 0: no picture
  } cases[] = {
      {"gif", Fixture("transparent.gif"), 8},
      {"jpeg", Fixture("photo.jpg"), 24},
      {"monochrome bmp", Fixture("mono.bmp"), 1},
      {"colour bmp", Fixture("colour.bmp"), 24},
      {"wbmp", Bytes({0, 0, 2, 1, 0x40}), 1},
      {"png (no phone format)", "\x89PNG\r\n\x1a\n", 0},
      {"nothing", "hello", 0},
  };
  for (const Case& c : cases) {
    ComPtr<IStream> stream = StreamOf(c.bytes);
    IPicture* picture = nullptr;
    const HRESULT hr = LoadPictureFromStream(stream.Get(), &picture);
    if (c.sourceBits == 0) {
      EXPECT_EQ(hr, E_FAIL) << c.name;
      EXPECT_EQ(picture, nullptr) << c.name;
      // A failed load leaves no picture, so there is nothing to release.
      continue;
    }
    ASSERT_EQ(hr, S_OK) << c.name;
    int bits = 0;
    EXPECT_EQ(picture->get_SourceBitsPerPixel(&bits), S_OK);
    EXPECT_EQ(bits, c.sourceBits) << c.name;
    picture->Release();
  }
  // Only the two streams that are no picture of the general kinds reached the WBMP reader.
  EXPECT_EQ(trace.text(), "LoadWBMP - Not a valid WBMP\nLoadWBMP - Not a valid WBMP\n");
}

TEST(LoadPictureFromStream, ReleasesThePictureItReplaces) {
  ComPtr<IStream> first = StreamOf(Bytes({0, 0, 1, 1, 0x80}));
  IPicture* picture = nullptr;
  ASSERT_EQ(LoadPictureFromStream(first.Get(), &picture), S_OK);
  ComPtr<IStream> second = StreamOf("nothing");
  // Counted after the second stream was made, so that the stream does not disturb the sum: the one
  // object missing afterwards is the old picture. It is released even though the new load fails.
  const ULONG objects = tellmar::com::ModuleObjectCount();
  EXPECT_EQ(LoadPictureFromStream(second.Get(), &picture), E_FAIL);
  EXPECT_EQ(picture, nullptr);
  EXPECT_EQ(tellmar::com::ModuleObjectCount(), objects - 1);
  EXPECT_EQ(LoadPictureFromStream(nullptr, &picture), E_POINTER);
  EXPECT_EQ(LoadPictureFromStream(second.Get(), nullptr), E_POINTER);
}

// Seven bits per byte, highest group first, and a set top bit announces another byte: 0x81 0x00 is
// 1 * 128 + 0 = 128, and 0x83 0xFF 0x7F is 3 * 16384 + 127 * 128 + 127 = 65535. A stream that ends
// while another byte is announced gives -1, as an empty one does.
TEST(ReadWbmpInt, FromStreams) {
  struct Case {
    std::string bytes;
    int value;
  } cases[] = {
      {Bytes({0x05}), 5}, {Bytes({0x81, 0x00}), 128}, {Bytes({0x83, 0xFF, 0x7F}), 65535}, {Bytes({0x81}), -1}, {"", -1},
  };
  for (const Case& c : cases) {
    ComPtr<IStream> stream = StreamOf(c.bytes);
    EXPECT_EQ(ReadWbmpInt(stream.Get()), c.value);
  }
  EXPECT_EQ(ReadWbmpInt(nullptr), -1);
}

}  // namespace
