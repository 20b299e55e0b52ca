#include "ErrorCollector.h"

#include <libxml/globals.h>

namespace tellmar::xml::detail {
namespace {

// A runaway document can raise errors without end; the first few say enough.
constexpr std::size_t kMaxErrors = 32;

void IgnoreGeneric(void*, const char*, ...) {}

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

ErrorCollector::ErrorCollector()
    : previousStructured_(xmlStructuredError),
      previousStructuredContext_(xmlStructuredErrorContext),
      previousGeneric_(xmlGenericError),
      previousGenericContext_(xmlGenericErrorContext) {
  xmlSetStructuredErrorFunc(this, &ErrorCollector::OnStructured);
  xmlSetGenericErrorFunc(nullptr, &IgnoreGeneric);
}

ErrorCollector::~ErrorCollector() {
  xmlSetStructuredErrorFunc(previousStructuredContext_, previousStructured_);
  xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
  // libxml2 also keeps a copy of the thread's last error, which nothing here
  // reads: dropped, so that a call leaves no allocation of its own behind.
  xmlResetLastError();
}

void ErrorCollector::Add(int level, std::string message, int line, int column) {
  if (errors_.size() >= kMaxErrors) return;
  errors_.push_back({level, std::move(message), line, column});
}

const CapturedError* ErrorCollector::FirstAtLeast(int level) const {
  for (const auto& e : errors_) {
    if (e.level >= level) return &e;
  }
  return nullptr;
}

void ErrorCollector::OnStructured(void* self, xmlErrorPtr error) {
  if (self == nullptr || error == nullptr) return;
  static_cast<ErrorCollector*>(self)->Add(error->level, Trimmed(error->message), error->line, error->int2);
}

}  // namespace tellmar::xml::detail
