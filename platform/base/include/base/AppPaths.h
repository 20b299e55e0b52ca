// Where the program's own folders are: the install folder and the per-user configuration folder.
#pragma once

#include <string>

namespace tellmar {

/// The install folder: $TELLMAR_INSTALL_DIR when set, else the folder that
/// holds the running program. No trailing slash.
std::string InstallFolder();

/// The folder of the program's modules (base/Module.h): $TELLMAR_MODULE_DIR
/// when set, else the install folder. No trailing slash.
std::string ModuleFolder();

/// The per-user configuration folder that holds the registry hives and
/// profile files: $TELLMAR_CONFIG_DIR when set, else
/// $XDG_CONFIG_HOME/Zorvek/Tellmar (~/.config/Zorvek/Tellmar when unset).
/// Not created here. No trailing slash.
std::string ConfigFolder();

/// The per-user cache folder for what the program downloads:
/// $TELLMAR_CACHE_DIR when set, else $XDG_CACHE_HOME/Zorvek/Tellmar
/// (~/.cache/Zorvek/Tellmar when unset). Not created here. No trailing slash.
std::string CacheFolder();

}  // namespace tellmar
