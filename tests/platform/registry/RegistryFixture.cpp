/*
 * Gives each registry test a folder tree of its own and wraps file access and the Reg* calls in
 * short helpers. SetUp builds the tree, publishes its paths through the environment and only then
 * resets the registry, so hives loaded afterwards belong to this test. TearDown resets again
 * before it removes the tree. The query helper turns failures into text, which lets a test check a
 * value or an error with one comparison.
 */
#include "RegistryFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "registry/RegistryHives.h"

namespace fs = std::filesystem;

namespace tellmar::test {

void RegistryFixture::SetUp() {
  const char* tmp = std::getenv("TELLMAR_TEST_TMP");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite, test name and process id keep tests that run at the same time apart, as in
  // /tmp/registry-RegTool-SomeTest-1234. An empty variable counts as unset.
  root_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/registry-" + info->test_suite_name() + "-" + info->name() + "-" +
          std::to_string(::getpid());
  // A run that ended early may have left a folder under the same name; its files would otherwise
  // be taken for this test's hives.
  fs::remove_all(root_);
  configDir_ = root_ + "/config";
  installDir_ = root_ + "/install";
  fs::create_directories(configDir_);
  // The seed file lives in this subfolder, and WriteText does not create folders.
  fs::create_directories(installDir_ + "/registry");
  ::setenv("TELLMAR_CONFIG_DIR", configDir_.c_str(), 1);
  ::setenv("TELLMAR_INSTALL_DIR", installDir_.c_str(), 1);
  // Has to follow the two setenv calls, so that nothing loaded from earlier folders is used with
  // the new ones.
  RegistryReset();
}

void RegistryFixture::TearDown() {
  RegistryReset();
  std::error_code ec;
  // The overload with an error code does not throw, so a failed removal does not fail the test.
  fs::remove_all(root_, ec);
}

std::vector<std::string> RegistryFixture::ConfigFilesStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(configDir_)) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only at the start of the name. An empty prefix
    // matches every entry; the order of the results is unspecified.
    if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
  }
  return found;
}

void RegistryFixture::WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // A failed assertion here returns from this helper only; the calling test goes on.
  ASSERT_TRUE(out.good()) << path;
}

std::string RegistryFixture::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  // A file that cannot be opened gives an empty string, the same as an empty file.
  buffer << in.rdbuf();
  return buffer.str();
}

bool RegistryFixture::Exists(const std::string& path) { return fs::exists(path); }

HKEY RegistryFixture::Create(HKEY root, const char* path, REGSAM access) {
  HKEY key = nullptr;
  // ASSERT cannot be used in a function that returns a value, so a failure is recorded and the
  // test continues. The caller owns the handle and has to close it.
  EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << path;
  return key;
}

LONG RegistryFixture::SetString(HKEY key, const char* name, const std::string& text, DWORD type) {
  // The size counts the terminating NUL, so "abc" is passed as 4 bytes.
  return RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

LONG RegistryFixture::SetDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::string RegistryFixture::QueryString(HKEY key, const char* name) {
  DWORD type = 0, size = 0;
  // The first call has no buffer and only learns type and size; the second one fills a string of
  // that size.
  LONG rc = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return "<error " + std::to_string(rc) + ">";
  if (type != REG_SZ && type != REG_EXPAND_SZ) return "<type " + std::to_string(type) + ">";
  std::string text(size, '\0');
  rc = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
  if (rc != ERROR_SUCCESS) return "<error " + std::to_string(rc) + ">";
  // Testing for zero first keeps size - 1 from wrapping around. The resize below then drops the
  // one NUL, so 4 stored bytes give a text of 3.
  if (size == 0 || text[size - 1] != '\0') return "<not terminated>";
  text.resize(size - 1);
  return text;
}

std::vector<std::string> RegistryFixture::SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // On entry cch is the room in the buffer, on return the length without the NUL, so it is set
    // afresh on each pass.
    DWORD cch = sizeof name;
    const LONG rc = RegEnumKeyEx(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(rc, ERROR_SUCCESS);
    // EXPECT does not stop the loop. Without this break an error that repeats would keep it
    // running.
    if (rc != ERROR_SUCCESS) break;
    names.emplace_back(name, cch);
  }
  return names;
}

}  // namespace tellmar::test
