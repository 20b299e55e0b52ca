// The hive files behind the registry calls: problems met while loading them, and dropping what is loaded.
#pragma once

#include <string>
#include <vector>

namespace tellmar {

/// A hive file that could not be read. The program starts from the machine
/// seed (or from nothing) instead and never writes over the broken file.
struct RegistryLoadProblem {
  std::string path;     ///< the hive file
  std::string message;  ///< the system's or the parser's text, with the line
  /// Where the broken file was kept ("<path>.broken-<YYYYMMDD-HHMMSS>");
  /// empty when it was left in place (the read-only seed, or a rename that
  /// failed: that hive then refuses writes until the file is repaired).
  std::string keptAs;
};

/// Every hive file problem met since start-up (or since RegistryReset), in
/// the order met; the shell shows them once the main window is up. Loads
/// every hive not loaded yet first, so nothing broken goes unreported.
std::vector<RegistryLoadProblem> RegistryLoadProblems();

/// Forgets every loaded hive and the problem list, so the next registry call
/// reads the files again from the folders the environment names now
/// ($TELLMAR_CONFIG_DIR, $TELLMAR_INSTALL_DIR). Open keys stay usable.
void RegistryReset();

}  // namespace tellmar
