// The decoders behind DecodeRgba, one per format; each checks the size its header gives before allocating.
#pragma once

#include <string_view>

#include "base/Result.h"
#include "canvas/PictureDecode.h"

namespace tellmar::canvas::codecs {

/// Ok when a picture of `width` x `height` is within the limits (and not empty).
Status CheckSize(long width, long height, const PictureLimits& limits);
/// A transparent black picture of that size; call CheckSize first.
RgbaPicture MakePicture(int width, int height, PictureFormat format);

Result<RgbaPicture> DecodeBmp(std::string_view bytes, const PictureLimits& limits);
Result<RgbaPicture> DecodeGif(std::string_view bytes, const PictureLimits& limits);
Result<RgbaPicture> DecodeJpeg(std::string_view bytes, const PictureLimits& limits);
Result<RgbaPicture> DecodePng(std::string_view bytes, const PictureLimits& limits);
Result<RgbaPicture> DecodeWbmpBytes(std::string_view bytes, const PictureLimits& limits);

/// The failure every decoder gives for data it cannot read.
Status Unreadable();

}  // namespace tellmar::canvas::codecs
