/*
 * Prepares the surroundings of page document tests: environment variables that lead to fixture
 * data and to a fresh config folder, and a fake shell with a loaded catalogue. SetUp keeps the old
 * variables and TearDown puts them back, with a registry reset after each change of folder or
 * shell. Page writes a file and its entry for a test to open; ReadBack, Messages and Markup show
 * what the document made of it.
 */
#include "PageDocFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "registry/RegistryHives.h"

namespace tellmar::test {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  // getenv gives null for an unset variable, which a std::string cannot be built from.
  return v ? v : "";
}

void Restore(const char* name, const std::string& value) {
  // Env turns an unset variable into an empty string, so an empty value is restored by unsetting.
  if (value.empty()) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value.c_str(), 1);
  }
}

}  // namespace

void PageDocTest::SetUp() {
  savedInstall_ = Env("TELLMAR_INSTALL_DIR");
  savedConfig_ = Env("TELLMAR_CONFIG_DIR");
  config_ = std::make_unique<testing::TempDir>("pagedoc-config");
  project_ = std::make_unique<testing::TempDir>("pagedoc-project");
  ::setenv("TELLMAR_INSTALL_DIR", (std::string(TELLMAR_FIXTURES_DIR) + "/install").c_str(), 1);
  ::setenv("TELLMAR_CONFIG_DIR", config_->Str().c_str(), 1);
  RegistryReset();
  shell_ = std::make_unique<FakeShell>();
  shell_->app.projectPath = project_->Str() + "/Test.zpj";
  shell_->app.projectName = "Test";
  ASSERT_TRUE(catalogue.LoadPlatforms());
  ASSERT_TRUE(catalogue.LoadTransformers());
  shell_->app.catalogue = &catalogue;
}

void PageDocTest::TearDown() {
  shell_.reset();
  RegistryReset();
  Restore("TELLMAR_INSTALL_DIR", savedInstall_);
  Restore("TELLMAR_CONFIG_DIR", savedConfig_);
  project_.reset();
  config_.reset();
}

FakePageEntry& PageDocTest::Page(const std::string& name, const std::string& bytes, DWORD type) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the entry is handed out.
  std::ofstream(PathOf(name), std::ios::binary) << bytes;
  auto entry = std::make_unique<FakePageEntry>();
  entry->type = type;
  entry->fullPath = PathOf(name);
  entry->relativePath = name;
  entries_.push_back(std::move(entry));
  // The entry is on the heap, so this reference stays good when later calls make entries_ grow.
  return *entries_.back();
}

std::string PageDocTest::ReadBack(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> PageDocTest::Messages() const {
  std::vector<std::string> texts;
  for (const auto& m : shell_->prompter.messages) texts.push_back(m.text);
  return texts;
}

std::string PageDocTest::Markup(const CMunderDoc& doc) const {
  std::string text;
  doc.GetMarkup(text);
  return text;
}

}  // namespace tellmar::test
