// The network module of the install folder, loaded at the first call that needs it.
#include "NetworkModule.h"

#include "base/Module.h"

namespace tellmar::net {

Result<INetwork*> Network() {
  auto entry = LoadModuleFunction<NetworkEntry>(InstallModulePath(kNetworkModule), kNetworkEntry, "The network module");
  if (!entry.ok()) return entry.status();
  return entry.value()();
}

}  // namespace tellmar::net
