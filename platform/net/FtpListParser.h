// Reading directory listings as servers send them: MLSD facts, or LIST in the Unix or DOS form.
#pragma once

#include <chrono>
#include <string_view>
#include <vector>

#include "net/FtpListing.h"

namespace tellmar::net::detail {

/// Entries of an MLSD answer. "." and ".." (cdir, pdir) and lines that do
/// not parse are left out.
std::vector<FtpEntry> ParseMlsd(std::string_view text);

/// Entries of a LIST answer, line by line in the Unix ("ls -l") or the DOS
/// form. Unix dates that show a time instead of a year fall in the year up to
/// `now`. Times are read as UTC: LIST does not say the server's zone.
std::vector<FtpEntry> ParseList(std::string_view text, std::chrono::sys_seconds now);

}  // namespace tellmar::net::detail
