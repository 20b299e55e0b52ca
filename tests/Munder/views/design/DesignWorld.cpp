// The design view's world in tests: pages opened on the staged install folder, HTML Tidy, the editing component.
#include "DesignWorld.h"

#include <chrono>

#include "../../../platform/htmledit/EditorSupport.h"
#include "ChildProcess.h"
#include "base/AppPaths.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "htmledit/Serializer.h"
#include "registry/Registry.h"
#include "registry/RegistryHives.h"

namespace tellmar::test {

namespace {

using htmledit::Adjacency;
using htmledit::ElementPtr;
using htmledit::MarkupPointer;

// The three names take three forms on the way round: processing instructions in page mark-up, span
// IDs in the component, and bare words in the document while ReadBack serializes it.
constexpr const char* kMarkers[] = {"ZORVEKTELLMAR_CARET", "ZORVEKTELLMAR_START", "ZORVEKTELLMAR_END"};

// The search resumes behind the inserted text, so a replacement may contain what it replaces:
// ReadBack turns a marker word into an instruction holding the same word, which would otherwise
// never end. An empty `from` is not allowed, as it matches at every place.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A machine-profile text of the program (SOFTWARE\Zorvek\Tellmar\Settings).
std::string MachineSetting(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Tellmar\\Settings", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return {};
  }
  char data[1024] = {};
  // One byte is held back so that the zeroed buffer still ends in a null when the stored text has
  // no terminator.
  DWORD size = sizeof data - 1;
  DWORD type = 0;
  const LONG rc = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  // A missing value, or one too long for the buffer, gives the same empty string as a missing key.
  return rc == ERROR_SUCCESS ? std::string(data) : std::string();
}

// A function-local static, so it exists from first use whatever order the static objects are set
// up in, and stays empty until DesignWorld::Get fills it.
std::unique_ptr<DesignWorld>& TheWorld() {
  static std::unique_ptr<DesignWorld> world;
  return world;
}

// The world goes before the program ends, while the registry and the component's library are still there.
class WorldEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { TheWorld().reset(); }
};

// The variable is there to make the registration run during static initialisation. GoogleTest owns
// the environment and deletes it.
const auto* const kWorldEnvironment = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

}  // namespace

std::string OpenPage::Markup() const {
  std::string text;
  doc->GetMarkup(text);
  return text;
}

// The world is made once and kept even when its set-up fails; each later call then records the
// failure again instead of retrying, and still returns a usable reference.
DesignWorld& DesignWorld::Get() {
  auto& world = TheWorld();
  if (!world) world = std::make_unique<DesignWorld>();
  EXPECT_TRUE(world->ok) << "the design world could not be made";
  return *world;
}

// Each early return leaves `ok` unset, since only the last line sets it. The order matters: the
// server must be registered before CoCreateInstance can find its class, and `access` must be
// initialised before the transformers are loaded through it.
DesignWorld::DesignWorld() {
  installFolder = std::string(TELLMAR_BINARY_DIR) + "/stage";
  config = std::make_unique<testing::TempDir>("design-config");
  project = std::make_unique<testing::TempDir>("design-project");
  environment.Set("TELLMAR_INSTALL_DIR", installFolder);
  environment.Set("TELLMAR_CONFIG_DIR", config->Str());
  RegistryReset();

  ChildProcess regsvr;
  // A wait that yields no exit code counts as -1, so it fails just as a non-zero exit does.
  if (!regsvr.Start({TELLMAR_REGSVR, "-s", TELLMAR_HTMLTIDY_SERVER}) ||
      regsvr.Wait(std::chrono::seconds(30)).value_or(-1) != 0) {
    ADD_FAILURE() << "HTML Tidy could not be registered";
    return;
  }
  shell = std::make_unique<FakeShell>();
  shell->app.projectPath = project->Str() + "/Design.zpj";
  shell->app.projectName = "Design";
  if (access.Init(installFolder + "/scripts.xml") != S_OK) return;
  if (!catalogue.LoadPlatforms() || !catalogue.LoadTransformers(&access)) return;
  shell->app.catalogue = &catalogue;

  // As start-up makes it: created by class id, configured from the machine profile.
  if (CoCreateInstance(CLSID_HtmlTidy, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(tidy.ReleaseAndGetAddressOf())) !=
      S_OK) {
    ADD_FAILURE() << com::LastServerLoadError();
    return;
  }
  const std::string configFile = MachineSetting("TidyConfigFile");
  if (configFile.empty() || tidy->LoadConfig(com::Bstr(installFolder + "/" + configFile).Get()) != S_OK) return;
  // The error file is optional, unlike the configuration file above: an empty setting is passed
  // over, but a name that the component refuses ends the set-up.
  if (const std::string errorFile = MachineSetting("TidyErrorFile"); !errorFile.empty()) {
    if (tidy->SetErrorFile(com::Bstr(errorFile).Get()) != S_OK) return;
  }
  shell->app.htmlTidy = tidy.Get();
  ok = true;
}

// The component is released first and the registry reset last, so the registration outlives the
// object made from it.
DesignWorld::~DesignWorld() {
  tidy.Reset();
  shell.reset();
  RegistryReset();
}

// Returns null, with a test failure recorded, when the document does not open, so callers must
// check. The page holds both the entry and the document, because the document is opened on a raw
// pointer to the entry.
std::unique_ptr<OpenPage> DesignWorld::Open(const std::string& bytes, Node node, const std::string& name) {
  const std::string path = project->Write(name, bytes);
  auto page = std::make_unique<OpenPage>();
  page->entry = std::make_unique<StubPageEntry>(path, node == Node::Wap ? "wap:1.1" : "~alldevices:1.0",
                                                node == Node::AllDevices);
  page->doc = std::make_unique<CMunderDoc>();
  if (!page->doc->OpenEntry(page->entry.get(), path)) {
    ADD_FAILURE() << name << " does not open";
    return nullptr;
  }
  return page;
}

// The write comes before the reload, so that the transformers are loaded with the new value in the
// profile. The world is shared by the whole program, so the value stays for later tests until it
// is set back.
void DesignWorld::SetUserSetting(const std::string& entry, const std::string& value) {
  shell->app.profile.WriteProfileString("Settings", entry, value);
  EXPECT_TRUE(catalogue.LoadTransformers(&access));
}

// A null result empties `cleaned`, so no text from an earlier call is left in it.
HRESULT DesignWorld::Clean(const std::string& html, std::string& cleaned) {
  com::Bstr out;
  const HRESULT hr = tidy->CleanHtml(com::Bstr(html).Get(), out.Out());
  cleaned = out.IsNull() ? std::string() : out.Str();
  return hr;
}

// Worked out on the first call and remembered, a failed open counting as false. Both parses must
// keep the lone blank between the two elements; without it "Hot dog" would read "Hotdog".
bool DesignWorld::PagesKeepBlankText() {
  if (!pagesKeepBlankText_) {
    // A page, and design HTML as the page document parses Tidy's output.
    auto page = Open("<?xml version=\"1.0\"?>\n<wml><card id=\"c\"><p><b>Hot</b> <i>dog</i></p></card></wml>\n",
                     Node::AllDevices, "blank-text.wml");
    CXmlDocument design;
    std::string pageXml, designXml;
    pagesKeepBlankText_ = page && page->doc->GetXmlDocument().GetXml(pageXml) == S_OK &&
                          pageXml.find("</b> <i>") != std::string::npos &&
                          design.LoadXml("<html><body><p><b>Hot</b> <i>dog</i></p></body></html>", FALSE) == S_OK &&
                          design.GetXml(designXml) == S_OK && designXml.find("</b> <i>") != std::string::npos;
  }
  return *pagesKeepBlankText_;
}

// Accepts the instruction with or without a blank before its end. The marker becomes the span's
// ID, by which Load finds it again.
std::string MarkersToSpans(std::string text) {
  for (const char* marker : kMarkers) {
    const std::string span = std::string("<SPAN ID='") + marker + "' STYLE='display: none;'></SPAN>";
    ReplaceAll(text, std::string("<?") + marker + " ?>", span);
    ReplaceAll(text, std::string("<?") + marker + "?>", span);
  }
  return text;
}

// ---------------------------------------------------------------------------

class DesignSession::Host : public htmledit_test::TestHost {};

// The session refers to the page without owning it, so the page must outlive it. A null `text`
// selects the fixed text backend.
DesignSession::DesignSession(OpenPage& page, int width, std::unique_ptr<htmledit::ITextBackend> text)
    : page_(page),
      host_(std::make_unique<Host>()),
      text_(text ? std::move(text) : std::make_unique<htmledit::FixedTextBackend>()),
      editor_(*host_),
      layout_(editor_, *text_) {
  layout_.SetViewportSize(width, 400);
}

DesignSession::~DesignSession() = default;

void DesignSession::SetClipboardFiles(std::vector<std::string> files) { host_->clipFiles = std::move(files); }

void DesignSession::SetClipboard(const std::string& text, const std::string& html) {
  host_->clipText = text;
  host_->clipHtml = html;
}

bool DesignSession::Load() {
  failure_.clear();
  CXmlDocument design;
  if (!page_.doc->TransformToDesign(page_.doc->GetXmlDocument(), design) || design.GetXml(design_) != S_OK) {
    failure_ = "the page does not transform to design HTML";
    return false;
  }
  if (!editor_.LoadXml(MarkersToSpans(design_)).ok()) {
    failure_ = "the component refuses the design HTML";
    return false;
  }
  host_->RunPending();

  // The markers' places become the selection, and the spans go.
  MarkupPointer start(doc()), end(doc());
  for (const char* marker : kMarkers) {
    for (const ElementPtr& span : doc().AllNamed(marker)) {
      // CARET and START both set `start`; only END sets `end`.
      MarkupPointer& p = std::string(marker) == "ZORVEKTELLMAR_END" ? end : start;
      // The first span of a kind fixes the place; further ones are merely removed.
      if (!p.IsPositioned()) p.MoveAdjacentToElement(*span, Adjacency::BeforeBegin);
      p.SetGravity(htmledit::Gravity::Right);
      (void)editor_.Markup().RemoveElement(*span);
    }
  }
  // Positions are read as numbers only now, because each span removed would shift a number taken
  // earlier. A start without an end gives a caret, and an end alone leaves the selection
  // untouched.
  if (start.IsPositioned() && end.IsPositioned()) {
    editor_.GetSelection().SetRange(start.Position(), end.Position());
  } else if (start.IsPositioned()) {
    editor_.GetSelection().SetCaret(start.Position());
  }
  layout_.Update();
  return true;
}

std::string DesignSession::ReadBack() {
  failure_.clear();
  cleaned_.clear();
  htmledit::Selection& sel = editor_.GetSelection();
  MarkupPointer start(doc()), end(doc());
  const bool markers = sel.GetType() != htmledit::SelectionType::None && sel.GetPointers(start, end);
  const bool caret = markers && start.IsEqualTo(end);
  // Words at the selection, as the view writes them; taken out again after outerHTML.
  std::string html;
  {
    if (markers) {
      if (caret) {
        (void)editor_.Markup().InsertText("ZORVEKTELLMAR_CARET", end);
      } else {
        (void)editor_.Markup().InsertText("ZORVEKTELLMAR_END", end);
        (void)editor_.Markup().InsertText("ZORVEKTELLMAR_START", start);
      }
    }
    html = htmledit::OuterHtml(*doc().DocumentElement());
    for (const char* marker : kMarkers) {
      MarkupPointer from(doc()), to(doc());
      // Each search starts again from the top of the document, as the markers need not stand in
      // array order.
      from.MoveToContainer(doc(), true);
      if (from.FindText(marker, 0, &to)) (void)editor_.Markup().Remove(from, to);
      ReplaceAll(html, marker, std::string("<?") + marker + " ?>");
    }
  }
  if (page_.entry == nullptr || DesignWorld::Get().Clean(html, cleaned_) != S_OK) {
    failure_ = "HTML Tidy refuses the design HTML";
    return {};
  }
  // The transform rewrites its argument in place, so it gets a copy and `cleaned_` keeps what Tidy
  // returned.
  std::string markup = cleaned_;
  if (!page_.doc->TransformFromDesign(markup)) {
    failure_ = "the cleaned HTML does not transform to page mark-up";
    return {};
  }
  return markup;
}

long DesignSession::PositionOf(const std::string& before, const std::string& after) {
  htmledit::TextRange range = editor_.CreateBodyRange();
  const std::string whole = before + after;
  if (!range.FindText(whole)) {
    ADD_FAILURE() << "no text \"" << whole << "\" in the design view";
    return -1;
  }
  // Over the characters before the mark, and the tags between them.
  MarkupPointer p = range.Start();
  long characters = 0;
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes: "é" is C3 A9 and counts
  // once.
  for (char c : before) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  // Tags use up a step but no characters. The loop stops right after the last character, so for
  // "Hot|" in <b>Hot</b> the place is still inside the bold element.
  while (characters > 0) {
    const htmledit::PointerContext step = p.Right(true, characters);
    if (step.type == htmledit::ContextType::None) break;
    if (step.type == htmledit::ContextType::Text) characters -= step.chars;
  }
  return p.Position();
}

// `marked` needs its bar: without one the whole string would be taken for both halves and searched
// for doubled.
long DesignSession::At(const std::string& marked) {
  const std::size_t bar = marked.find('|');
  return PositionOf(marked.substr(0, bar), marked.substr(bar + 1));
}

// The bar must come before the hat. For "a|bc^d" the bar is at 1 and the hat at 4; `plain` is
// "abcd", and the two ends are looked up as "a|bcd" and "abc|d". The hat's index drops by one
// because the bar before it is gone.
void DesignSession::Select(const std::string& marked) {
  const std::size_t hat = marked.find('^');
  if (hat == std::string::npos) {
    editor_.GetSelection().SetCaret(At(marked));
    return;
  }
  const std::size_t bar = marked.find('|');
  const std::string plain = marked.substr(0, bar) + marked.substr(bar + 1, hat - bar - 1) + marked.substr(hat + 1);
  editor_.GetSelection().SetRange(At(marked.substr(0, hat) + marked.substr(hat + 1)),
                                  At(plain.substr(0, hat - 1) + "|" + plain.substr(hat - 1)));
}

// One key press is sent per byte, hence ASCII only. Pending work runs once, after the last key,
// and the layout is not updated; Pump does that.
void DesignSession::Type(const std::string& ascii) {
  for (char c : ascii) editor_.KeyPress(static_cast<unsigned char>(c), {});
  host_->RunPending();
}

bool DesignSession::Drag(const htmledit::ElementPtr& what, long to, bool move) {
  if (!what || !editor_.GetSelection().SelectElement(what)) return false;
  // The target is measured on a current layout, before the drag can change the document.
  layout_.Update();
  const auto target = layout_.PositionRect(to);
  if (!target) return false;
  htmledit::DataTransfer data;
  htmledit::MouseInput input;
  if (!editor_.DragStart(data, input)) return false;
  input.clientX = target->left;
  // Aims at the left edge and half-way down the line: a top of 20 and a height of 16 give 28.
  input.clientY = target->top + target->height / 2;
  input.modifiers.ctrl = !move;
  data.dropEffect = move ? "move" : "copy";
  // A refused step skips those after it, but DragEnd below still runs, so a started drag is always
  // ended.
  const bool dropped = editor_.DragEnter(data, input) && editor_.DragOver(data, input) && editor_.Drop(data, input);
  editor_.DragEnd(data, input);
  host_->RunPending();
  return dropped;
}

// Pending work goes first, so that the layout takes in whatever it changes.
void DesignSession::Pump() {
  host_->RunPending();
  layout_.Update();
}

void DesignSession::Key(int keyCode, htmledit::Modifiers modifiers) {
  editor_.KeyDown(keyCode, modifiers);
  host_->RunPending();
}

}  // namespace tellmar::test
