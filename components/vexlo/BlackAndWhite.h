// Two colours: a grey image dithered to black and white, and the files made straight from the result.
#pragma once

#include <Magick++.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tellmar::components {

/// Which pixels of an image are white (the rest are black), row by row.
struct BlackAndWhitePixels {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<unsigned char> white;  // 1 for white, width * height
  bool anyBlack = false;
  bool anyWhite = false;
};

/// Reduces `image`, already grey, to black and white with Floyd-Steinberg
/// error diffusion, exactly as ImageMagick's remap onto a black and white
/// palette does it (serpentine rows, its rounding, and its decision made once
/// for each colour cell of 6 bits a channel by the first pixel that falls
/// into it), but without the remap's colour cache of 2^24 entries, which it
/// allocates and clears for every image. The image is left as the remap
/// leaves it: a palette image of black (index 0) and white (index 1).
BlackAndWhitePixels DitherToBlackAndWhite(Magick::Image& image);

/// Gives the dithered `image` the palette of only the colours it shows, in
/// the order ImageMagick's quantizer lists them (black first), in the RGB
/// colour space: what the GIF writer would otherwise make of it with a full
/// quantize of its own.
void KeepOnlyTheColoursShown(Magick::Image& image, const BlackAndWhitePixels& pixels);

/// The WBMP file (type 0) of the pixels: white is 1, rows padded to whole bytes.
std::string EncodeWbmp(const BlackAndWhitePixels& pixels);

}  // namespace tellmar::components
