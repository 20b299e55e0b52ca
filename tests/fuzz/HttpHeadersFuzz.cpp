// Fuzz target: a server's head as the downloads read it, line by line, and HTTP dates.
//
// What must hold: a Content-Length is kept only as the number its digits
// spell; every date the program would write reads back as the same second.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "net/HttpsFetcher.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
namespace net = tellmar::net;

namespace {

// The date in the form servers send (RFC 7231, IMF-fixdate).
std::string ImfDate(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text;
}

void CheckLength(std::string_view line, const net::HttpsHead& head) {
  if (!head.contentLength) return;
  const std::size_t colon = line.find(':');
  Check(colon != std::string_view::npos, "a length comes from a header line");
  std::uint64_t digits = 0;
  for (const char c : line.substr(colon + 1)) {
    if (c >= '0' && c <= '9') digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  }
  Check(digits == *head.contentLength, "a length is the number its digits spell");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = AsText(data, size);
  net::HttpsHead head;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    net::HttpsHead single;
    net::ReadHttpHeaderLine(line, single);
    CheckLength(line, single);
    net::ReadHttpHeaderLine(line, head);
    (void)net::ParseHttpDate(line);
  }
  (void)net::ParseHttpDate(head.lastModified);
  (void)net::ParseHttpDate(head.expires);

  // A second from the input, within the years four digits hold.
  std::uint64_t seconds = 0;
  for (std::size_t i = 0; i < size && i < 8; ++i) seconds = seconds << 8 | data[i];
  const auto when = static_cast<std::time_t>(seconds % 253402300800ULL);  // up to 9999-12-31
  const auto parsed = net::ParseHttpDate(ImfDate(when));
  Check(parsed && *parsed == static_cast<std::int64_t>(when), "a date reads back as the same second");
  return 0;
}
