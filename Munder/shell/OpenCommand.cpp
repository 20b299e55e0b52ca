// The open command a second start of the program sends the running one: [open("path")].
#include "shell/OpenCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {
constexpr std::string_view kOpenPrefix = "[open(\"";
}

std::string MakeOpenCommand(const std::string& path) { return std::string(kOpenPrefix) + path + "\")]"; }

OpenCommand ParseOpenCommand(std::string_view command) {
  OpenCommand result;
  if (command.substr(0, kOpenPrefix.size()) != kOpenPrefix) return result;
  result.isOpen = true;
  const std::string_view rest = command.substr(kOpenPrefix.size());
  const std::size_t quote = rest.find('"');
  if (quote != std::string_view::npos) result.path = std::string(rest.substr(0, quote));
  return result;
}

std::optional<std::string> CheckOpenPath(const std::string& path) {
  // A NUL would end the name the system sees before the one checked here.
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return std::nullopt;
  const std::string normal = std::filesystem::path(path).lexically_normal().string();
  struct stat info {};
  if (::stat(normal.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (::access(normal.c_str(), R_OK) != 0) return std::nullopt;
  return normal;
}
