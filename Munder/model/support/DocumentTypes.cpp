// Which files the program opens as pages: the extensions of the DocTypes setting.
#include "model/support/DocumentTypes.h"

#include <strings.h>

#include <string_view>

#include "model/support/PathHelpers.h"

namespace {

// Tests a path's extension, ignoring case, against a semicolon-separated list by walking a view
// along the list without copying it; an empty list matches nothing.
bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

bool IsDocumentExtension(const std::string& docTypes, const std::string& path) {
  if (docTypes.empty()) return false;
  const std::string extension = GetFileExtension(path);
  if (SameNoCase(docTypes, extension)) return true;
  std::string_view rest = docTypes;
  while (true) {
    const std::size_t semicolon = rest.find(';');
    // Without a semicolon, `substr(0, npos)` takes everything left, so the last entry is compared
    // before the loop gives up.
    if (SameNoCase(rest.substr(0, semicolon), extension)) return true;
    if (semicolon == std::string_view::npos) return false;
    rest.remove_prefix(semicolon + 1);
  }
}
