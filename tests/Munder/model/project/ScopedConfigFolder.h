// Points the per-user configuration folder at a test's own folder, and back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// The environment belongs to the whole process, so overlapping objects must end in reverse order
// to restore the right value.
class ScopedConfigFolder {
 public:
  explicit ScopedConfigFolder(const std::string& folder) {
    if (const char* old = std::getenv("TELLMAR_CONFIG_DIR")) previous_ = old;
    ::setenv("TELLMAR_CONFIG_DIR", folder.c_str(), 1);
  }
  ~ScopedConfigFolder() {
    if (previous_) {
      ::setenv("TELLMAR_CONFIG_DIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("TELLMAR_CONFIG_DIR");
    }
  }
  // A copy would restore the variable a second time.
  ScopedConfigFolder(const ScopedConfigFolder&) = delete;
  ScopedConfigFolder& operator=(const ScopedConfigFolder&) = delete;

 private:
  // Empty if the variable was not set, which differs from set to empty text; the destructor then
  // removes it.
  std::optional<std::string> previous_;
};
