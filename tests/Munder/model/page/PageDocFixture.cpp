/*
 * Builds and tears down the surroundings a page test runs in: temporary folders, environment
 * variables, a reset registry and a fake shell pointing at the loaded catalogue. Tests then put
 * page files into the project folder through Page, open them, and compare the disk or the mark-up
 * afterwards. SetUp must run first, since the paths come from the project folder it creates.
 */
#include "PageDocFixture.h"

#include <fstream>
#include <iterator>

#include "registry/RegistryHives.h"

namespace tellmar::test {

void PageDocTest::SetUp() {
  config_ = std::make_unique<testing::TempDir>("pagedoc-config");
  project_ = std::make_unique<testing::TempDir>("pagedoc-project");
  environment_ = std::make_unique<testing::ScopedEnvironment>();
  environment_->Set("TELLMAR_INSTALL_DIR", installFolder_);
  environment_->Set("TELLMAR_CONFIG_DIR", config_->Str());
  RegistryReset();
  shell_ = std::make_unique<FakeShell>();
  shell_->app.projectPath = project_->Str() + "/Test.zpj";
  shell_->app.projectName = "Test";
  ASSERT_TRUE(catalogue.LoadPlatforms());
  ASSERT_TRUE(catalogue.LoadTransformers());
  shell_->app.catalogue = &catalogue;
}

void PageDocTest::TearDown() {
  // The shell goes first because it points at the project's catalogue; the folders go last, after
  // the environment that names one of them.
  shell_.reset();
  RegistryReset();
  environment_.reset();
  project_.reset();
  config_.reset();
}

FakePageEntry& PageDocTest::Page(const std::string& name, const std::string& bytes, DWORD type) {
  std::ofstream(PathOf(name), std::ios::binary) << bytes;
  auto entry = std::make_unique<FakePageEntry>();
  entry->type = type;
  entry->fullPath = PathOf(name);
  entry->relativePath = name;
  // Each entry has its own allocation, so references from earlier calls stay valid when the vector
  // grows.
  entries_.push_back(std::move(entry));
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
