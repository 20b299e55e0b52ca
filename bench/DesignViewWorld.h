// A page open in a design view beside a source view, for the design view's benchmarks: HTML Tidy registered and created, the editing component laid out.
#pragma once

#include <memory>
#include <string>

#include <cairo.h>

#include "PageWorld.h"
#include "com/Unknown.h"
#include "htmledit/HtmlEditor.h"
#include "htmledit/HtmlLayout.h"
#include "htmledit/TextBackend.h"
#include "htmltidy/HtmlTidy.h"
#include "model/page/MunderDoc.h"
#include "model/testing/FakeClock.h"
#include "views/MunderView.h"
#include "views/SourceView.h"

namespace bench {

/// HTML Tidy as start-up makes it: registered from the install folder into
/// the world's configuration, created by class id and configured with the
/// design settings. Null (with a message) when that fails.
tellmar::com::ComPtr<IHtmlTidy> MakeHtmlTidy();

/// A page of the all-devices node in a page window without a display: the
/// design view over the editing component, laid out with Pango's text
/// metrics and painted into an offscreen Cairo surface of the window's size
/// by the window's own layout and paint code, the source view over an editor
/// that keeps the tokenized text (the styled-text window itself needs a
/// display: DesignViewWindow.h has it), and a frame that reloads the views
/// that did not send a change.
class DesignViewPage : public IDocumentFrame, private ISourceEditor {
 public:
  /// Lays the page out with fixed metrics, or with Pango as the program does.
  explicit DesignViewPage(const std::string& path, bool pango = true);
  ~DesignViewPage() override;

  /// The page shows in the design view (and the source view), laid out and painted.
  bool Load();
  /// Paints the viewport as the window does after a change (caret shown,
  /// focused) into the offscreen surface; false when nothing was drawn.
  bool Paint();
  /// Runs what the component posted.
  void RunPending();
  /// The idle step once its deadline has passed: the views' pending commits,
  /// then, once nothing moved the deadline again, the refresh that tells the
  /// Properties Explorer and the simulators.
  void Idle();

  // IDocumentFrame
  void TitleChanged(const std::string&) override {}
  void ModifiedChanged(bool) override {}
  void UpdateAllViews(IMunderView* sender, std::intptr_t hint, void* hintObject) override;
  IMunderView* GetActiveView() override { return &design; }

  class Host;
  std::unique_ptr<Host> host;
  StubPageEntry entry;
  CMunderDoc doc;
  tellmar::htmledit::HtmlEditor editor;
  std::unique_ptr<tellmar::htmledit::ITextBackend> text;
  tellmar::htmledit::HtmlLayout layout;
  FakeClock clock;
  CMunderView design;
  CSourceView source;
  std::size_t sourceLength = 0;
  /// The window's client area.
  static constexpr int kWidth = 800, kHeight = 600;

 private:
  cairo_surface_t* surface_ = nullptr;

  // ISourceEditor: the text and its runs kept, nothing shown.
  void LoadText(const CTokenizedSource& tokenized) override { sourceLength = tokenized.text.size(); }
  void Restyle(const CTokenizedSource&) override {}
  void ReplaceText(const CTokenizedSource& tokenized, const TokenEdit&) override {
    sourceLength = tokenized.text.size();
  }
  std::string_view GetText() override { return {}; }
  void ApplyStyles(const SourceStyleSet&, bool) override {}
  void MarkErrorLine(int) override {}
  bool HasFocus() override { return false; }
  void TakeFocus() override {}
  // IEditorSeam: nothing selected, nothing found.
  bool ExecEditCommand(std::string_view) override { return false; }
  bool IsCommandOn(std::string_view) override { return false; }
  std::optional<bool> HasSelectedContent() override { return false; }
  std::optional<EditSpan> GetSelectionSpan() override { return std::nullopt; }
  std::optional<EditSpan> GetEditableSpan() override { return std::nullopt; }
  std::optional<EditSpan> FindTextFrom(std::string_view, long, unsigned) override { return std::nullopt; }
  std::optional<long> ReplaceSpan(const EditSpan&, std::string_view) override { return std::nullopt; }
  bool SelectSpan(const EditSpan&) override { return false; }
};

}  // namespace bench
