// Decoding WBMP (type 0, black and white) pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "Box.h"

namespace tellmar::htmledit {

/// Decodes a type 0 WBMP: one bit per pixel, rows padded to whole bytes,
/// 1 white and 0 black. Nothing when the data is not such a picture, is cut
/// short, or is wider or taller than `maxSide` or larger than `maxPixels`.
std::optional<DecodedImage> DecodeWbmp(std::string_view bytes, int maxSide, long maxPixels);

}  // namespace tellmar::htmledit
