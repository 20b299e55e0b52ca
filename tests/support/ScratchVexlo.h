// The real image converter for one test: registered in a scratch registry, the configuration folder put back after.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "ChildProcess.h"
#include "com/Activation.h"
#include "com/Unknown.h"
#include "registry/RegistryHives.h"
#include "vexlo/Vexlo.h"

namespace tellmar::test {

class ScratchVexlo {
 public:
  /// Moves the configuration (and with it the registry) to `configFolder`,
  /// registers `server` there with the registration tool `regsvr` and makes
  /// the converter. Fails the test when any step fails.
  void Start(const std::string& configFolder, const char* regsvr, const char* server) {
    previousConfig_ = ::getenv("TELLMAR_CONFIG_DIR") ? ::getenv("TELLMAR_CONFIG_DIR") : "";
    ::setenv("TELLMAR_CONFIG_DIR", configFolder.c_str(), 1);
    tellmar::RegistryReset();
    started_ = true;
    ChildProcess registration;
    ASSERT_TRUE(registration.Start({regsvr, "-s", server}));
    ASSERT_EQ(registration.Wait(std::chrono::seconds(30)), 0);
    ASSERT_EQ(
        CoCreateInstance(CLSID_Vexlo, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(vexlo_.ReleaseAndGetAddressOf())),
        S_OK);
  }
  /// Lets the converter go and puts the configuration folder back.
  void Stop() {
    vexlo_.Reset();
    if (!started_) return;
    started_ = false;
    tellmar::RegistryReset();
    if (previousConfig_.empty()) {
      ::unsetenv("TELLMAR_CONFIG_DIR");
    } else {
      ::setenv("TELLMAR_CONFIG_DIR", previousConfig_.c_str(), 1);
    }
    tellmar::RegistryReset();
  }
  IVexlo* Get() const { return vexlo_.Get(); }

 private:
  bool started_ = false;
  std::string previousConfig_;
  tellmar::com::ComPtr<IVexlo> vexlo_;
};

}  // namespace tellmar::test
