// tellmar-make-sample FOLDER: writes the bundled sample project (data/Sample) into FOLDER.
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <string>

#include "SampleProject.h"
#include "model/testing/ScopedShellServices.h"
#include "shell/BuildVersion.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  // The source tree's data folder is the install folder here: the style
  // sheets may only be read from there. Their processor is the build's.
  ::setenv("TELLMAR_INSTALL_DIR", TELLMAR_SOURCE_DIR "/data", 1);
  ::setenv("TELLMAR_MODULE_DIR", TELLMAR_STAGE_DIR, 0);
  FakeShell shell;
  std::array<std::string, CVersionInfo::kValueCount> values;
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = tellmar::version::kValues[i];
  shell.app.versionInfo = CVersionInfo(values);
  shell.app.installPath = TELLMAR_SOURCE_DIR "/data";
  tellmar::Status written = sample_project::WriteSampleProject(argv[1]);
  if (!written.ok()) {
    std::fprintf(stderr, "%s\n", written.message().c_str());
    return 1;
  }
  return 0;
}
