// The simulator host bar's side of a simulator: URLs resolved into the project, pages served with unsaved edits, images with their types.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "HostAnswer.h"
#include "ProjectEntryFixture.h"
#include "model/project/ProjectFolderItem.h"
#include "simhost/SimulatorUrl.h"

using tellmar::simhost::ResolveSimulatorUrl;

namespace {

TEST(SimulatorUrl, ResolvesInItsFixedOrder) {
  struct Case {
    const char* url;
    const char* current;
    const char* path;
  } cases[] = {
      {"next.wml", "/p/site/deck.wml", "/p/site/next.wml"},
      {"../other/deck.wml", "/p/site/deck.wml", "/p/other/deck.wml"},
      {"./a/./b/../c.wml", "/p/deck.wml", "/p/a/c.wml"},
      {"/abs/x.wml", "/p/deck.wml", "/abs/x.wml"},
      {"sub\\x.wml", "/p/deck.wml", "/p/sub/x.wml"},
      {"my%20page.wml", "/p/deck.wml", "/p/my page.wml"},
      {"a.wml?q=%20#c%20", "/p/deck.wml", "/p/a.wml?q=%20#c%20"},
      {"bad%2", "/p/deck.wml", "/p/bad%2"},
      {"x.wml", "", "/x.wml"},
      {"../../../x.wml", "/p/deck.wml", "/x.wml"},
      {"http://host/x.wml", "/p/deck.wml", "/p/http:/host/x.wml"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveSimulatorUrl(c.url, c.current), c.path) << c.url;
}

TEST(SimulatorUrl, ImageTypesByExtension) {
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {{"/a/b.jpg", "image/jpg"},
               {"/a/B.JPEG", "image/jpg"},
               {"/a/b.gif", "image/gif"},
               {"/a/b.Bmp", "image/bmp"},
               {"/a/b.wbmp", "image/vnd.wap.wbmp"},
               {"/a/b.png", ""},
               {"bmp", ""}};
  for (const Case& c : cases) EXPECT_EQ(GetMimeTypeFromExtension(c.path), c.type) << c.path;
}

const std::string kDeck =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml><card id=\"c1\"><p>Saved</p></card></wml>\n";

// A project with page entries in a fake project tree, and one page open as the active document.
class SimulatorHostTest : public simhost_test::ProjectEntryTest {
 protected:
  void SetUp() override {
    ProjectEntryTest::SetUp();
    shell().mainFrame.projectTree = &shell().projectTree;
  }
  void TearDown() override {
    document_.reset();
    ProjectEntryTest::TearDown();
  }

  // An entry the project tree lists.
  CProjectItem& Entry(DWORD type, const std::string& name, const std::string& bytes) {
    CProjectItem& item = ProjectEntryTest::Entry(type, name, bytes);
    shell().projectTree.items.emplace_back(item.GetFullPath(), &item);
    return item;
  }

  using Answer = simhost_test::HostAnswer;
  Answer Ask(const std::string& url, const std::string& current) { return simhost_test::AskHost(host_, url, current); }

  // Opens `item`'s page as the active page window's document.
  CMunderDoc& OpenActive(CProjectItem& item) {
    auto& entry = Page(item.GetName(), kDeck);
    EXPECT_TRUE(document_->OpenEntry(&entry, entry.fullPath));
    item.SetOpenDocument(document_.get());
    shell().mainFrame.activeDocument = document_.get();
    return *document_;
  }

  CSimulatorHost host_;
  std::unique_ptr<CMunderDoc> document_ = std::make_unique<CMunderDoc>();
};

TEST_F(SimulatorHostTest, ServesProjectPagesWithUnsavedEditsWinning) {
  CProjectItem& deck = Entry(kTypePageEntry, "deck.wml", kDeck);
  Entry(kTypePageEntry, "my page.wml", kDeck);
  CMunderDoc& open = OpenActive(deck);
  const std::string edit = std::string(kDeck).replace(kDeck.find("Saved"), 5, "Edited");
  ASSERT_TRUE(open.SetMarkup(open.GetEditingForm(edit), nullptr, kMarkupEdit, TRUE));

  const Answer edited = Ask("deck.wml", PathOf("deck.wml"));
  ASSERT_EQ(edited.hr, S_OK);
  EXPECT_EQ(edited.url, PathOf("deck.wml"));
  EXPECT_NE(edited.text.find("Edited"), std::string::npos) << edited.text;
  EXPECT_EQ(edited.mime, deck.GetContentType());

  // A link that climbs out of a folder and back, and an escaped blank.
  const Answer climbed = Ask("../my%20page.wml", PathOf("sub/deck.wml"));
  ASSERT_EQ(climbed.hr, S_OK);
  EXPECT_NE(climbed.text.find("Saved"), std::string::npos);
  EXPECT_EQ(climbed.url, PathOf("my page.wml"));

  // Letter case counts; other kinds of entry and unknown paths go to the simulator's own fetch.
  Entry(kTypeFile, "notes.txt", "text");
  for (const char* url : {"DECK.wml", "notes.txt", "missing.wml", "http://example.com/deck.wml"}) {
    EXPECT_EQ(Ask(url, PathOf("deck.wml")).hr, E_FAIL) << url;
  }
}

TEST_F(SimulatorHostTest, ServingPagesLeavesEveryPagesDeclarationsAsTheyAre) {
  // A simulator's request for the open page (already in its editing form)
  // once made the active page take the editing declaration as its own, and
  // a request for another page that page's DOCTYPE: the next save wrote the
  // install folder's DTD into the user's file, and undo kept it.
  const std::string other =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.2//EN\" "
      "\"http://www.wapforum.org/DTD/wml12.dtd\">\n<wml><card id=\"c\"><p>Other</p></card></wml>\n";
  CProjectItem& deck = Entry(kTypePageEntry, "deck.wml", kDeck);
  Entry(kTypePageEntry, "other.wml", other);
  CMunderDoc& open = OpenActive(deck);
  ASSERT_FALSE(open.GetEditingDocType().empty());
  const std::string own = open.GetPageDocType(), editing = open.GetEditingDocType();
  for (const char* url : {"deck.wml", "other.wml", "deck.wml"}) {
    const Answer answer = Ask(url, PathOf("deck.wml"));
    EXPECT_EQ(answer.hr, S_OK) << url;
    // What the simulator reads names each page's own DTD, never the install folder's.
    EXPECT_EQ(answer.text.find(editing), std::string::npos) << answer.text;
    EXPECT_NE(answer.text.find(std::string(url) == "deck.wml" ? "WML 1.1" : "WML 1.2"), std::string::npos)
        << answer.text;
  }
  EXPECT_EQ(open.GetPageDocType(), own);
  EXPECT_EQ(open.GetEditingDocType(), editing);

  const std::string edit = std::string(kDeck).replace(kDeck.find("Saved"), 5, "Edited");
  ASSERT_TRUE(open.SetMarkup(open.GetEditingForm(edit), nullptr, kMarkupEdit, FALSE));
  ASSERT_TRUE(open.Save());
  EXPECT_EQ(ReadBack("deck.wml"), edit);
  EXPECT_EQ(ReadBack("other.wml"), other);
}

TEST_F(SimulatorHostTest, AllDevicesPagesReachEachOtherByTheNamesTheyArePublishedUnder) {
  CUnpublishedDeviceNodeItem allDevices(project);
  ASSERT_TRUE(allDevices.Create(PathOf("All Devices"), nullptr));
  CDeviceNodeItem phone(project);
  ASSERT_TRUE(phone.Create(PathOf("Phone"), nullptr));
  CProjectItem& index = Entry(kTypePageEntry, "index.all", kDeck);
  CProjectItem& news = Entry(kTypePageEntry, "news.all", kDeck);
  CProjectItem& phonePage = Entry(kTypePageEntry, "deck.wml", kDeck);
  index.SetOwner(&allDevices);
  news.SetOwner(&allDevices);
  phonePage.SetOwner(&phone);
  (void)OpenActive(index);

  struct Case {
    const char* url;
    const char* from;
    HRESULT hr;
  } cases[] = {
      {"news.wml", "index.all", S_OK},        // the link as the page is written
      {"news.wml", "index.all#about", S_OK},  // from a card of the deck
      {"news.all", "index.all", S_OK},
      {"news.wml", "deck.wml", E_FAIL},  // only from a page of the all-devices node
      {"news", "index.all", E_FAIL},
      {"missing.wml", "index.all", E_FAIL},
  };
  for (const Case& c : cases) {
    const Answer answer = Ask(c.url, PathOf(c.from));
    EXPECT_EQ(answer.hr, c.hr) << c.url << " from " << c.from;
    if (answer.hr == S_OK) {
      EXPECT_EQ(answer.url, news.GetFullPath()) << c.url;
    }
  }
}

TEST_F(SimulatorHostTest, WithoutAnActivePageOrTreeNothingIsServed) {
  Entry(kTypePageEntry, "deck.wml", kDeck);
  EXPECT_EQ(Ask("deck.wml", PathOf("x.wml")).hr, E_FAIL);  // no active page window
  Entry(kTypePageEntry, "broken.wml", "<wml><card>");
  (void)OpenActive(*shell().projectTree.items.front().second);
  EXPECT_EQ(Ask("broken.wml", PathOf("x.wml")).hr, E_FAIL);  // does not parse
  shell().mainFrame.projectTree = nullptr;
  EXPECT_EQ(Ask("deck.wml", PathOf("x.wml")).hr, E_FAIL);
  BSTR value = nullptr;
  EXPECT_EQ(host_.GetCaps(nullptr, &value), S_OK);
  EXPECT_EQ(value, nullptr);
}

}  // namespace
