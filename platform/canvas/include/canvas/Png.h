// PNG files of a canvas, for golden pictures in tests and for looking at what was drawn.
#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"
#include "canvas/Canvas.h"

namespace tellmar::canvas {

/// The canvas as an 8-bit RGB PNG.
Result<std::string> EncodePng(const Canvas& canvas);
/// Writes the canvas as a PNG file, replacing the file.
Status WritePng(const Canvas& canvas, const std::string& path);
/// A 32-bit canvas from PNG bytes (transparent pixels over white).
Result<Canvas> DecodePng(std::string_view bytes);
Result<Canvas> ReadPng(const std::string& path);

}  // namespace tellmar::canvas
