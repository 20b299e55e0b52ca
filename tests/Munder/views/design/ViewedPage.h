// A page open in a page window whose only view is the real design view, for the design view's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DesignWorld.h"
#include "htmledit/DocumentObserver.h"
#include "model/page/Markers.h"
#include "model/testing/FakeClock.h"
#include "views/MunderView.h"

namespace tellmar::test {

// The deck element of a page text on one line: the line ends and indentation
// the design sheets write between elements go.
inline std::string DeckOf(const std::string& markup) {
  std::string deck;
  bool indenting = false;
  for (const char c : markup.substr(std::min(markup.find("<wml"), markup.size()))) {
    if (c == '\n') {
      indenting = true;
    } else if (!(indenting && c == ' ')) {
      indenting = false;
      deck += c;
    }
  }
  return deck;
}

// Counts the changes of the design document: a read-back puts its marker
// instructions into it and takes them out again.
class DesignChanges final : public htmledit::IDocumentObserver {
 public:
  explicit DesignChanges(htmledit::Document& doc) : doc_(doc) { doc_.AddObserver(this); }
  ~DesignChanges() { doc_.RemoveObserver(this); }
  DesignChanges(const DesignChanges&) = delete;
  DesignChanges& operator=(const DesignChanges&) = delete;
  void OnDocumentChanged(const htmledit::DocumentChange&) override { ++count; }
  int count = 0;

 private:
  htmledit::Document& doc_;
};

// A page open in a page window whose only view is the design view: the
// frame reloads the view after changes made elsewhere, idle passes commit.
class ViewedPage : public IDocumentFrame {
 public:
  explicit ViewedPage(const std::string& bytes, Node node = Node::AllDevices, bool active = true,
                      IHtmlViewWindow* window = nullptr)
      : world(DesignWorld::Get()) {
    world.shell->prompter.beeps.clear();
    world.shell->prompter.messages.clear();
    world.shell->mainFrame.statusMessages.clear();
    page = world.Open(bytes, node);
    if (!page) return;
    session = std::make_unique<DesignSession>(*page);
    view.OnCreate(session->editor(), window);
    page->doc->SetFrame(this);
    page->doc->SetClock(clock);
    page->doc->ScheduleRefresh();  // the opening's deadline, on this clock
    world.shell->mainFrame.activeView = active ? &view : nullptr;
    static_cast<CZorvekEditView&>(view).OnInitialUpdate(page->doc.get());
    view.OnUpdate();
    session->Pump();
  }
  ~ViewedPage() override {
    world.shell->mainFrame.activeView = nullptr;
    if (page) page->doc->SetFrame(nullptr);
    view.Close();
  }

  void TitleChanged(const std::string&) override {}
  void ModifiedChanged(bool) override {}
  void UpdateAllViews(IMunderView* sender, std::intptr_t, void*) override {
    if (sender != &view) {
      view.OnUpdate();
      session->Pump();
    }
  }
  IMunderView* GetActiveView() override { return &view; }

  void Idle() {
    clock.Advance(200);
    page->doc->OnIdleSync();
    session->Pump();
  }
  std::string Deck() const { return DeckOf(page->Markup()); }
  std::string Plain() const {
    std::string text = Deck();
    StripMarkers(text);
    return text;
  }
  void Key(int keyCode, htmledit::Modifiers modifiers = {}) { session->Key(keyCode, modifiers); }
  void Type(const std::string& text) { session->Type(text); }
  void Select(const std::string& marked) { session->Select(marked); }
  htmledit::Document& doc() { return session->doc(); }
  htmledit::ElementPtr First(const std::string& tag, const std::string& cls = {}) {
    for (const htmledit::ElementPtr& e : doc().ElementsByTagName(tag)) {
      if (cls.empty() || e->HasClass(cls)) return e;
    }
    ADD_FAILURE() << "no " << tag << "." << cls;
    return nullptr;
  }
  std::vector<UINT>& beeps() { return world.shell->prompter.beeps; }

  DesignWorld& world;
  std::unique_ptr<OpenPage> page;
  std::unique_ptr<DesignSession> session;
  CMunderView view;
  FakeClock clock;
};

// A deck long enough that a card moved from its start to its end passes a
// long stretch of cards: `eol` ends its lines; a comment stands before card
// c10, a server script in card c20.
inline std::string LongDeck(const std::string& eol) {
  std::string deck = "<?xml version=\"1.0\"?>" + eol + "<wml>" + eol;
  for (int n = 0; n < 40; ++n) {
    const std::string id = std::to_string(n);
    if (n == 10) deck += "\t<!-- about c10 -->" + eol;
    deck += "\t<card id=\"c" + id + "\" title='Card " + id + "'>" + eol + "\t\t<p>Words of card " + id +
            (n == 20 ? " <% Response.Write(x) %>" : "") + " &#169; and a few more</p>" + eol + "\t</card>" + eol;
  }
  return deck + "</wml>" + eol;
}

// Server scripts in an attribute and in a paragraph's text, CRLF line ends, Latin-1.
inline const std::string kScriptsCrlf =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\r\n"
    "<wml>\r\n"
    "  <card id=\"main\" title=\"<%= title %>\">\r\n"
    "    <p>Hello <% Response.Write(name) %>, see you.</p>\r\n"
    "  </card>\r\n"
    "  <card id=\"more\">\r\n"
    "    <p>More</p>\r\n"
    "  </card>\r\n"
    "</wml>\r\n";

inline std::string Page(const std::string& deck) { return "<?xml version=\"1.0\"?>\n" + deck + "\n"; }

}  // namespace tellmar::test
