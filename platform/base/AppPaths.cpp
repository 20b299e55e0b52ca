/*
 * Finds the folders the program runs from, takes modules from and keeps its configuration and
 * cache in. Each lookup tries its own TELLMAR_ variable first, where an empty value counts as
 * unset; otherwise modules fall back to the install folder, and configuration and cache to the XDG
 * folders or to HOME. No folder is created or checked here.
 */
#include "base/AppPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tellmar {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : fallback;
}

// A lone "/" stays, being the root.
std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

std::string InstallFolder() {
  if (const char* v = std::getenv("TELLMAR_INSTALL_DIR"); v && *v) return WithoutTrailingSlash(v);
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return WithoutTrailingSlash(std::filesystem::current_path(ec).string());
  return exe.parent_path().string();
}

std::string ModuleFolder() {
  if (const char* v = std::getenv("TELLMAR_MODULE_DIR"); v && *v) return WithoutTrailingSlash(v);
  return InstallFolder();
}

std::string ConfigFolder() {
  if (const char* v = std::getenv("TELLMAR_CONFIG_DIR"); v && *v) return WithoutTrailingSlash(v);
  std::string base = EnvOr("XDG_CONFIG_HOME", "");
  // A relative XDG value is ignored, as the XDG rules ask: "conf" gives $HOME/.config.
  if (base.empty() || base[0] != '/') base = EnvOr("HOME", "/tmp") + "/.config";
  return WithoutTrailingSlash(base) + "/Zorvek/Tellmar";
}

std::string CacheFolder() {
  if (const char* v = std::getenv("TELLMAR_CACHE_DIR"); v && *v) return WithoutTrailingSlash(v);
  std::string base = EnvOr("XDG_CACHE_HOME", "");
  if (base.empty() || base[0] != '/') base = EnvOr("HOME", "/tmp") + "/.cache";
  return WithoutTrailingSlash(base) + "/Zorvek/Tellmar";
}

}  // namespace tellmar
