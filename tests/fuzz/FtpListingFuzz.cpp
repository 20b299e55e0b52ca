// Fuzz target: directory listings as FTP servers send them (MLSD, and LIST in the Unix and DOS forms).
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "FtpListParser.h"
#include "FuzzSupport.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
namespace net = tellmar::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  for (const net::FtpEntry& entry : net::detail::ParseMlsd(text)) {
    Check(!entry.name.empty(), "an MLSD entry has a name");
  }
  // A fixed "now", so that a replay decides as the run that found the input.
  const std::chrono::sys_seconds now{std::chrono::seconds{1700000000}};
  for (const net::FtpEntry& entry : net::detail::ParseList(text, now)) {
    Check(!entry.name.empty(), "a LIST entry has a name");
  }
  return 0;
}
