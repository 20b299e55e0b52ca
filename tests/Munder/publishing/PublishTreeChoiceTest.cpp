// Which entries the Publish dialog offers and checks, and what it hands the engine.
#include <gtest/gtest.h>

#include "TestEntry.h"
#include "publishing/PublishTreeChoice.h"

using namespace publishdialogs_test;
using tellmar::ui::CheckState;

namespace {

// All Devices/ home.all, img/ logo.gif     Phone/ home.wml (linked to home.all), img/ logo.gif (linked), about.wml
class Source : public IPublishSource {
 public:
  // The roots hold pointers to the entry members, which are complete before this body runs. A
  // copied Source would still point at the entries of the one it was copied from. Each linkedPath
  // must repeat the fullPath of an all-devices entry to the letter, since the links are given by
  // path alone.
  Source() {
    home.linkedPath = "/p/All Devices/home.all";
    phoneLogo.linkedPath = "/p/All Devices/img/logo.gif";
    roots = {Node(all, {Node(allHome), Node(allImg, {Node(allLogo)})}),
             Node(phone, {Node(home), Node(phoneImg, {Node(phoneLogo)}), Node(about)})};
  }
  std::string ProjectName() override { return "Shop"; }
  const std::vector<CPublishSourceNode>& Roots() override { return roots; }
  IPublishItem* Selected() override { return selected; }
  bool RootSelected() override { return rootSelected; }

  static CPublishSourceNode Node(TestEntry& entry, std::vector<CPublishSourceNode> children = {}) {
    return CPublishSourceNode{entry.name, &entry, std::move(children)};
  }

  TestEntry all{"All Devices", kTypeAllDevicesEntry, nullptr, "/p/All Devices"};
  TestEntry allHome{"home.all", kTypePageEntry, &all, "/p/All Devices/home.all"};
  TestEntry allImg{"img", kTypeFolderEntry, &all, "/p/All Devices/img"};
  TestEntry allLogo{"logo.gif", kTypeImageEntry, &all, "/p/All Devices/img/logo.gif"};
  TestEntry phone{"Phone", kTypeDeviceNodeEntry, nullptr, "/p/Phone"};
  TestEntry home{"home.wml", kTypeLinkedPage, &phone, "/p/Phone/home.wml"};
  TestEntry phoneImg{"img", kTypeFolderEntry, &phone, "/p/Phone/img"};
  TestEntry phoneLogo{"logo.gif", kTypeLinkedImage, &phone, "/p/Phone/img/logo.gif"};
  TestEntry about{"about.wml", kTypePageEntry, &phone, "/p/Phone/about.wml"};
  std::vector<CPublishSourceNode> roots;
  // Null here together with a false rootSelected stands for no selection at all.
  IPublishItem* selected = nullptr;
  bool rootSelected = false;
};

// Both device nodes have an "img" and a "logo.gif", so a name alone does not tell whose entry it
// is. The checks stay unambiguous because they hand over entries only from choices made without
// the all-devices node.
std::vector<std::string> Names(const std::vector<IPublishItem*>& entries) {
  std::vector<std::string> names;
  for (IPublishItem* entry : entries) names.push_back(entry->GetName());
  return names;
}

}  // namespace

TEST(PublishTreeChoiceTest, TheWholeProjectButTheAllDevicesNodeIsOfferedCheckedAndHandedOverInTreeOrder) {
  Source source;
  std::vector<IPublishItem*> entries;
  CPublishTreeChoice choice;
  // The flags are, in order: start from the selection, come back from the summary, include the
  // all-devices node. With all three FALSE everything offered starts checked.
  choice.Init(source, entries, FALSE, FALSE, FALSE);
  // The project's root, which hands over no entry of its own, holds the device nodes.
  ASSERT_EQ(choice.Tree().Size(), 6u);
  ASSERT_EQ(choice.Tree().Roots().size(), 1u);
  const int root = choice.Tree().Roots().front();
  EXPECT_EQ(choice.Tree().Label(root), "Shop");
  EXPECT_EQ(choice.ItemOf(root), nullptr);
  EXPECT_EQ(choice.Tree().Label(choice.Tree().Children(root).front()), "Phone");
  EXPECT_TRUE(choice.CanProceed());

  // Apply fills the vector depth first, each parent before its children, and marks each entry for
  // publishing. The project's root has a null item and so adds nothing.
  choice.Apply(entries);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"Phone", "home.wml", "img", "logo.gif", "about.wml"}));
  for (IPublishItem* entry : entries) EXPECT_EQ(entry->GetPublishAction(), kPublishActionPublish);

  // With the all-devices node included it comes first.
  CPublishTreeChoice everything;
  everything.Init(source, entries, FALSE, FALSE, TRUE);
  // One project root, four entries under All Devices and five under Phone make 10; without the
  // all-devices part it was 1 + 5 = 6.
  EXPECT_EQ(everything.Tree().Size(), 10u);
}

TEST(PublishTreeChoiceTest, UncheckingLeavesOutPartlyCheckedParentsAndNothingCheckedCannotProceed) {
  Source source;
  // The list already holds about.wml, but without the "back" flag it does not narrow the starting
  // checks: home.wml is handed over below as well.
  std::vector<IPublishItem*> entries = {&source.about};
  CPublishTreeChoice choice;
  choice.Init(source, entries, FALSE, FALSE, FALSE);
  const int phone = choice.Tree().Children(choice.Tree().Roots().front()).front();
  const int img = choice.Tree().Children(phone)[1];
  // Unchecking the folder takes logo.gif with it. Phone keeps home.wml and about.wml, so it turns
  // partial, and a partly checked node is not handed over itself.
  choice.Tree().SetChecked(img, false);
  EXPECT_EQ(choice.Tree().State(phone), CheckState::Partial);
  choice.Apply(entries);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"home.wml", "about.wml"}));

  choice.Tree().SetChecked(phone, false);
  EXPECT_FALSE(choice.CanProceed());
  // The vector still holds the two entries of the previous Apply, so this also shows that Apply
  // replaces the content instead of adding to it.
  choice.Apply(entries);
  EXPECT_TRUE(entries.empty());
}

TEST(PublishTreeChoiceTest, StartingChecksFollowTheSelectionOrTheEntriesStillChosen) {
  struct Case {
    const char* what;
    // A pointer to member, because the Source it applies to is only made inside the loop; null
    // means that no entry is selected.
    TestEntry Source::*selected;
    bool back;
    std::vector<std::string> checked;
    bool root = false;
  };
  const Case cases[] = {
      {"the project's root: everything", nullptr, false, {"Phone", "home.wml", "img", "logo.gif", "about.wml"}, true},
      {"the all-devices node: every entry made from it", &Source::all, false, {"home.wml", "img", "logo.gif"}},
      {"a page of a node: that page", &Source::about, false, {"about.wml"}},
      {"a folder of a node: it and its content", &Source::phoneImg, false, {"img", "logo.gif"}},
      {"an all-devices page: the entries made from it", &Source::allHome, false, {"home.wml"}},
      {"an all-devices folder: the entries made from its content", &Source::allImg, false, {"img", "logo.gif"}},
      {"back: the entries that still have an action (a folder whose content is all checked with them)",
       nullptr,
       true,
       {"img", "logo.gif", "about.wml"}},
  };
  // Every case gets its own Source, since Apply changes the entries' actions and a "back" case
  // would otherwise start from those left by an earlier one.
  for (const Case& c : cases) {
    Source source;
    if (c.selected) source.selected = &(source.*c.selected);
    source.rootSelected = c.root;
    std::vector<IPublishItem*> entries;
    if (c.back) {
      // home.wml is in the list but has no action, so it stays unchecked and Phone is only
      // partial. The img folder is not in the list; it comes along because logo.gif, its only
      // child, is checked.
      source.phoneLogo.status.action = kPublishActionCreate;
      source.about.status.action = kPublishActionPublish;
      source.home.status.action = kPublishActionNone;  // unchecked in the summary
      entries = {&source.home, &source.phoneLogo, &source.about};
    }
    CPublishTreeChoice choice;
    // A selected entry or the selected root turns on the selection flag; the "back" case has
    // neither and relies on the actions set above.
    choice.Init(source, entries, c.selected || c.root ? TRUE : FALSE, c.back ? TRUE : FALSE, FALSE);
    choice.Apply(entries);
    EXPECT_EQ(Names(entries), c.checked) << c.what;
  }
}
