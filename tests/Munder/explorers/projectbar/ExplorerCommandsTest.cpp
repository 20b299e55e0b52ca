// The Project Explorer's commands by the kind of the selected item, and its context menus.
#include "explorers/ExplorerCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "model/project/ProjectEntryTypes.h"

namespace tellmar {
namespace {

using namespace explorer_cmd;

// Checks which Project Explorer commands are enabled for a selection and which lines its context
// menu offers. Selected builds a selection of one item kind with all its data flags on, and the
// tests clear single flags to see what depends on them. Enabled and Menu each flatten the answers
// into one string, so a whole row of rules is compared at once.
ExplorerSelection Selected(bool hasItem, DWORD type) {
  ExplorerSelection s;
  s.projectShown = true;
  s.hasSelection = true;
  s.hasItem = hasItem;
  s.type = type;
  s.hasDataItems = true;
  s.selectionHasData = true;
  return s;
}

// The enabled commands as a string of letters, in a fixed order.
std::string Enabled(const ExplorerSelection& s) {
  // Expected strings must follow this order, so a folder reads PFRDN. Case counts: C is Copy and c
  // is Cut. No case below expects c or p, although a page's menu does list Cut and Paste.
  const std::pair<UINT, char> order[] = {{kNewPage, 'P'}, {kNewFolder, 'F'}, {kOpen, 'O'},   {kCopy, 'C'},
                                         {kRename, 'R'},  {kDelete, 'D'},    {kDetach, 'X'}, {kNewDeviceNode, 'N'},
                                         {kCut, 'c'},     {kPaste, 'p'}};
  std::string out;
  for (auto [id, letter] : order) {
    if (IsExplorerCommandEnabled(id, s)) out += letter;
  }
  return out;
}

TEST(ExplorerCommands, EnablingByItemKind) {
  // The linked bit trades Rename for Detach: a folder's PFRDN becomes PFDXN, and a page's OCRDN
  // becomes OCDXN.
  struct Case {
    const char* kind;
    bool hasItem;
    DWORD type;
    const char* enabled;
  } cases[] = {
      {"root", false, 0, "RN"},
      {"all-devices node", true, kTypeAllDevicesEntry, "PFN"},
      {"device node", true, kTypeDeviceNodeEntry, "PFRDN"},
      {"folder", true, kTypeFolderEntry, "PFRDN"},
      {"linked folder", true, kTypeFolderEntry | kTypeLinked, "PFDXN"},
      {"page", true, kTypePageEntry, "OCRDN"},
      {"linked page", true, kTypeLinkedPage, "OCDXN"},
      {"image", true, kTypeImageEntry, "OCRDN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Enabled(Selected(c.hasItem, c.type)), c.enabled) << c.kind;
  }
  // On another tab only the kind-free commands stay.
  ExplorerSelection other = Selected(true, kTypePageEntry);
  // The one field that differs from the page case above, which gave OCRDN.
  other.projectTab = false;
  EXPECT_EQ(Enabled(other), "");
  ExplorerSelection none;
  none.projectShown = true;
  // New Device Node needs no selection. Properties and Add Files have no letter in Enabled, so
  // they are asked for directly.
  EXPECT_EQ(Enabled(none), "N");
  EXPECT_TRUE(IsExplorerCommandEnabled(kProperties, none));
  EXPECT_TRUE(IsExplorerCommandEnabled(kAddFiles, none));
}

TEST(ExplorerCommands, PublishNeedsAShownProjectWithItems) {
  ExplorerSelection s = Selected(false, 0);
  EXPECT_TRUE(IsExplorerCommandEnabled(kPublish, s));
  EXPECT_TRUE(IsExplorerCommandEnabled(kPublishSelection, s));
  s.selectionHasData = false;
  EXPECT_FALSE(IsExplorerCommandEnabled(kPublishSelection, s));
  s.hasDataItems = false;
  EXPECT_FALSE(IsExplorerCommandEnabled(kPublish, s));
  // Starts again from the passing selection, so that projectShown alone accounts for both
  // refusals.
  s = Selected(false, 0);
  s.projectShown = false;
  EXPECT_FALSE(IsExplorerCommandEnabled(kPublish, s));
  EXPECT_FALSE(IsExplorerCommandEnabled(kPublishSelection, s));
}

std::string Menu(bool hasItem, DWORD type) {
  std::string out;
  for (const MenuLine& line : ContextMenuFor(hasItem, type)) {
    // Lines with id 0 are dropped, so the expected texts say nothing of where they stand.
    if (line.id == 0) continue;
    if (!out.empty()) out += ", ";
    out += line.text;
  }
  return out;
}

TEST(ExplorerCommands, ContextMenuByItemKind) {
  EXPECT_EQ(Menu(false, 0), "New Device Node..., Publish..., Rename, Properties...");
  EXPECT_EQ(Menu(true, kTypeAllDevicesEntry), "New Page, New Folder, Add Files..., Publish..., Properties...");
  EXPECT_EQ(Menu(true, kTypeDeviceNodeEntry),
            "New Page, New Folder, Add Files..., Publish..., Rename, Delete, Properties...");
  // Detach is in a plain folder's menu too, though the enabling test gives it no X: what a menu
  // shows and what is enabled are separate rules.
  EXPECT_EQ(Menu(true, kTypeFolderEntry),
            "New Page, New Folder, Add Files..., Detach, Publish..., Rename, Delete, Properties...");
  EXPECT_EQ(Menu(true, kTypeFolderEntry | kTypeLinked),
            "New Page, New Folder, Add Files..., Detach, Publish..., Delete, Properties...");
  EXPECT_EQ(Menu(true, kTypePageEntry), "Open, Publish..., Cut, Copy, Paste, Rename, Delete, Properties...");
  EXPECT_EQ(Menu(true, kTypeLinkedPage), "Open, Detach, Publish..., Delete, Properties...");
  // An id offered by the menu must also be recognised by IsExplorerCommand.
  for (const MenuLine& line : ContextMenuFor(true, kTypePageEntry)) {
    if (line.id != 0) {
      EXPECT_TRUE(IsExplorerCommand(line.id)) << line.text;
    }
  }
}

}  // namespace
}  // namespace tellmar
