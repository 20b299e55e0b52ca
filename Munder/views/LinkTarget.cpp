// Reading a link's href into the page file and card it names.
#include "views/LinkTarget.h"

#include "net/Url.h"
#include "views/MarkupScan.h"

// Percent-decodes an href and sorts it into Http, Local or Invalid; a local one is split at the
// first '#' and its path made absolute against the folder of pageFile.
LinkTarget ResolveLinkTarget(std::string_view href, std::string_view pageFile) {
  LinkTarget target;
  const std::string text = tellmar::net::PercentDecode(href);
  if (text.size() > kMaxLinkLength) return target;
  if (FindNoCase(text.c_str(), "http:", 0, false) >= 0) {
    target.kind = LinkTarget::Kind::Http;
    return target;
  }
  target.kind = LinkTarget::Kind::Local;
  const std::size_t hash = text.find('#');
  std::string path = text.substr(0, hash);
  if (hash != std::string::npos) target.fragment = text.substr(hash + 1);
  // A bare "#two" stays Local with an empty path and the fragment "two".
  if (path.empty()) return target;

  if (FindNoCase(path.c_str(), "file://", 0, false) == 0) path.erase(0, 7);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  while (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) {
    // "file://" or "/" alone names no file.
    target.kind = LinkTarget::Kind::Invalid;
    return target;
  }
  if (path.front() != '/') {
    const std::size_t slash = pageFile.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : pageFile.substr(0, slash);
    // "b.wml" on page "/a/x.wml" gives "/a/b.wml"; a pageFile without a slash gives "/b.wml".
    path = std::string(folder) + "/" + path;
  }
  target.path = std::move(path);
  return target;
}
