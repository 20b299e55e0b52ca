// Collects what libxml2 reports during one call on this thread, instead of printing it.
#pragma once

#include <libxml/xmlerror.h>

#include <string>
#include <vector>

namespace tellmar::xml::detail {

struct CapturedError {
  int level = 0;  ///< XML_ERR_WARNING, XML_ERR_ERROR or XML_ERR_FATAL
  std::string message;
  int line = 0;
  int column = 0;
};

/// While alive, every error libxml2 raises on this thread lands here (the
/// handlers are per thread and put back afterwards), so parses on other
/// threads and other users of libxml2 are not disturbed.
class ErrorCollector {
 public:
  ErrorCollector();
  ~ErrorCollector();
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;

  void Add(int level, std::string message, int line, int column);
  /// The first error of at least `level`, or nullptr.
  const CapturedError* FirstAtLeast(int level) const;
  /// Everything reported, in order (the first 32).
  const std::vector<CapturedError>& All() const { return errors_; }

 private:
  static void OnStructured(void* self, xmlErrorPtr error);

  std::vector<CapturedError> errors_;
  xmlStructuredErrorFunc previousStructured_;
  void* previousStructuredContext_;
  xmlGenericErrorFunc previousGeneric_;
  void* previousGenericContext_;
};

}  // namespace tellmar::xml::detail
