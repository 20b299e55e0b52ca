// A page open in the program's own page-window views under a display, for the design view's benchmarks: the design view's window over the source view's styled-text window.
#pragma once

#include <memory>
#include <string>

#include "PageWorld.h"
#include "model/page/MunderDoc.h"
#include "model/testing/FakeClock.h"

class wxFrame;
class CMunderViewCtrl;
class CSourceViewCtrl;
class CMunderView;
class CSourceView;

namespace tellmar::htmledit {
class HtmlEditor;
class HtmlLayout;
}  // namespace tellmar::htmledit

namespace bench {

/// Starts the toolkit once for the process; false without a display.
bool StartToolkit(int& argc, char** argv);

/// A page of the all-devices node in a window laid out as a page window is
/// on a 1280 x 1024 screen: the design view's window (the editing component,
/// Pango text, Cairo paint on the window) over the source view's window
/// (Scintilla, coloured as it shows), both shown, the design view active and
/// focused. The idle work runs on a clock the benchmark moves, so that a
/// commit runs at once instead of after its 100 ms delay.
class DesignViewWindow : public IDocumentFrame {
 public:
  explicit DesignViewWindow(const std::string& path);
  ~DesignViewWindow() override;
  DesignViewWindow(const DesignViewWindow&) = delete;
  DesignViewWindow& operator=(const DesignViewWindow&) = delete;

  /// Opens the page and shows it in both views until both are painted and
  /// the caret is placed; false when it did not show.
  bool Load();
  /// One key typed into the design view's window as the toolkit delivers
  /// it (key down, the character, key up), then its repaint.
  void Type(char32_t character);
  /// The idle work after a change: the views' commits once the delay has
  /// passed, then the settled refresh, each followed by what the windows do
  /// (pending events, idle handlers, paints).
  void IdleSync();
  /// Runs pending events and idle handlers and paints what is invalid.
  void Settle();
  /// How many times each window painted since it was made.
  int DesignPaints() const { return designPaints_; }
  int SourcePaints() const { return sourcePaints_; }

  CMunderDoc& Document() { return doc_; }
  CMunderView& Design();
  CSourceView& Source();
  tellmar::htmledit::HtmlEditor& Editor();
  tellmar::htmledit::HtmlLayout& Layout();
  /// The source view's text length.
  long SourceLength() const;

  // IDocumentFrame
  void TitleChanged(const std::string&) override {}
  void ModifiedChanged(bool) override {}
  void UpdateAllViews(IMunderView* sender, std::intptr_t hint, void* hintObject) override;
  IMunderView* GetActiveView() override;

 private:
  StubPageEntry entry_;
  CMunderDoc doc_;
  FakeClock clock_;
  wxFrame* frame_ = nullptr;
  CMunderViewCtrl* design_ = nullptr;
  CSourceViewCtrl* source_ = nullptr;
  int designPaints_ = 0;
  int sourcePaints_ = 0;
};

}  // namespace bench
