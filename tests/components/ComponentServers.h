// A scratch registry with both component servers registered, files in a scratch folder,
// and objects created by class id.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "com/Activation.h"
#include "registry/RegistryHives.h"

namespace tellmar::test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ComponentServers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(config_.Path().empty());
    ASSERT_FALSE(files_.Path().empty());
    ::setenv("TELLMAR_CONFIG_DIR", config_.Path().c_str(), 1);
    tellmar::RegistryReset();
    ASSERT_EQ(Regsvr(TELLMAR_HTMLTIDY_SERVER), 0);
    ASSERT_EQ(Regsvr(TELLMAR_VEXLO_SERVER), 0);
  }
  void TearDown() override { tellmar::RegistryReset(); }

  /// A new object of `clsid` through interface T, as the program makes it.
  template <class T>
  com::ComPtr<T> Create(REFCLSID clsid) {
    com::ComPtr<T> object;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(object.ReleaseAndGetAddressOf()));
    EXPECT_EQ(hr, S_OK) << com::LastServerLoadError();
    return object;
  }

  std::string File(const std::string& name) const { return files_.File(name); }

  /// The names in the scratch folder, to see that nothing was left behind.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(files_.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  static int Regsvr(const std::string& server) {
    ChildProcess child;
    if (!child.Start({TELLMAR_REGSVR, "-s", server})) return -1;
    return child.Wait(std::chrono::seconds(30)).value_or(-2);
  }

  TempFolder config_;
  TempFolder files_;
};

}  // namespace tellmar::test
