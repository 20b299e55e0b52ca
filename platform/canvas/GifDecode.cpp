// GIF pictures with giflib: the first frame on the logical screen, its transparent colour, interlaced rows.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "PictureCodecs.h"

namespace tellmar::canvas::codecs {

namespace {

// Decodes the first image of a GIF held in memory into an RGBA picture the size of the logical
// screen. DecodeGif walks the records in order, noting the transparent index from the extensions
// before the image, and returns as soon as that image is drawn. giflib pulls its input through
// ReadFromMemory, which advances the position kept here. Pixels start out transparent, so whatever
// is not painted stays clear.
struct Cursor {
  std::string_view bytes;
  std::size_t at = 0;
};

// At the end of the data it returns fewer bytes than asked for, down to 0, which giflib takes as a
// read error.
int ReadFromMemory(GifFileType* gif, GifByteType* into, int count) {
  auto* cursor = static_cast<Cursor*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(count < 0 ? 0 : count), cursor->bytes.size() - cursor->at);
  std::memcpy(into, cursor->bytes.data() + cursor->at, n);
  cursor->at += n;
  return static_cast<int>(n);
}

struct GifClose {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// The rows of an interlaced frame in the order they are stored: every 8th from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  // The passes together yield each row once: height 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  }
  return rows;
}

// The index must be below the map's ColorCount; both callers test that first.
void PutColour(std::uint8_t* p, const ColorMapObject* map, int index) {
  const GifColorType& c = map->Colors[index];
  p[0] = c.Red;
  p[1] = c.Green;
  p[2] = c.Blue;
  p[3] = 255;
}

}  // namespace

Result<RgbaPicture> DecodeGif(std::string_view bytes, const PictureLimits& limits) {
  // Declared before gif, so that it outlives the handle that points to it.
  Cursor cursor{bytes, 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifClose> gif(DGifOpen(&cursor, ReadFromMemory, &error));
  if (!gif) return Unreadable();
  if (Status size = CheckSize(gif->SWidth, gif->SHeight, limits); !size.ok()) return size;

  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR || record == TERMINATE_RECORD_TYPE) return Unreadable();
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return Unreadable();
      // block[0] is the length, bit 0 of block[1] says whether a transparent colour exists, and
      // block[4] is its index: 4, 1, 10, 0, 5 makes index 5 transparent. A later control block
      // without the bit resets it to -1.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) transparent = (block[1] & 1) ? block[4] : -1;
      // The remaining sub-blocks must be read through to reach the next record.
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return Unreadable();
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;

    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return Unreadable();
    const GifImageDesc& frame = gif->Image;
    // The frame has to lie inside the screen, because the row writes below add its offsets without
    // another bounds check.
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0 ||
        frame.Left + frame.Width > gif->SWidth || frame.Top + frame.Height > gif->SHeight) {
      return Unreadable();
    }
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map) return Unreadable();

    RgbaPicture picture = MakePicture(gif->SWidth, gif->SHeight, PictureFormat::Gif);
    picture.sourceBitsPerPixel = 8;
    // The screen outside the frame shows the background colour when it names one other than the first.
    const ColorMapObject* global = gif->SColorMap;
    // With index 0 the surroundings stay transparent. An index beyond the global table, or no such
    // table, gives opaque black.
    if (gif->SBackGroundColor > 0) {
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          if (x >= frame.Left && x < frame.Left + frame.Width && y >= frame.Top && y < frame.Top + frame.Height)
            continue;
          std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
          if (global && gif->SBackGroundColor < global->ColorCount) {
            PutColour(p, global, gif->SBackGroundColor);
          } else {
            p[3] = 255;
          }
        }
      }
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    bool any = false;
    for (int y : RowOrder(frame.Height, frame.Interlace)) {
      // Rows the data does not hold stay transparent, as a page shows a picture cut short.
      if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) break;
      any = true;
      std::uint8_t* p =
          picture.rgba.data() + (static_cast<std::size_t>(frame.Top + y) * picture.width + frame.Left) * 4;
      for (int x = 0; x < frame.Width; ++x, p += 4) {
        const int index = line[static_cast<std::size_t>(x)];
        // A transparent index, or one past the colour table, leaves the pixel with alpha 0, since
        // the background fill skipped the frame's area.
        if (index != transparent && index < map->ColorCount) PutColour(p, map, index);
      }
    }
    // One decoded row is enough for a picture; none at all counts as unreadable.
    if (!any) return Unreadable();
    return picture;
  }
}

}  // namespace tellmar::canvas::codecs
