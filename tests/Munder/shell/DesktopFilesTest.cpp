// The desktop integration that cmake --install lays out: the program's entry, the project file type and icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using tellmar::testing::ReadAll;

// Runs a real install as a child process into a temporary folder, then checks which files exist
// and searches two of them as plain text.
TEST(DesktopFiles, InstallPutsTheEntryTheFileTypeAndTheIconsWhereDesktopsLook) {
  tellmar::testing::TempDir root("install");
  const std::string destdir = root / "dest";
  tellmar::testing::ScopedEnvironment environment;
  // CMake puts DESTDIR in front of the prefix, so files meant for /usr/local land in
  // dest/usr/local and the machine's own folders stay untouched. It has to be set before Start for
  // the child to inherit it.
  environment.Set("DESTDIR", destdir);
  tellmar::test::ChildProcess install;
  ASSERT_TRUE(install.Start({TELLMAR_CMAKE, "--install", TELLMAR_BINARY_DIR, "--prefix", "/usr/local"}));
  auto status = install.Wait(std::chrono::seconds(120));
  ASSERT_TRUE(status.has_value());
  ASSERT_EQ(*status, 0);

  const fs::path share = fs::path(destdir) / "usr/local/share";
  const std::string entry = ReadAll((share / "applications/tellmar.desktop").string());
  const std::string types = ReadAll((share / "mime/packages/tellmar.xml").string());
  EXPECT_TRUE(fs::exists(share / "icons/hicolor/scalable/apps/tellmar.svg"));
  EXPECT_TRUE(fs::exists(share / "icons/hicolor/scalable/mimetypes/application-x-tellmar-project.svg"));
  EXPECT_TRUE(fs::exists(fs::path(destdir) / "usr/local/lib/tellmar/registry/HKEY_LOCAL_MACHINE.xml"));

  // The entry starts the program with the chosen file and names the type the MIME package defines.
  EXPECT_NE(entry.find("\nExec=tellmar %f\n"), std::string::npos);
  // The line breaks on both sides make the search match a whole line: an entry with
  // Icon=tellmar-small would fail.
  EXPECT_NE(entry.find("\nIcon=tellmar\n"), std::string::npos);
  EXPECT_NE(entry.find("\nMimeType=application/x-tellmar-project;\n"), std::string::npos);
  // The type's name has to agree across the files: the entry's MimeType, this declaration, and the
  // icon, whose file name has a hyphen for the slash.
  EXPECT_NE(types.find("<mime-type type=\"application/x-tellmar-project\">"), std::string::npos);
  EXPECT_NE(types.find("<glob pattern=\"*.zpj\"/>"), std::string::npos);
  EXPECT_NE(types.find("<generic-icon name=\"application-x-tellmar-project\"/>"), std::string::npos);
}

}  // namespace
