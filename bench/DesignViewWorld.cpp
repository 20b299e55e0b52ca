// A page open in a design view beside a source view, for the design view's benchmarks.
#include "DesignViewWorld.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

#include "com/Activation.h"
#include "com/Bstr.h"

namespace bench {

tellmar::com::ComPtr<IHtmlTidy> MakeHtmlTidy() {
  const std::string stage = TELLMAR_STAGE_DIR;
  const std::string regsvr = "'" + stage + "/tellmar-regsvr' -s '" + stage + "/HtmlTidy.so'";
  tellmar::com::ComPtr<IHtmlTidy> tidy;
  if (std::system(regsvr.c_str()) != 0) {
    std::fprintf(stderr, "HTML Tidy could not be registered.\n");
    return tidy;
  }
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
  void PostTask(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  std::optional<std::string> GetClipboardText() override { return std::nullopt; }
  std::optional<std::string> GetClipboardHtml() override { return std::nullopt; }
  void SetClipboard(const std::string&, const std::string&) override {}
  std::deque<std::function<void()>> tasks;
};

DesignViewPage::DesignViewPage(const std::string& path)
    : host(std::make_unique<Host>()),
      entry(path, "~alldevices:1.0", true),
      editor(*host),
      layout(editor, text) {
  layout.SetViewportSize(800, 600);
  design.OnCreate(editor, nullptr);
  source.AttachEditor(this);
}

DesignViewPage::~DesignViewPage() {
  doc.SetFrame(nullptr);
  design.Close();
}

bool DesignViewPage::Load() {
  if (!doc.OpenEntry(&entry, entry.GetFullPath())) return false;
  doc.SetFrame(this);
  design.OnInitialUpdate(&doc);
  source.OnInitialUpdate(&doc);
  source.OnShowWindow(true);
  design.OnUpdate();
  RunPending();
  return design.IsShowingDesign() && design.IsDocumentComplete();
}

void DesignViewPage::RunPending() {
  while (!host->tasks.empty()) {
    auto task = std::move(host->tasks.front());
    host->tasks.pop_front();
    task();
  }
}

void DesignViewPage::UpdateAllViews(IMunderView* sender, std::intptr_t, void*) {
  if (sender != &design) design.OnUpdate();
  if (sender != &source) source.OnUpdate();
}

}  // namespace bench
