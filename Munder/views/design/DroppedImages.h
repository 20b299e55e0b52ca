// Pictures dropped onto a page: which files are pictures, the reference the page uses and the mark-up that shows one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// A file name whose extension is a picture format the views and the
/// simulators show (WBMP, PNG, GIF, JPEG, BMP; compared without case).
bool IsImageFileName(std::string_view path);

/// The reference a page in `pageFolder` uses for the picture `file`: the
/// relative path ('/' separated) when the file lies inside `projectFolder`
/// (or, with no project, inside the page's folder); otherwise the file is
/// copied into the page's folder first, under a free name when a different
/// file already has its name (nothing is ever overwritten), and its name is
/// the reference. None when the file cannot be read or copied.
std::optional<std::string> ImageReferenceForFile(const std::string& file, const std::string& pageFolder,
                                                 const std::string& projectFolder);

/// The picture element for `reference`, the reference escaped for the
/// attribute so that no file name can add attributes or elements.
std::string ImageMarkup(std::string_view reference);
