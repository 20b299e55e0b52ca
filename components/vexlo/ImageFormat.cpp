// Format recognition by signature and by extension.
#include "ImageFormat.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace tellmar::components {

namespace {

// Picks an image format from bytes, from a path, or turns it into a coder name. FormatOfContent
// tries the fixed signatures first and leaves WBMP to IsWbmp, which has to parse the header and
// check the file's length instead. FormatOfFileName looks at the text of the path alone and opens
// nothing. The functions keep no state, and both recognisers answer nullopt for a format they do
// not know.
bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

// A WBMP multi-byte integer (7 bits a byte, high bit set on all but the last) at `*pos`.
std::optional<std::uint32_t> MultiByte(std::string_view bytes, std::size_t* pos) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4 && *pos < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[(*pos)++]);
    // Each byte appends its low 7 bits: 0x81 0x48 gives 1, then 1 * 128 + 72 = 200. Four bytes
    // make 28 bits at most, so the value cannot overflow.
    value = (value << 7) | (b & 0x7Fu);
    if ((b & 0x80u) == 0) return value;
  }
  return std::nullopt;  // cut off, or wider than any real image
}

bool IsWbmp(std::string_view bytes) {
  std::size_t pos = 0;
  std::optional<std::uint32_t> type = MultiByte(bytes, &pos);
  if (!type || *type != 0 || pos >= bytes.size()) return false;
  if (bytes[pos++] != '\0') return false;  // fixed header: no extension headers
  std::optional<std::uint32_t> width = MultiByte(bytes, &pos);
  std::optional<std::uint32_t> height = MultiByte(bytes, &pos);
  if (!width || !height || *width == 0 || *height == 0) return false;
  // Ten pixels take (10 + 7) / 8 = 2 bytes a row, so a height of 4 needs 8 bytes. The cast keeps
  // the product in 64 bits.
  std::uint64_t data = (static_cast<std::uint64_t>(*width) + 7) / 8 * *height;
  return bytes.size() - pos == data;
}

}  // namespace

std::optional<ImageFormat> FormatOfContent(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (StartsWith(bytes, "GIF87a"sv) || StartsWith(bytes, "GIF89a"sv)) return ImageFormat::Gif;
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n"sv)) return ImageFormat::Png;
  if (StartsWith(bytes, "\xFF\xD8\xFF"sv)) return ImageFormat::Jpeg;
  if (StartsWith(bytes, "BM"sv) && bytes.size() > 26) return ImageFormat::Bmp;
  if (IsWbmp(bytes)) return ImageFormat::Wbmp;
  return std::nullopt;
}

std::optional<ImageFormat> FormatOfFileName(std::string_view path) {
  // The folder part goes first, so "a.b/file" has no extension rather than "b/file".
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string ext;
  for (char c : name.substr(dot + 1)) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "gif") return ImageFormat::Gif;
  if (ext == "png") return ImageFormat::Png;
  if (ext == "jpg" || ext == "jpeg") return ImageFormat::Jpeg;
  if (ext == "bmp") return ImageFormat::Bmp;
  if (ext == "wbmp") return ImageFormat::Wbmp;
  return std::nullopt;
}

const char* CoderName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Gif: return "GIF";
    case ImageFormat::Png: return "PNG";
    case ImageFormat::Jpeg: return "JPEG";
    case ImageFormat::Bmp: return "BMP";
    case ImageFormat::Wbmp: return "WBMP";
  }
  return "";
}

}  // namespace tellmar::components
