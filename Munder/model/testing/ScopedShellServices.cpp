// Installs shell services for the length of a test and puts the previous ones back.
#include "model/testing/ScopedShellServices.h"

ScopedShellServices::ScopedShellServices(const ShellServices& services) : previous_(GetShellServices()) {
  InstallShellServices(services);
}

ScopedShellServices::~ScopedShellServices() { InstallShellServices(previous_); }

FakeShell::FakeShell() {
  mainFrame.projectExplorer = &projectExplorer;
  mainFrame.projectTree = &projectTree;
  mainFrame.propertiesExplorer = &propertiesExplorer;
}
