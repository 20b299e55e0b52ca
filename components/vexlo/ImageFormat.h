// The five image formats Vexlo reads and writes: recognised by content when reading, named
// by the file's extension when writing.
#pragma once

#include <optional>
#include <string_view>

namespace tellmar::components {

enum class ImageFormat { Gif, Png, Jpeg, Bmp, Wbmp };

/// The format whose signature `bytes` start with. WBMP, which has no signature, is taken
/// only for a type 0 header without extensions whose size matches the file exactly.
std::optional<ImageFormat> FormatOfContent(std::string_view bytes);

/// The format the extension of `path` names (case-insensitive), or nothing.
std::optional<ImageFormat> FormatOfFileName(std::string_view path);

/// ImageMagick's coder name for a format ("GIF", "PNG", …).
const char* CoderName(ImageFormat format);

}  // namespace tellmar::components
