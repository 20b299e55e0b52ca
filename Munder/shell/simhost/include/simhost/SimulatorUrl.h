// How the simulator host bar turns a URL a simulator asks for into a project path, and images into MIME types.
#pragma once

#include <string>
#include <string_view>

namespace tellmar::simhost {

/// The project path a simulator's request names, in a fixed order: a URL
/// that is not absolute (does not begin with '/') is joined to the folder of
/// `currentUrl` (the text before its last '/', or "/" without one); every
/// '\' becomes '/'; "." and ".." segments are resolved; then every %xx
/// before the first '?' or '#' is decoded. A full URL such as an http
/// address is not absolute here and is then found nowhere in the project.
std::string ResolveSimulatorUrl(std::string_view newUrl, std::string_view currentUrl);

}  // namespace tellmar::simhost

/// The content type served for a linked converted image, by the end of its
/// path (any case): ".bmp", ".gif", ".jpg" and ".jpeg", ".wbmp"; else empty.
std::string GetMimeTypeFromExtension(std::string_view path);
