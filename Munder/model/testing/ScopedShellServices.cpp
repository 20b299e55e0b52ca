#include "model/testing/ScopedShellServices.h"

ScopedShellServices::ScopedShellServices(const ShellServices& services) : previous_(GetShellServices()) {
  InstallShellServices(services);
}

ScopedShellServices::~ScopedShellServices() { InstallShellServices(previous_); }
