// Navigation tasks: construction from attribute texts and deep copies.
#include "simcommon/Task.h"

#include <cctype>

namespace tellmar::sim {

// Builds and copies navigation tasks, using a prefix test that ignores case to turn attribute
// texts into flags. The test looks at the start only, so "POSTAL" passes for "post", and an empty
// prefix fits any text. A task owns its goTarget, which stays null when only a kind is given.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

}  // namespace tellmar::sim

using tellmar::sim::StartsWithNoCase;

CTask::CTask(int kind) : kind(kind) {}

CTask::CTask(int kind, std::string_view href, std::string_view method, std::string_view sendReferer,
             std::string_view acceptCharset)
    : kind(kind), goTarget(std::make_unique<CNameValuePair>()) {
  goTarget->name = href;
  // Any method that does not start with "post" gives 0, including an empty one.
  goTarget->number = StartsWithNoCase(method, "post") ? 1 : 0;
  goTarget->flag = StartsWithNoCase(sendReferer, "true") ? 1 : 0;
  goTarget->value = acceptCharset;
}

CTask::CTask(const CTask& other)
    : kind(other.kind),
      goTarget(other.goTarget ? std::make_unique<CNameValuePair>(*other.goTarget) : nullptr),
      variables(other.variables) {}

CTask& CTask::operator=(const CTask& other) {
  if (this != &other) {
    kind = other.kind;
    // Cloned, as the unique_ptr cannot be shared; later changes to one task do not reach the
    // other.
    goTarget = other.goTarget ? std::make_unique<CNameValuePair>(*other.goTarget) : nullptr;
    variables = other.variables;
  }
  return *this;
}

CTask::~CTask() = default;
