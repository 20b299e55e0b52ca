// The design view over the real style sheets and HTML Tidy: loads, read-backs and commits, failures, the editing rules and the commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DesignWorld.h"
#include "htmledit/Commands.h"
#include "htmledit/Serializer.h"
#include "model/page/Markers.h"
#include "model/testing/FakeClock.h"
#include "views/CmdUI.h"
#include "views/MunderView.h"

namespace tellmar::test {
namespace {

using htmledit::Adjacency;
using htmledit::ElementPtr;
using htmledit::MarkupPointer;
namespace keys = htmledit::keys;

const std::string C = "<?ZORVEKTELLMAR_CARET ?>", S = "<?ZORVEKTELLMAR_START ?>", E = "<?ZORVEKTELLMAR_END ?>";
const std::string kLastCard = "This card cannot be deleted.  Every WML deck must have one card.";

std::string DeckOf(const std::string& markup) {
  // When there is no "<wml", find gives npos and min turns it into the text's size, so substr
  // returns an empty string instead of throwing.
  std::string deck = markup.substr(std::min(markup.find("<wml"), markup.size()));
  while (!deck.empty() && deck.back() == '\n') deck.pop_back();
  return deck;
}

// A page open in a page window whose only view is the design view: the
// frame reloads the view after changes made elsewhere, idle passes commit.
class ViewedPage : public IDocumentFrame {
 public:
  // The world is shared between tests, so beeps and messages left by an earlier one are cleared
  // first. If the page doesn't open, session stays null and the view is not created; the helpers
  // below need a page that opened. Otherwise the design is loaded by the time the constructor
  // returns.
  explicit ViewedPage(const std::string& bytes, Node node = Node::AllDevices, bool active = true)
      : world(DesignWorld::Get()) {
    world.shell->prompter.beeps.clear();
    world.shell->prompter.messages.clear();
    world.shell->mainFrame.statusMessages.clear();
    page = world.Open(bytes, node);
    if (!page) return;
    session = std::make_unique<DesignSession>(*page);
    view.OnCreate(session->editor(), nullptr);
    page->doc->SetFrame(this);
    page->doc->SetClock(clock);
    world.shell->mainFrame.activeView = active ? &view : nullptr;
    view.OnInitialUpdate(page->doc.get());
    view.OnUpdate();
    session->Pump();
  }
  // The main frame and the document hold pointers to the view and to this object, so both are
  // reset before the members are destroyed.
  ~ViewedPage() override {
    world.shell->mainFrame.activeView = nullptr;
    if (page) page->doc->SetFrame(nullptr);
    view.Close();
  }

  void TitleChanged(const std::string&) override {}
  void ModifiedChanged(bool) override {}
  void UpdateAllViews(IMunderView* sender, std::intptr_t, void*) override {
    // A commit made by the view itself is skipped, as reloading would replace the design being
    // edited. Any other sender, null included, causes a reload.
    if (sender != &view) {
      view.OnUpdate();
      session->Pump();
    }
  }
  // Gives the view even when the page was built with active false; that flag affects just the main
  // frame's activeView.
  IMunderView* GetActiveView() override { return &view; }

  void Idle() {
    // The fake clock moves when told to, so it is advanced before the idle pass, which then sees
    // time gone by without a real wait.
    clock.Advance(200);
    page->doc->OnIdleSync();
    session->Pump();
  }
  std::string Deck() const { return DeckOf(page->Markup()); }
  std::string Plain() const {
    std::string text = Deck();
    // Markers are stripped from a copy; the page's own mark-up keeps them.
    StripMarkers(text);
    return text;
  }
  void Key(int keyCode, htmledit::Modifiers modifiers = {}) { session->Key(keyCode, modifiers); }
  void Type(const std::string& text) { session->Type(text); }
  void Select(const std::string& marked) { session->Select(marked); }
  htmledit::Document& doc() { return session->doc(); }
  // An empty cls accepts any class. When nothing matches, the failure is recorded but the test
  // goes on, so callers must expect null.
  ElementPtr First(const std::string& tag, const std::string& cls = {}) {
    for (const ElementPtr& e : doc().ElementsByTagName(tag)) {
      if (cls.empty() || e->HasClass(cls)) return e;
    }
    ADD_FAILURE() << "no " << tag << "." << cls;
    return nullptr;
  }
  std::vector<UINT>& beeps() { return world.shell->prompter.beeps; }

  // The order of these members matters: they are destroyed from last to first, so the view goes
  // before the session whose editor it uses, and the session before its page.
  DesignWorld& world;
  std::unique_ptr<OpenPage> page;
  std::unique_ptr<DesignSession> session;
  CMunderView view;
  FakeClock clock;
};

// DeckOf undoes this wrapping: it drops the XML declaration and the final line break, so a deck
// compares equal to the text passed in.
std::string Page(const std::string& deck) { return "<?xml version=\"1.0\"?>\n" + deck + "\n"; }

TEST(DesignViewLoad, PrintsDesign) {
  ViewedPage page(Page("<wml><template><do type=\"prev\"><prev/></do></template><card id=\"a\"><p>Go <a href=\"#b\">there</a> now</p><p>Two</p></card><card id=\"b\"><p>B</p></card></wml>"));
  ASSERT_TRUE(page.view.IsShowingDesign()) << page.view.GetUnshownReason();
  std::cout << htmledit::OuterHtml(*page.doc().DocumentElement()) << "\n";
}

}  // namespace
}  // namespace tellmar::test
