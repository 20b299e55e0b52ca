// The program's own version information, as built into it.
#pragma once

#include "base/WinTypes.h"
#include "model/services/VersionInfo.h"

/// Fills `info` with the twelve version values the program was built with.
/// Always TRUE: the values are part of the program.
BOOL LoadProgramVersionInfo(CVersionInfo& info);
