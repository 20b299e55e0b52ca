// The environment a test binary needs when it is run by hand, outside CTest.
//
// CTest sets TELLMAR_INSTALL_DIR, TELLMAR_MODULE_DIR, TELLMAR_CONFIG_DIR and TELLMAR_TEST_TMP for
// every test. A binary started directly gets the same values here, before
// any test runs: the staged install folder of its own build, and private
// folders for the registry hives and temporary files (never the user's own
// configuration). A value already set is kept.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool IsFolder(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

struct TestEnvironment {
  TestEnvironment() {
    ::setenv("TELLMAR_INSTALL_DIR", TELLMAR_TEST_INSTALL_DIR, 0);
    ::setenv("TELLMAR_MODULE_DIR", TELLMAR_TEST_INSTALL_DIR, 0);
    ::setenv("TELLMAR_CONFIG_DIR", TELLMAR_TEST_CONFIG_DIR, 0);
    ::setenv("TELLMAR_TEST_TMP", TELLMAR_TEST_TMP_DIR, 0);
    const char* install = std::getenv("TELLMAR_INSTALL_DIR");
    const std::string hive = std::string(install) + "/registry/HKEY_LOCAL_MACHINE.xml";
    struct stat st {};
    if (!IsFolder(install) || ::stat(hive.c_str(), &st) != 0) {
      std::fprintf(stderr,
                   "Tests need the staged install folder, which is missing: %s has no "
                   "registry/HKEY_LOCAL_MACHINE.xml.\nBuild the target stage_data (cmake --build %s "
                   "--target stage_data) or point TELLMAR_INSTALL_DIR at an install folder.\n",
                   install, TELLMAR_BINARY_DIR);
    }
  }
};

const TestEnvironment kEnvironment;

}  // namespace
