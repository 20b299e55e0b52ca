/*
 * Points two environment variables at a test's own folders, drops the registry hives held so far
 * and installs a fake shell, then undoes all of it. The variables are set before RegistryReset, so
 * hives loaded afterwards come from the new install folder. Between the two, MachineKey and
 * LoadTransformer give a test registry keys filled through SetText, while Parse, TextAt and Param
 * check XML results.
 */
#include "CatalogueFixture.h"

#include <cstdlib>

#include "registry/RegistryHives.h"

namespace tellmar::test {
namespace {

// Unset and empty variables both give "", and Restore turns "" back into unset.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void Restore(const char* name, const std::string& value) {
  if (value.empty()) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value.c_str(), 1);
  }
}

}  // namespace

// The size counts the closing NUL as well: "abc" is stored as 4 bytes.
LONG SetText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

std::string FixtureInstall() { return std::string(TELLMAR_FIXTURES_DIR) + "/install"; }

CatalogueTest::CatalogueTest(std::string installFolder) : installFolder_(std::move(installFolder)) {}

void CatalogueTest::SetUp() {
  savedInstall_ = Env("TELLMAR_INSTALL_DIR");
  savedConfig_ = Env("TELLMAR_CONFIG_DIR");
  // An empty folder means the install folder already in the environment is kept.
  if (installFolder_.empty()) installFolder_ = savedInstall_;
  configDir_ = std::make_unique<testing::TempDir>("catalogue");
  ::setenv("TELLMAR_INSTALL_DIR", installFolder_.c_str(), 1);
  ::setenv("TELLMAR_CONFIG_DIR", configDir_->Str().c_str(), 1);
  RegistryReset();
  shell_ = std::make_unique<FakeShell>();
}

// The private folder goes last, once no variable names it any more.
void CatalogueTest::TearDown() {
  shell_.reset();
  RegistryReset();
  Restore("TELLMAR_INSTALL_DIR", savedInstall_);
  Restore("TELLMAR_CONFIG_DIR", savedConfig_);
  configDir_.reset();
}

HKEY CatalogueTest::MachineKey(const std::string& path) {
  ScopedKey key;
  const std::string full = "SOFTWARE\\Zorvek\\" + path;
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, full.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, key.out(), nullptr),
            ERROR_SUCCESS)
      << full;
  // Released so that ScopedKey does not close the key on return; the caller now holds it.
  return key.release();
}

std::unique_ptr<CTransformerInfo> CatalogueTest::LoadTransformer(const std::string& sheetPath,
                                                                 const std::string& platformId,
                                                                 const CTransformSetup& setup, HRESULT* result) {
  ScopedKey key;
  // The counter gives each call a new key, Transformer0 and then Transformer1, so values never
  // mix.
  const std::string path = "Software\\Tests\\Transformer" + std::to_string(transformerKeys_++);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, key.out(), nullptr),
            ERROR_SUCCESS);
  SetText(key.get(), "XSLTemplate", sheetPath);
  SetText(key.get(), "DefaultExtension", ".out");
  SetText(key.get(), "DisplayName", "Test transformer");
  SetText(key.get(), "PlatformID", platformId);
  auto info = std::make_unique<CTransformerInfo>();
  const HRESULT hr = info->Load(key.get(), setup);
  // The object is returned even when Load fails; only `result` tells the two apart.
  if (result != nullptr) *result = hr;
  return info;
}

std::vector<std::string> CatalogueTest::Messages() const {
  std::vector<std::string> texts;
  for (const auto& m : shell_->prompter.messages) texts.push_back(m.text);
  return texts;
}

void Parse(CXmlDocument& doc, const std::string& text) {
  // A failure ends Parse but not the test that called it.
  ASSERT_EQ(doc.LoadXml(text, FALSE), S_OK) << doc.GetParseErrorText();
}

std::string TextAt(CXmlDocument& doc, const std::string& xpath) {
  auto node = doc.GetRootElement().SelectSingleNode(xpath);
  if (!node.ok() || node->IsNull()) return "<none>";
  return node->Text();
}

std::string Param(CXmlDocument& doc, const std::string& name) { return TextAt(doc, "param[@name='" + name + "']"); }

}  // namespace tellmar::test
