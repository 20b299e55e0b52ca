// Decoding an image with one chosen coder, its depth in colours, and encoding it again at a
// depth: the image work of Vexlo, over ImageMagick (Magick++).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ImageFormat.h"
#include "base/HResult.h"

namespace tellmar::components {

/// A decoded image. Safe to use from any thread; each object from one at a time.
class DecodedImage {
 public:
  /// Decodes `bytes` with the coder of `format` and no other, so content can never reach
  /// ImageMagick's other coders or its delegates; only the first frame is kept. Width,
  /// height, pixel count and memory are limited for the whole process on first use.
  /// HRESULT_FROM_WIN32(ERROR_INVALID_DATA) when the bytes do not decode or break a limit.
  static HRESULT Decode(std::string_view bytes, ImageFormat format, std::unique_ptr<DecodedImage>* image);

  DecodedImage(const DecodedImage&) = delete;
  DecodedImage& operator=(const DecodedImage&) = delete;
  ~DecodedImage();

  /// The depth as a number of colours (see IVexlo::GetImageDepth).
  long Colours() const;

  /// The image in `format`, reduced to `colours` (0: as it is; WBMP is always 2).
  /// E_FAIL when the coder refuses the image.
  HRESULT Encode(ImageFormat format, long colours, std::string* bytes) const;

 private:
  struct Impl;
  explicit DecodedImage(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tellmar::components
