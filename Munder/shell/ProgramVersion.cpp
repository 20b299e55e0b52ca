// The program's own version information, as built into it.
#include "shell/ProgramVersion.h"

#include <array>
#include <string>

#include "shell/BuildVersion.h"

BOOL LoadProgramVersionInfo(CVersionInfo& info) {
  std::array<std::string, CVersionInfo::kValueCount> values;
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = tellmar::version::kValues[i];
  info = CVersionInfo(std::move(values));
  return TRUE;
}
