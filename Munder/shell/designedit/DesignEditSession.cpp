// A page edited in the design view without a window: opened as the program opens it, edited through the view's own
// paths, saved.
#include "designedit/DesignEditSession.h"

#include <deque>
#include <functional>

#include "base/Utf8.h"
#include "explorers/ToolActions.h"
#include "explorers/ToolRegistry.h"
#include "htmledit/HtmlEditor.h"
#include "htmledit/HtmlLayout.h"
#include "htmledit/TextBackend.h"
#include "model/page/Markers.h"
#include "model/page/MunderDoc.h"
#include "model/project/PageFileEntry.h"
#include "model/services/MonotonicClock.h"
#include "views/design/DesignCardTracker.h"
#include "views/MunderView.h"

namespace {

using tellmar::ErrorKind;
using tellmar::Status;
using tellmar::htmledit::ElementPtr;

// Drives a real document, view and editor without a window. Open wires them together, Run carries
// out one action and then the idle steps that commit it, and Save writes the page; Open must
// succeed before the other two. Input reaches the editor as caret moves and key events, posted
// work waits in CQueueHost until Pump runs it, and time moves only through CSteppedClock. Refusals
// are noticed by comparing the prompter's messages and beeps with the counts taken when an action
// began.
constexpr const char* kAllDevices = "~alldevices:1.0";
namespace keys = tellmar::htmledit::keys;

Status Refused(const std::string& text) { return Status::Error(ErrorKind::Invalid, text); }

// The idle loop's clock: it moves on only when the session lets time pass,
// so that every idle pass the session runs is one past the deadline.
class CSteppedClock final : public IMonotonicClock {
 public:
  std::uint64_t NowMilliseconds() override { return now_; }
  // Idle calls this before each pass, so the passes see times 1000 ms apart: 2000 and then 3000
  // for the first action.
  void Pass() { now_ += 1000; }

 private:
  std::uint64_t now_ = 1000;
};

// The editing component's host: posted work runs when the session pumps; a
// clipboard of its own, never the desktop's.
class CQueueHost final : public tellmar::htmledit::IEditHost {
 public:
  void PostTask(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
  std::optional<std::string> GetClipboardText() override { return text_; }
  std::optional<std::string> GetClipboardHtml() override { return html_; }
  void SetClipboard(const std::string& text, const std::string& html) override {
    text_ = text;
    html_ = html;
  }
  bool RunOne() {
    if (tasks_.empty()) return false;
    // The task leaves the queue before it runs, so a task that posts more, or a Pump reached from
    // inside it, finds only the work still waiting.
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    task();
    return true;
  }

 private:
  std::deque<std::function<void()>> tasks_;
  std::optional<std::string> text_;
  std::optional<std::string> html_;
};

// The virtual key of a typed character, as the window reports its key-down; 0 for none.
int KeyCodeOf(char32_t c) {
  // 'b' and 'B' both give 66, since the code names the key and not the case; a comma gives 0 and
  // is typed by KeyPress alone.
  if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<int>(c);
  return 0;
}

bool IsBlankChar(const tellmar::htmledit::Token& token) {
  if (token.kind != tellmar::htmledit::TokenKind::Char || token.node == nullptr || !token.node->IsText()) return false;
  const std::string& data = token.node->Data();
  std::size_t at = 0;
  // The offset counts characters while the data is bytes: in "é x" with offset 1, one step moves
  // `at` to byte 2, the space. An offset past the end gives false.
  for (std::size_t k = 0; k < token.offset && at < data.size(); ++k) (void)tellmar::utf8::Next(data, at);
  return at < data.size() && (data[at] == ' ' || data[at] == '\t' || data[at] == '\n' || data[at] == '\r');
}

}  // namespace

int CRecordingPrompter::MessageBox(const std::string& text, const std::string&, UINT flags, UINT) {
  messages.push_back(text);
  // Nobody is there to answer, so a question gets its declining button and a box of another type
  // gets OK. The mask first drops the icon and default button bits.
  switch (flags & MB_TYPEMASK) {
    case MB_YESNO: return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
  }
}

class CDesignEditSession::Impl final : public IDocumentFrame {
 public:
  Impl(CRecordingPrompter& prompter, std::unique_ptr<tellmar::htmledit::ITextBackend> text)
      : prompter_(prompter),
        text_(text ? std::move(text) : tellmar::htmledit::MakePangoTextBackend()),
        editor_(host_),
        layout_(editor_, *text_) {
    // No window gives a size, so the layout needs one set here before a page is opened.
    layout_.SetViewportSize(800, 600);
  }

  ~Impl() override {
    // Cleared before the view closes, so that nothing the close sets off calls back into a frame
    // being destroyed. The close itself runs while editor_ still exists.
    doc_.SetFrame(nullptr);
    view_.Close();
  }

  Status Open(const std::string& path, const std::string& platformId) {
    entry_ = std::make_unique<CPageFileEntry>(path, platformId, platformId == kAllDevices);
    const std::size_t shown = prompter_.messages.size();
    if (!doc_.OpenEntry(entry_.get(), path)) return Refused(Said(shown, "The page " + path + " could not be opened."));
    // Set before ScheduleRefresh, so that the refresh's deadline is reckoned on the stepped clock.
    doc_.SetClock(clock_);
    doc_.SetFrame(this);
    view_.OnCreate(editor_, nullptr);
    static_cast<CZorvekEditView&>(view_).OnInitialUpdate(&doc_);
    doc_.ScheduleRefresh();
    view_.OnUpdate();
    Pump();
    if (!view_.GetState().IsShowingDesign()) {
      return Refused(path + " cannot be shown in the design view: " + view_.GetState().GetUnshownReason());
    }
    return Status::Ok();
  }

  Status Run(const CDesignEditAction& action) {
    shown_ = prompter_.messages.size();
    beeped_ = prompter_.beeps.size();
    before_.clear();
    (void)doc_.GetMarkup(before_);
    // Markers are stripped from both copies, so one that comes or goes does not count as a change
    // to the page.
    StripMarkers(before_);
    Status done = Status::Ok();
    switch (action.kind) {
      case CDesignEditAction::Kind::Type: done = Type(action); break;
      case CDesignEditAction::Kind::DeleteCard: done = DeleteCard(action); break;
      case CDesignEditAction::Kind::Tool: done = InsertTool(action); break;
      case CDesignEditAction::Kind::Caret: done = PlaceCaret(action); break;
      case CDesignEditAction::Kind::Press: done = Press(action); break;
      case CDesignEditAction::Kind::Text: done = TypeAtCaret(action.text); break;
    }
    if (!done.ok()) return done;
    // Typed edits are in the editor only until this commits them to the document, so the checks
    // below must follow it.
    Idle();
    if (prompter_.messages.size() > shown_) return Refused(Said(shown_, ""));
    // Content still marked as changed after the idle step means the document did not take the edit
    // in.
    if (view_.IsContentChanged()) return Refused(kDesignReadBackFailed);
    std::string after;
    (void)doc_.GetMarkup(after);
    StripMarkers(after);
    if (action.MustChangePage() && after == before_) {
      return Refused("\"" + action.spelled + "\" changed nothing in the page.");
    }
    if (!action.MustChangePage() && after != before_) {
      return Refused("\"" + action.spelled + "\" should only move the caret but changed the page.");
    }
    caretLeft_ = true;
    return Status::Ok();
  }

  Status Save() {
    const std::size_t shown = prompter_.messages.size();
    if (doc_.Save()) return Status::Ok();
    return Refused(Said(shown, "The page was not saved."));
  }

  CMunderDoc& Document() { return doc_; }
  CMunderView& View() { return view_; }

  // IDocumentFrame: the design view shows a change made elsewhere (a tool's
  // insertion, undo) as the page window's update does.
  void TitleChanged(const std::string&) override {}
  void ModifiedChanged(bool) override {}
  void UpdateAllViews(IMunderView* sender, std::intptr_t, void*) override {
    if (sender != &view_) {
      view_.OnUpdate();
      Pump();
    }
  }
  IMunderView* GetActiveView() override { return &view_; }

 private:
  // The messages shown since `from`, one per line; `otherwise` when none was.
  std::string Said(std::size_t from, const std::string& otherwise) const {
    std::string text;
    for (std::size_t k = from; k < prompter_.messages.size(); ++k) {
      if (!text.empty()) text += '\n';
      text += prompter_.messages[k];
    }
    return text.empty() ? otherwise : text;
  }

  void Pump() {
    // Also runs what the tasks themselves post; the layout comes last, since that work can change
    // the document.
    while (host_.RunOne()) {
    }
    layout_.Update();
  }

  // The idle step once the deadline has passed: pending edits committed,
  // then the refresh that follows them.
  void Idle() {
    for (int pass = 0; pass < 2; ++pass) {
      clock_.Pass();
      (void)doc_.OnIdleSync();
      Pump();
    }
  }

  // The caret at the end (or the start) of a paragraph's shown text: blank
  // text at its edges is not shown, so the caret stands where the shown
  // text ends (or begins), as a click there puts it.
  bool CaretAtEdgeOf(int number, bool end) {
    tellmar::htmledit::Document& doc = editor_.GetDocument();
    const ElementPtr body = doc.Body();
    if (!body) return false;
    int count = 0;
    for (const ElementPtr& p : doc.ElementsByTagName("p")) {
      // A p outside the body is skipped before ++count, so the numbers run over the same
      // paragraphs that ParagraphCount counts.
      if (!p->IsInside(*body) || ++count != number) continue;
      const long first = doc.BeginCp(*p) + 1;
      const long last = doc.EndTagCp(*p);
      // With "Hi " starting at 10, last is 13: the blank at 12 moves an end caret back to 12,
      // while a start caret stays at 10. In an all-blank paragraph each loop stops at the opposite
      // edge.
      long cp = end ? last : first;
      if (end) {
        while (cp > first && IsBlankChar(doc.TokenAt(cp - 1))) --cp;
      } else {
        while (cp < last && IsBlankChar(doc.TokenAt(cp))) ++cp;
      }
      editor_.GetSelection().SetCaret(cp);
      Pump();
      return true;
    }
    return false;
  }
  bool CaretAtEndOf(int number) { return CaretAtEdgeOf(number, true); }

  Status NoParagraph(int number) {
    return Refused("The page has no paragraph " + std::to_string(number) + " (it has " +
                   std::to_string(ParagraphCount()) + ").");
  }

  int ParagraphCount() {
    tellmar::htmledit::Document& doc = editor_.GetDocument();
    const ElementPtr body = doc.Body();
    int count = 0;
    for (const ElementPtr& p : doc.ElementsByTagName("p")) count += body && p->IsInside(*body) ? 1 : 0;
    return count;
  }

  Status Type(const CDesignEditAction& action) {
    if (!CaretAtEndOf(action.number)) return NoParagraph(action.number);
    return TypeAtCaret(action.text, " in paragraph " + std::to_string(action.number));
  }

  // `text` typed key by key where the caret stands, as the window passes each key on.
  Status TypeAtCaret(const std::string& text, const std::string& where = " at the caret") {
    std::size_t at = 0;
    while (at < text.size()) {
      const std::int32_t c = tellmar::utf8::Next(text, at);
      // A negative value marks bytes that are not UTF-8. The characters before them are already
      // typed, but the failed action keeps the driver from saving.
      if (c < 0) return Refused("The text to type is not UTF-8: " + text);
      const int code = KeyCodeOf(static_cast<char32_t>(c));
      // A character with a key code goes down, press and up; others have only the press. What
      // KeyDown returns is not consulted here, unlike in Press.
      if (code != 0) (void)editor_.KeyDown(code, {});
      (void)editor_.KeyPress(static_cast<char32_t>(c), {});
      if (code != 0) editor_.KeyUp(code, {});
      Pump();
    }
    // Checked once after the last key: a single beep anywhere in the text fails the whole action.
    if (prompter_.beeps.size() > beeped_) {
      return Refused("The design view refused the typing of \"" + text + "\"" + where + ".");
    }
    return Status::Ok();
  }

  Status PlaceCaret(const CDesignEditAction& action) {
    return CaretAtEdgeOf(action.number, false) ? Status::Ok() : NoParagraph(action.number);
  }

  // A named key pressed where the caret stands: the key goes down; when
  // nothing took it, Return and BackSpace come back as characters, as the
  // window passes them on.
  Status Press(const CDesignEditAction& action) {
    const int code = action.number;
    if (!editor_.KeyDown(code, {})) {
      if (code == keys::kReturn) (void)editor_.KeyPress(U'\r', {});
      if (code == keys::kBack) (void)editor_.KeyPress(U'\b', {});
    }
    editor_.KeyUp(code, {});
    Pump();
    if (prompter_.beeps.size() > beeped_) return Refused("The design view refused " + action.text + " at the caret.");
    return Status::Ok();
  }

  Status DeleteCard(const CDesignEditAction& action) {
    tellmar::htmledit::Document& doc = editor_.GetDocument();
    ElementPtr card;
    for (const ElementPtr& element : doc.All()) {
      // The loop runs on after a match, so of two cards with one id the last is taken. A card
      // without an id counts as "", which the parser never passes.
      if (IsDesignCard(*element) && element->GetAttribute("data-wml-id").value_or("") == action.text) card = element;
    }
    if (!card) return Refused("The page has no card \"" + action.text + "\".");
    // Selected whole, as a click on the card's header selects it.
    editor_.GetSelection().SetRange(doc.BeginCp(*card), doc.EndCp(*card));
    Pump();
    (void)editor_.KeyDown(keys::kDelete, {});
    editor_.KeyUp(keys::kDelete, {});
    Pump();
    // A message counts as a refusal, since the prompter declines the questions it is asked.
    if (prompter_.messages.size() > shown_) return Refused(Said(shown_, ""));
    return Status::Ok();
  }

  Status InsertTool(const CDesignEditAction& action) {
    std::optional<CToolInfo> tool;
    for (const std::string& group : ReadToolGroups()) {
      for (CToolInfo& candidate : ReadGroupTools(group)) {
        // The first tool of that name in group order wins; later ones fail on !tool.
        if (!tool && candidate.m_strDisplayName == action.text) tool = std::move(candidate);
      }
    }
    if (!tool) return Refused("The Tools Explorer has no tool named \"" + action.text + "\".");
    // "caret:3" and then a tool action inserts in paragraph 3; as the first action, the tool goes
    // to the end of paragraph 1.
    if (!caretLeft_ && !CaretAtEndOf(1)) return Refused("The page has no paragraph to insert the tool in.");
    ToolInsertionHooks hooks;
    hooks.releasePendingTools = [this] { view_.GetToolInsertion().ReleasePendingTool(); };
    hooks.hasActiveDocument = [] { return true; };
    hooks.isDesignViewActive = [] { return true; };
    hooks.insertTool = [this](const std::string& toolId) { (void)view_.GetToolInsertion().InsertToolById(toolId); };
    if (!ClickTool(*tool, hooks)) return Refused(Said(shown_, "The tool \"" + action.text + "\" was not inserted."));
    Pump();
    // The insertTool hook drops its result, so a failed insertion shows only as a message here or
    // a beep below.
    if (prompter_.messages.size() > shown_) return Refused(Said(shown_, ""));
    if (prompter_.beeps.size() > beeped_) {
      return Refused("The tool \"" + action.text + "\" found no place for its mark-up in the page.");
    }
    return Status::Ok();
  }

  // Borrowed: the prompter must outlive the session.
  CRecordingPrompter& prompter_;
  // Members are built in this order and destroyed in reverse. editor_ is given host_, layout_ is
  // given editor_ and text_, and doc_ is given clock_ and entry_, so each must stand above its
  // user.
  CQueueHost host_;
  std::unique_ptr<tellmar::htmledit::ITextBackend> text_;
  tellmar::htmledit::HtmlEditor editor_;
  tellmar::htmledit::HtmlLayout layout_;
  CSteppedClock clock_;
  std::unique_ptr<CPageFileEntry> entry_;
  CMunderDoc doc_;
  CMunderView view_;
  std::string before_;
  // Counts taken when the current action began; messages and beeps past them belong to it.
  std::size_t shown_ = 0;
  std::size_t beeped_ = 0;
  bool caretLeft_ = false;
};

CDesignEditSession::CDesignEditSession(CRecordingPrompter& prompter) : CDesignEditSession(prompter, nullptr) {}

CDesignEditSession::CDesignEditSession(CRecordingPrompter& prompter,
                                       std::unique_ptr<tellmar::htmledit::ITextBackend> text)
    : impl_(std::make_unique<Impl>(prompter, std::move(text))) {}

// Defaulted here, where Impl is complete, as unique_ptr needs in order to delete it.
CDesignEditSession::~CDesignEditSession() = default;

Status CDesignEditSession::Open(const std::string& path, const std::string& platformId) {
  return impl_->Open(path, platformId);
}

Status CDesignEditSession::Run(const CDesignEditAction& action) { return impl_->Run(action); }

Status CDesignEditSession::Save() { return impl_->Save(); }

CMunderDoc& CDesignEditSession::Document() { return impl_->Document(); }

CMunderView& CDesignEditSession::View() { return impl_->View(); }
