// Installs shell services for the length of a test and puts the previous ones back.
#pragma once

#include "model/services/ShellServices.h"
#include "model/testing/FakeApplication.h"
#include "model/testing/FakeExplorers.h"
#include "model/testing/FakeHtmlDialogRunner.h"
#include "model/testing/FakeMainFrame.h"
#include "model/testing/FakePrompter.h"
#include "model/testing/FakeShellFileOperations.h"
#include "model/testing/FakeShellLauncher.h"

class ScopedShellServices {
 public:
  explicit ScopedShellServices(const ShellServices& services);
  ~ScopedShellServices();
  ScopedShellServices(const ScopedShellServices&) = delete;
  ScopedShellServices& operator=(const ScopedShellServices&) = delete;

 private:
  ShellServices previous_;
};

/// Every fake, installed while the object lives, the explorers wired into the
/// main frame:
///   FakeShell shell;  shell.prompter.answers.push_back(IDYES);  ...
/// A test that wants no project tree sets `shell.mainFrame.projectTree` to nullptr.
struct FakeShell {
  FakeShell();

  FakeApplication app;
  FakeMainFrame mainFrame;
  FakePrompter prompter;
  FakeShellFileOperations fileOperations;
  FakeHtmlDialogRunner htmlDialogs;
  FakeProjectTree projectTree;
  FakeProjectExplorer projectExplorer;
  FakePropertiesExplorer propertiesExplorer;
  FakeToolObjectFactory tools;
  FakeShellLauncher launcher;
  ScopedShellServices installed{
      ShellServices{&app, &mainFrame, &prompter, &fileOperations, &htmlDialogs, &tools, &launcher}};
};
