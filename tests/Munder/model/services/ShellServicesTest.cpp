/*
 * Checks the accessors through which model code reaches the application shell, and the file
 * operations, flag conversions and default tables beside them. Several tests create a FakeShell
 * first, which then answers the accessors and records prompts and file operation requests in plain
 * fields. Such a test scripts an answer or outcome there, makes its calls and reads the records
 * back. The later tests check fixed values and create no FakeShell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AppPaths.h"
#include "model/testing/ScopedShellServices.h"

namespace {

TEST(ShellServices, WithoutAShellEverythingIsAbsentAndPromptsAreSafe) {
  ScopedShellServices none{ShellServices{}};
  EXPECT_EQ(GetTellmarApp(), nullptr);
  EXPECT_EQ(AppGetProjectTree(), nullptr);
  EXPECT_EQ(AppGetActiveView(), nullptr);
  EXPECT_EQ(AppGetActiveDocument(), nullptr);
  IPrompter& prompter = GetPrompter();
  // With no shell to ask, each prompt gets the answer that declines: no, or cancel where that is
  // offered, and OK where nothing else can be chosen.
  EXPECT_EQ(prompter.MessageBox("Replace?", "", MB_YESNO, 0), IDNO);
  EXPECT_EQ(prompter.MessageBox("Save?", "", MB_YESNOCANCEL | MB_ICONQUESTION, 0), IDCANCEL);
  EXPECT_EQ(prompter.MessageBox("Done.", "", MB_OK, 0), IDOK);
  EXPECT_FALSE(prompter.IsShiftDown());
  EXPECT_FALSE(prompter.ChooseFiles({}).has_value());
}

TEST(ShellServices, FakesAnswerThroughTheAccessors) {
  FakeShell shell;
  // A made-up pointer that is only compared here, never dereferenced.
  auto* doc = reinterpret_cast<CMunderDoc*>(0x10);
  shell.mainFrame.activeDocument = doc;
  EXPECT_EQ(AppGetActiveDocument(), doc);
  EXPECT_EQ(GetTellmarApp(), &shell.app);
  EXPECT_EQ(GetTellmarApp()->GetInstallPath(), tellmar::InstallFolder());
  EXPECT_EQ(GetTellmarApp()->GetProjectPath(true), "");

  shell.prompter.answers = {IDYES};
  shell.prompter.shiftDown = true;
  EXPECT_EQ(GetPrompter().MessageBox("Replace?", "", MB_YESNO, 0), IDYES);
  EXPECT_EQ(GetPrompter().MessageBox("Again?", "", MB_YESNO, 0), IDNO);  // script used up
  GetPrompter().MessageBeep(MB_ICONASTERISK);
  EXPECT_TRUE(GetPrompter().IsShiftDown());
  EXPECT_EQ(shell.prompter.messages.size(), 2u);
  EXPECT_EQ(shell.prompter.beeps, std::vector<UINT>{MB_ICONASTERISK});

  shell.app.SetViewSource(true);
  EXPECT_EQ(shell.app.profile.GetProfileString("SETTINGS", "viewsource", ""), "on");
}

TEST(ShellFileOperation, NeedsAnOperationASourceAndAService) {
  FakeShell shell;
  CShellFileOperation nothing;
  EXPECT_FALSE(nothing.Execute());
  CShellFileOperation noSource;
  // Has an operation but no source, so it is turned down before it reaches the service: requests
  // stays empty.
  noSource.SetOperation(FileOperationKind::Delete, {});
  EXPECT_FALSE(noSource.Execute());
  EXPECT_TRUE(shell.fileOperations.requests.empty());

  CShellFileOperation trash;
  trash.AddSourceFile("/p/a.wml");
  FileOperationFlags flags;
  flags.silent = flags.allowUndo = true;
  trash.SetOperation(FileOperationKind::Delete, flags);
  EXPECT_TRUE(trash.Execute());
  ASSERT_EQ(shell.fileOperations.requests.size(), 1u);
  EXPECT_EQ(shell.fileOperations.requests[0].sources, std::vector<std::string>{"/p/a.wml"});
  EXPECT_TRUE(shell.fileOperations.requests[0].flags.allowUndo);
  shell.fileOperations.succeed = false;
  EXPECT_FALSE(trash.Execute());
}

TEST(ShellFileOperation, DestinationListsMustFitTheSources) {
  struct Case {
    FileOperationKind kind;
    int sources;
    int destinations;
    bool runs;
    bool multiDest;
  };
  // A copy of 3 sources runs with 1 destination or with 3, one per source, which also sets
  // multiDestFiles; 2 fits neither and is refused. A copy without sources or a move without a
  // destination is refused, and so are the kinds 0 and 5 even though their lists fit.
  const Case cases[] = {
      {FileOperationKind::Delete, 2, 0, true, false},
      {FileOperationKind::Delete, 1, 3, true, false},  // a delete ignores destinations
      {FileOperationKind::Copy, 3, 2, false, false},
      {FileOperationKind::Copy, 3, 1, true, false},
      {FileOperationKind::Copy, 3, 3, true, true},
      {FileOperationKind::Move, 1, 0, false, false},
      {FileOperationKind::Rename, 2, 2, true, true},
      {FileOperationKind::Copy, 0, 1, false, false},
      {static_cast<FileOperationKind>(0), 1, 1, false, false},
      {static_cast<FileOperationKind>(5), 1, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.sources) + "->" +
                 std::to_string(c.destinations));
    FakeShell shell;
    CShellFileOperation op;
    op.SetOperationFlags(c.kind, nullptr, FOF_SILENT | FOF_NOCONFIRMATION);
    for (int i = 0; i < c.sources; ++i) op.AddSourceFile("/p/s" + std::to_string(i));
    for (int i = 0; i < c.destinations; ++i) op.AddDestinationFile("/p/d" + std::to_string(i));
    // Starts as TRUE so that the refused cases prove Execute writes FALSE.
    BOOL started = TRUE;
    EXPECT_EQ(op.Execute(&started, nullptr, nullptr), c.runs ? TRUE : FALSE);
    EXPECT_EQ(started, c.runs ? TRUE : FALSE);
    ASSERT_EQ(shell.fileOperations.requests.size(), c.runs ? 1u : 0u);
    if (!c.runs) continue;
    const FileOperationRequest& request = shell.fileOperations.requests[0];
    EXPECT_EQ(request.flags.multiDestFiles, c.multiDest);
    // The caller passed no multi-destination flag; it appears only where the lists call for it.
    EXPECT_EQ(request.flags.ToShellFlags(), (FOF_SILENT | FOF_NOCONFIRMATION | (c.multiDest ? FOF_MULTIDESTFILES : 0)));
    if (c.kind == FileOperationKind::Delete) {
      EXPECT_TRUE(request.destinations.empty());
    }
  }
}

TEST(ShellFileOperation, ResultsAreHandedBackAndTheListsKeptUntilReset) {
  FakeShell shell;
  CShellFileOperation op;
  // The seven switches are positional; the flags compared below show that these three TRUE values
  // come out as silent, no confirmation and rename on collision.
  op.SetOperation(FileOperationKind::Copy, nullptr, TRUE, FALSE, FALSE, TRUE, FALSE, TRUE, FALSE);
  op.AddSourceFile("/p/a");
  op.AddDestinationFile("/p/b");
  op.SetProgressTitle("Copying");
  shell.fileOperations.succeed = false;
  shell.fileOperations.aborted = true;
  BOOL started = FALSE, aborted = FALSE;
  int result = 0;
  EXPECT_FALSE(op.Execute(&started, &result, &aborted));
  // Started is TRUE although the operation failed, since the request did reach the service; a
  // refused operation reports FALSE.
  EXPECT_TRUE(started);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(result, shell.fileOperations.failure);
  EXPECT_EQ(shell.fileOperations.requests[0].progressTitle, "Copying");
  EXPECT_EQ(shell.fileOperations.requests[0].flags.ToShellFlags(),
            FOF_SILENT | FOF_NOCONFIRMATION | FOF_RENAMEONCOLLISION);

  // The second run sends the same sources without adding them again. Reset then empties the lists,
  // so the third Execute is refused and the request count stays at 2.
  shell.fileOperations.succeed = true;
  EXPECT_TRUE(op.Execute());
  EXPECT_EQ(shell.fileOperations.requests[1].sources, shell.fileOperations.requests[0].sources);
  EXPECT_EQ(op.GetDestinationList(), std::vector<std::string>{"/p/b"});

  op.Reset();
  EXPECT_TRUE(op.GetDestinationList().empty());
  EXPECT_FALSE(op.Execute());
  EXPECT_FALSE(op.Started());
  EXPECT_EQ(shell.fileOperations.requests.size(), 2u);
}

TEST(ShellFileOperation, PathListsEndEachPathAndTheListWithANul) {
  // The length of 8 is needed because the text holds NULs: 2 characters and a NUL, 3 characters
  // and a NUL, then the closing NUL. An empty list is that closing NUL alone.
  EXPECT_EQ(BuildShellPathList({"/a", "/bc"}), std::string("/a\0/bc\0\0", 8));
  EXPECT_EQ(BuildShellPathList({}), std::string(1, '\0'));
  // Of the 16 bits, 0x0002, 0x0020 and those from 0x0400 up are dropped on the way through, which
  // leaves 0x03DD.
  EXPECT_EQ(FileOperationFlags::FromShellFlags(0xFFFF).ToShellFlags(), 0x03DD);
}

TEST(MainFrameRules, FontSizeEntries) {
  EXPECT_EQ(FontSizeEntries(0x80), (std::vector<std::string>{"Default", "1", "2", "3", "4", "5", "6", "7"}));
  // 0x80 takes precedence over 0x600, and the Big and Small entries need more than 0x200, which
  // alone gives no entries.
  EXPECT_EQ(FontSizeEntries(0x80 | 0x600), FontSizeEntries(0x80));
  EXPECT_EQ(FontSizeEntries(0x600), (std::vector<std::string>{"Default", "Big", "Small"}));
  EXPECT_TRUE(FontSizeEntries(0x200).empty());
  EXPECT_TRUE(FontSizeEntries(0).empty());
}

TEST(VersionInfo, ValuesAndDerivedTexts) {
  FakeApplication app;
  const CVersionInfo& v = app.GetVersionInfo();
  EXPECT_EQ(v.GetFileVersion(), "1.0.0.1");
  EXPECT_EQ(v.GetCompanyRegistryPath(), "SOFTWARE\\Zorvek");
  EXPECT_EQ(v.GetOriginalFilename(), "tellmar");
  EXPECT_EQ(v.GetValue(CVersionInfo::ProductName), "Tellmar");
  // Indexes 11 and 12 read as empty text.
  EXPECT_EQ(v.GetValue(11), "");
  EXPECT_EQ(v.GetValue(12), "");
}

// Every field of the twelve items, as the scheme's table gives them.
TEST(CodeColors, TwelveDefaultsInOrder) {
  const std::vector<std::vector<std::string>> expected = {
      {"Text", "csText", "#FFFFFF", "#000000"},
      {"Element Name", "csTagName", "#FFFFFF", "#A52A2A"},
      {"Attribute Name", "csAttrName", "#FFFFFF", "#FF0000"},
      {"Attribute Value", "csAttrValue", "#FFFFFF", "#008000"},
      {"Entity", "csEntity", "#FFFFFF", "#FF0000"},
      {"Operator", "csOperator", "#FFFFFF", "#000000"},
      {"Tag Delimiter", "csTagDelim", "#FFFFFF", "#0000FF"},
      {"Script Delimiter", "csScriptDelim", "#FFFF00", "#000000"},
      {"Script Contents", "csScript", "#FFFFFF", "#808080"},
      {"Parse Error", "", "#DCDCDC", "#000000"},
      {"Comment Contents", "csComment", "#FFFFFF", "#808080"},
      {"Comment Delimiter", "csCommentDelim", "#FFFFFF", "#808080"},
  };
  const auto items = DefaultCodeColorItems();
  // Fatal, because the loop indexes expected by the position in items.
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    EXPECT_EQ((std::vector<std::string>{item.displayName, item.cssClass, item.background, item.foreground}),
              expected[i])
        << i;
    // The parse error item alone has no font of its own: both fields are empty.
    const bool parseError = item.displayName == "Parse Error";
    EXPECT_EQ(item.fontFace, parseError ? "" : "Courier") << i;
    EXPECT_EQ(item.fontSize, parseError ? "" : "10") << i;
  }
}

}  // namespace
