// A page open in a design view beside a source view, for the design view's benchmarks.
#include "DesignViewWorld.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

#include "com/Activation.h"
#include "com/Bstr.h"

namespace bench {

// Builds a page's design and source views without a window and draws the design view into an
// offscreen image. Load opens the entry, attaches both views to the document and drains the task
// queue, since no event loop runs here. Its result also depends on Paint finding something drawn.
// After a change, Idle moves the fake clock, lets the document do its idle work and drains the
// queue again.
tellmar::com::ComPtr<IHtmlTidy> MakeHtmlTidy() {
  const std::string stage = TELLMAR_STAGE_DIR;
  const std::string regsvr = "'" + stage + "/tellmar-regsvr' -s '" + stage + "/HtmlTidy.so'";
  tellmar::com::ComPtr<IHtmlTidy> tidy;
  if (std::system(regsvr.c_str()) != 0) {
    std::fprintf(stderr, "HTML Tidy could not be registered.\n");
    return tidy;
  }
  // The object is created before it is configured. If only the configuration fails, the pointer is
  // already set, so the reset below is what makes the caller see null.
  if (CoCreateInstance(CLSID_HtmlTidy, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(tidy.ReleaseAndGetAddressOf())) !=
          S_OK ||
      tidy->LoadConfig(tellmar::com::Bstr(stage + "/tidy/design.cfg").Get()) != S_OK) {
    std::fprintf(stderr, "HTML Tidy could not be made: %s\n", tellmar::com::LastServerLoadError().c_str());
    tidy.Reset();
  }
  return tidy;
}

class DesignViewPage::Host : public tellmar::htmledit::IEditHost {
 public:
  // Queued, not run: a posted task waits until RunPending takes it.
  void PostTask(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  std::optional<std::string> GetClipboardText() override { return std::nullopt; }
  std::optional<std::string> GetClipboardHtml() override { return std::nullopt; }
  void SetClipboard(const std::string&, const std::string&) override {}
  std::deque<std::function<void()>> tasks;
};

// Members are built in the header's order: the host before the editor that refers to it, the text
// backend before the layout.
DesignViewPage::DesignViewPage(const std::string& path, bool pango)
    : host(std::make_unique<Host>()),
      entry(path, "~alldevices:1.0", true),
      editor(*host),
      text(pango ? tellmar::htmledit::MakePangoTextBackend() : std::make_unique<tellmar::htmledit::FixedTextBackend>()),
      layout(editor, *text),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)) {
  layout.SetViewportSize(kWidth, kHeight);
  design.OnCreate(editor, nullptr);
  source.AttachEditor(this);
}

DesignViewPage::~DesignViewPage() {
  doc.SetFrame(nullptr);
  design.Close();
  cairo_surface_destroy(surface_);
}

bool DesignViewPage::Load() {
  if (!doc.OpenEntry(&entry, entry.GetFullPath())) return false;
  doc.SetFrame(this);
  doc.SetClock(clock);
  doc.ScheduleRefresh();  // the opening's deadline, on this clock
  static_cast<CZorvekEditView&>(design).OnInitialUpdate(&doc);
  source.OnInitialUpdate(&doc);
  source.OnShowWindow(true);
  design.OnUpdate();
  RunPending();
  return design.GetState().IsShowingDesign() && design.IsDocumentComplete() && Paint();
}

bool DesignViewPage::Paint() {
  // As the window does before its paint: the caret in view, then the viewport drawn.
  layout.ScrollCaretIntoView();
  cairo_t* cr = cairo_create(surface_);
  layout.Paint(cr, {0, 0, kWidth, kHeight}, {true, true});
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
  // Something other than the background colour was drawn.
  const unsigned char* pixels = cairo_image_surface_get_data(surface_);
  // The stride counts bytes, so rows are found by byte offset and only then read as 32-bit pixels;
  // a row of 800 pixels takes at least 3200 bytes.
  const int stride = cairo_image_surface_get_stride(surface_);
  const std::uint32_t first = *reinterpret_cast<const std::uint32_t*>(pixels);
  for (int y = 0; y < kHeight; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < kWidth; ++x) {
      if (row[x] != first) return true;
    }
  }
  return false;
}

void DesignViewPage::RunPending() {
  while (!host->tasks.empty()) {
    // Taken off the queue before it runs, so a task may post others; the loop runs those too, in
    // order.
    auto task = std::move(host->tasks.front());
    host->tasks.pop_front();
    task();
  }
}

void DesignViewPage::Idle() {
  // A commit in the first pass can set a new deadline; the second advance passes that one.
  for (int pass = 0; pass < 2; ++pass) {
    clock.Advance(1000);
    (void)doc.OnIdleSync();
    RunPending();
  }
  layout.Update();
}

void DesignViewPage::UpdateAllViews(IMunderView* sender, std::intptr_t, void*) {
  // The sender already holds its own change, so only the other view reloads; a null sender reloads
  // both.
  if (sender != &design) design.OnUpdate();
  if (sender != &source) source.OnUpdate();
}

}  // namespace bench
