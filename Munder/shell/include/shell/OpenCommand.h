// The open command a second start of the program sends the running one: [open("path")].
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The command that asks the running program to open `path` as a project.
std::string MakeOpenCommand(const std::string& path);

/// What a command text holds.
struct OpenCommand {
  bool isOpen = false;  ///< begins with exactly [open(" (case counts)
  /// With isOpen: the path up to the next double quote, or nothing when
  /// there is no closing quote.
  std::optional<std::string> path;
};
OpenCommand ParseOpenCommand(std::string_view command);

/// Whether a path handed over by another process may be opened as a
/// project: absolute once normalised, without a NUL character, naming a
/// regular file this user can read. The normalised path, or nothing.
std::optional<std::string> CheckOpenPath(const std::string& path);
