// Pictures of a page: where a source may be read from, decoding with size limits, and a cache.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Box.h"

namespace tellmar::htmledit {

/// Loads the pictures an IMG names. Only local files inside the allowed
/// folders are read; remote sources, sources with variables ("$(x)") and
/// anything that leaves the folders (through "..", or a link) give no
/// picture, and the layout shows the alt box instead. Decoding refuses
/// files and pictures over the size limits.
class ImageLoader {
 public:
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  static constexpr int kMaxSide = 8192;
  static constexpr long kMaxPixels = 16L << 20;

  /// The folders pictures may come from (page folder first; relative
  /// sources are read against it unless the page names a base); false
  /// when they are the ones already set.
  bool SetFolders(std::vector<std::string> folders);
  /// The page's base (`<base href>`): a file URL or an absolute path.
  void SetBase(std::string_view href);

  /// The picture for `src`, or null.
  std::shared_ptr<DecodedImage> Load(std::string_view src);
  /// The local path `src` names when it is allowed ("" when not).
  std::string Resolve(std::string_view src) const;

 private:
  struct Cached {
    long long stamp = 0;
    std::shared_ptr<DecodedImage> image;
  };
  std::vector<std::string> folders_;  // canonical, with a trailing slash
  std::string base_;                  // a folder with a trailing slash, or ""
  std::unordered_map<std::string, Cached> cache_;
};

/// Decodes PNG, GIF (first frame), JPEG or WBMP data within the limits.
std::shared_ptr<DecodedImage> DecodeImage(std::string_view bytes);

}  // namespace tellmar::htmledit
