// Floyd-Steinberg to black and white as ImageMagick's remap does it, and the WBMP and GIF palettes of the result.
#include "BlackAndWhite.h"

#include <cstdint>
#include <new>

namespace tellmar::components {

namespace {

using MagickCore::Quantum;

constexpr double kWhite = static_cast<double>(QuantumRange);
// Colour cells: 6 bits of each of the three channels.
constexpr int kCellBits = 6;
constexpr std::size_t kCells = std::size_t{1} << (3 * kCellBits);

// A channel after diffusion: clamped, and rounded to a whole quantum.
double Clamp(double value) {
  if (value < 0.0) return 0.0;
  if (value >= kWhite) return kWhite;
  return static_cast<double>(static_cast<Quantum>(value + 0.5));
}

// A quantum scaled to 8 bits, rounded as ImageMagick rounds it.
unsigned Scaled(double quantum) {
  const auto q = static_cast<unsigned long>(quantum);
  return static_cast<unsigned char>(((q + 128UL) - ((q + 128UL) >> 8)) >> 8);
}

struct Error {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};

// Appends a WBMP multi-byte integer: 7 bits a byte, the high bit on all but the last.
void AppendMultiByte(std::string& out, std::size_t value) {
  int groups = 1;
  while (groups < 5 && (value >> (7 * groups)) != 0) ++groups;
  for (int i = groups - 1; i >= 0; --i) {
    const auto bits = static_cast<unsigned char>((value >> (7 * i)) & 0x7F);
    out += static_cast<char>(i > 0 ? bits | 0x80 : bits);
  }
}

// Sets the image's palette to `colours` entries and each pixel's index and colour.
void SetPaletteImage(Magick::Image& image, const BlackAndWhitePixels& pixels, bool whiteOnly) {
  MagickCore::Image* core = image.image();
  // Two entries, black and white; one image colour when only one shows.
  if (MagickCore::AcquireImageColormap(core, 2) == MagickCore::MagickFalse) throw std::bad_alloc();
  if (whiteOnly) core->colormap[0] = core->colormap[1];
  if (!pixels.anyBlack || !pixels.anyWhite) core->colors = 1;
  for (std::size_t y = 0; y < pixels.height; ++y) {
    MagickCore::PixelPacket* q = image.getPixels(0, static_cast<ssize_t>(y), pixels.width, 1);
    MagickCore::IndexPacket* indexes = image.getIndexes();
    if (!q || !indexes) throw std::bad_alloc();
    for (std::size_t x = 0; x < pixels.width; ++x) {
      const bool white = pixels.white[y * pixels.width + x] != 0;
      const Quantum value = white ? QuantumRange : 0;
      q[x].red = value;
      q[x].green = value;
      q[x].blue = value;
      indexes[x] = static_cast<MagickCore::IndexPacket>(white && !whiteOnly ? 1 : 0);
    }
    image.syncPixels();
  }
}

}  // namespace

BlackAndWhitePixels DitherToBlackAndWhite(Magick::Image& image) {
  BlackAndWhitePixels result;
  result.width = image.columns();
  result.height = image.rows();
  result.white.assign(result.width * result.height, 0);
  const std::size_t width = result.width;
  // The errors of the row being dithered and of the row before it.
  std::vector<Error> errors(2 * width);
  // The decision for each colour cell, made by the first pixel in it: -1 not yet, 0 black, 1 white.
  std::vector<std::int8_t> decided(kCells, -1);

  image.modifyImage();
  MagickCore::Image* core = image.image();
  if (MagickCore::AcquireImageColormap(core, 2) == MagickCore::MagickFalse) throw std::bad_alloc();
  for (std::size_t y = 0; y < result.height; ++y) {
    MagickCore::PixelPacket* q = image.getPixels(0, static_cast<ssize_t>(y), width, 1);
    MagickCore::IndexPacket* indexes = image.getIndexes();
    if (!q || !indexes) throw std::bad_alloc();
    const bool odd = (y & 1) != 0;
    Error* current = errors.data() + (odd ? width : 0);
    const Error* previous = errors.data() + (odd ? 0 : width);
    // Even rows left to right, odd rows right to left.
    const std::ptrdiff_t step = odd ? -1 : 1;
    for (std::size_t x = 0; x < width; ++x) {
      const std::ptrdiff_t u = odd ? static_cast<std::ptrdiff_t>(width - 1 - x) : static_cast<std::ptrdiff_t>(x);
      double red = q[u].red;
      double green = q[u].green;
      double blue = q[u].blue;
      // The shares of the neighbours' errors, summed in this order: the
      // rounding of each step shows in the result.
      if (x > 0) {
        red += 7 * current[u - step].red / 16;
        green += 7 * current[u - step].green / 16;
        blue += 7 * current[u - step].blue / 16;
      }
      if (y > 0) {
        if (x + 1 < width) {
          red += previous[u + step].red / 16;
          green += previous[u + step].green / 16;
          blue += previous[u + step].blue / 16;
        }
        red += 5 * previous[u].red / 16;
        green += 5 * previous[u].green / 16;
        blue += 5 * previous[u].blue / 16;
        if (x > 0) {
          red += 3 * previous[u - step].red / 16;
          green += 3 * previous[u - step].green / 16;
          blue += 3 * previous[u - step].blue / 16;
        }
      }
      red = Clamp(red);
      green = Clamp(green);
      blue = Clamp(blue);
      const std::size_t cell = (Scaled(red) >> (8 - kCellBits)) | (Scaled(green) >> (8 - kCellBits)) << kCellBits |
                               (Scaled(blue) >> (8 - kCellBits)) << (2 * kCellBits);
      if (decided[cell] < 0) {
        // The nearer of the two; black is measured first and a tie goes to white.
        const double toBlack = red * red + green * green + blue * blue;
        const double toWhite =
            (red - kWhite) * (red - kWhite) + (green - kWhite) * (green - kWhite) + (blue - kWhite) * (blue - kWhite);
        decided[cell] = toWhite <= toBlack ? 1 : 0;
      }
      const bool white = decided[cell] == 1;
      const double value = white ? kWhite : 0.0;
      indexes[u] = static_cast<MagickCore::IndexPacket>(white ? 1 : 0);
      q[u].red = q[u].green = q[u].blue = static_cast<Quantum>(value);
      current[u] = Error{red - value, green - value, blue - value};
      result.white[y * width + static_cast<std::size_t>(u)] = white ? 1 : 0;
      (white ? result.anyWhite : result.anyBlack) = true;
    }
    image.syncPixels();
  }
  return result;
}

void KeepOnlyTheColoursShown(Magick::Image& image, const BlackAndWhitePixels& pixels) {
  image.colorSpace(Magick::sRGBColorspace);
  image.modifyImage();
  SetPaletteImage(image, pixels, !pixels.anyBlack && pixels.anyWhite);
}

std::string EncodeWbmp(const BlackAndWhitePixels& pixels) {
  std::string out(2, '\0');  // type 0, no extension headers
  AppendMultiByte(out, pixels.width);
  AppendMultiByte(out, pixels.height);
  const std::size_t stride = (pixels.width + 7) / 8;
  out.reserve(out.size() + stride * pixels.height);
  for (std::size_t y = 0; y < pixels.height; ++y) {
    std::string row(stride, '\0');
    for (std::size_t x = 0; x < pixels.width; ++x) {
      if (pixels.white[y * pixels.width + x]) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    out += row;
  }
  return out;
}

}  // namespace tellmar::components
