// One HTML Tidy configuration and the cleaning of HTML into XHTML that parses as XML.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/HResult.h"

namespace tellmar::components {

/// Options, an error file and the cleaning over libtidy. Every libtidy call of the module
/// runs under one lock: libtidy keeps some state of its own process-wide.
class TidyCleaner {
 public:
  TidyCleaner();
  TidyCleaner(const TidyCleaner&) = delete;
  TidyCleaner& operator=(const TidyCleaner&) = delete;
  ~TidyCleaner();

  /// Options from a Tidy configuration file, applied whole or not at all.
  HRESULT LoadConfig(const std::string& path);
  /// One option by name; E_INVALIDARG when Tidy does not take it.
  HRESULT SetOption(const std::string& name, const std::string& value);
  /// The file each cleaning writes its messages to; empty for none.
  void SetErrorFile(const std::string& path);
  /// `html` cleaned into XHTML in `*cleaned`; E_FAIL when Tidy meets errors or the result
  /// does not parse as XML.
  HRESULT Clean(std::string_view html, std::string* cleaned);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tellmar::components
