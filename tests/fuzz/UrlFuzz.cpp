// Fuzz target: URLs as the simulators read them: a reference resolved against a base, schemes, fragments, local paths.
//
// The input is a base and a reference split at the first newline. What must
// hold: a resolved URL keeps the length limit, reads back as itself (resolving
// an empty reference against it gives it again, less its fragment), keeps the
// reference's fragment, and a local path is absolute and holds no NUL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "net/Url.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
namespace net = tellmar::net;

namespace {

void CheckLocalPath(std::string_view url) {
  const auto path = net::LocalPathFromUrl(url);
  if (!path) return;
  Check(!path->empty() && path->front() == '/', "a local path is absolute");
  Check(path->find('\0') == std::string::npos, "a local path holds no NUL");
}

void CheckScheme(std::string_view url) {
  const std::string scheme = net::UrlScheme(url);
  for (const char c : scheme) Check(!(c >= 'A' && c <= 'Z'), "a scheme is given in lower case");
  Check(scheme.size() < url.size() || scheme.empty(), "a scheme is part of its URL");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  const std::size_t newline = text.find('\n');
  const std::string_view base = text.substr(0, newline);
  const std::string_view reference = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

  const auto [rest, fragment] = net::SplitFragment(reference);
  Check(std::string(rest) + std::string(fragment) == reference, "a URL is its part and its fragment");
  Check(net::PercentDecode(reference).size() <= reference.size(), "decoding never lengthens");
  CheckScheme(base);
  CheckLocalPath(base);
  CheckLocalPath(reference);

  const std::size_t limit = 64 + size % 64;
  const auto combined = net::CombineUrl(base, reference, limit);
  if (!combined) return 0;
  Check(combined->size() <= limit, "a resolved URL keeps the length limit");
  if (!fragment.empty()) Check(net::SplitFragment(*combined).second == fragment, "the reference's fragment is kept");
  CheckScheme(*combined);
  CheckLocalPath(*combined);
  const auto again = net::CombineUrl(*combined, "", limit);
  Check(again.has_value(), "a resolved URL resolves again");
  Check(*again == net::SplitFragment(*combined).first, "a resolved URL reads back as itself");
  return 0;
}
