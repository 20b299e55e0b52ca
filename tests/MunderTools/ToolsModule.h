// The tools module as the program has it: registered from the build, its classes made
// through the registry.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "ChildProcess.h"
#include "com/Activation.h"
#include "registry/RegistryHives.h"

namespace tellmar::test {

/// Registers the built module into the configuration folder in use and makes the class of
/// `progId` as `iid`; fails the test when it cannot.
inline void MakeFromToolsModule(const char* progId, REFIID iid, void** object) {
  tellmar::RegistryReset();
  ChildProcess regsvr;
  ASSERT_TRUE(regsvr.Start({TELLMAR_REGSVR, "-s", TELLMAR_MUNDERTOOLS_SERVER}));
  ASSERT_EQ(regsvr.Wait(std::chrono::seconds(30)), std::optional<int>(0));
  tellmar::RegistryReset();
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object), S_OK)
      << tellmar::com::LastServerLoadError();
}

}  // namespace tellmar::test
