// The link from a page to another entry of its project, as the page writes it.
#pragma once

#include <string>

namespace tellmar {

/// The path of `entryPath` relative to the folder of `pagePath` (both
/// absolute file paths), '/' between components, "." and ".." resolved, and
/// blanks written as %20 (nothing else escaped): "img/logo%20my.gif",
/// "../x.wml".
std::string RelativeLink(const std::string& pagePath, const std::string& entryPath);

}  // namespace tellmar
