// The design view's world in tests: pages opened on the staged install folder, HTML Tidy, the editing component.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Unknown.h"
#include "htmledit/HtmlEditor.h"
#include "htmledit/HtmlLayout.h"
#include "htmledit/TextBackend.h"
#include "htmltidy/HtmlTidy.h"
#include "model/catalogue/Catalogue.h"
#include "model/page/MunderDoc.h"
#include "model/catalogue/TransformAccess.h"
#include "model/testing/ScopedShellServices.h"
#include "model/testing/StubPageEntry.h"

namespace tellmar::test {

/// Where a page lies: in the all-devices node (common form, not validated)
/// or in a WAP 1.1 device node (its importer and publisher run, validated).
enum class Node { AllDevices, Wap };

/// One open page: its entry and its document.
struct OpenPage {
  std::unique_ptr<StubPageEntry> entry;
  std::unique_ptr<CMunderDoc> doc;
  /// The page text in its editing form.
  std::string Markup() const;
};

/// What the program has at start-up, made once for the test program: the
/// staged install folder with a private configuration folder, the transform
/// access object, the catalogue with its transformers, HTML Tidy registered,
/// created and configured from the machine profile (TidyConfigFile), and the
/// fake shell. Pages are written into a private project folder.
class DesignWorld {
 public:
  /// The world; a test fails when it could not be made.
  static DesignWorld& Get();

  DesignWorld();
  ~DesignWorld();
  DesignWorld(const DesignWorld&) = delete;
  DesignWorld& operator=(const DesignWorld&) = delete;

  /// Writes `bytes` as the page `name` and opens it; null (and a failure) when it does not open.
  std::unique_ptr<OpenPage> Open(const std::string& bytes, Node node = Node::AllDevices,
                                 const std::string& name = "page.wml");
  /// Sets a user setting and loads the transformers again, as a restart does.
  void SetUserSetting(const std::string& entry, const std::string& value);
  /// HTML Tidy's cleaning: S_OK and the text, or the failure.
  HRESULT Clean(const std::string& html, std::string& cleaned);
  /// Whether the page model keeps blank text between inline elements when
  /// it parses a page or design HTML ("<b>Hot</b> <i>dog</i>"), which the
  /// design round trip of such text needs (the model's side of white space).
  bool PagesKeepBlankText();

  bool ok = false;
  std::string installFolder;
  std::unique_ptr<testing::TempDir> config;
  std::unique_ptr<testing::TempDir> project;
  testing::ScopedEnvironment environment;
  std::unique_ptr<FakeShell> shell;
  CTransformAccess access;
  CCatalogue catalogue;
  com::ComPtr<IHtmlTidy> tidy;

 private:
  std::optional<bool> pagesKeepBlankText_;
};

/// Skips the test while the page model drops blank text between inline elements.
#define SKIP_UNLESS_PAGES_KEEP_BLANK_TEXT()                                                  \
  if (!DesignWorld::Get().PagesKeepBlankText())                                              \
  GTEST_SKIP() << "the page model drops blank text between inline elements when it parses, " \
                  "so no deck holding such text can come back unchanged"

/// The design view's load and read-back, over the real component laid out
/// with fixed metrics: the page's design text, with its caret and selection
/// markers as the hidden spans the view writes, goes into the component,
/// whose selection takes the markers' place; reading back writes the
/// selection as marker words into the component's HTML, turns them into
/// marker instructions, cleans the HTML with Tidy and transforms it into page
/// mark-up with the page document's TransformFromDesign.
class DesignSession {
 public:
  /// Lays the page out `width` pixels wide, with fixed metrics unless a text backend is given.
  explicit DesignSession(OpenPage& page, int width = 480, std::unique_ptr<htmledit::ITextBackend> text = nullptr);
  ~DesignSession();
  DesignSession(const DesignSession&) = delete;
  DesignSession& operator=(const DesignSession&) = delete;

  /// Loads the page's current text. False when the transform or the
  /// component refused it.
  bool Load();
  /// The design text of the last load, as the transform wrote it.
  const std::string& DesignText() const { return design_; }
  /// The page mark-up the view holds now (empty when a step failed; the
  /// step is in `Failure()`).
  std::string ReadBack();
  const std::string& Failure() const { return failure_; }
  /// The HTML Tidy cleaned in the last ReadBack.
  const std::string& CleanedHtml() const { return cleaned_; }

  /// Caret at the '|' of `marked` (text of the page with a '|' in it), or a
  /// selection from '|' to '^'. The text is looked for in the component's
  /// visible text.
  void Select(const std::string& marked);
  /// The position of the '|' in `marked`.
  long At(const std::string& marked);
  /// Types ASCII text, a key press a character (13 is Enter).
  void Type(const std::string& ascii);
  void Key(int keyCode, htmledit::Modifiers modifiers = {});
  /// Runs what the component posted (a load's completion) and lays the page out again.
  void Pump();
  /// Drags `what` (selected whole) with the mouse and drops it at position
  /// `to`: moved, or copied as with Ctrl held. False when the component refused.
  bool Drag(const htmledit::ElementPtr& what, long to, bool move);
  /// The files a file manager's copy puts on the clipboard.
  void SetClipboardFiles(std::vector<std::string> files);
  /// What a copy from a web page puts on the clipboard: plain text and rich HTML.
  void SetClipboard(const std::string& text, const std::string& html);

  htmledit::HtmlEditor& editor() { return editor_; }
  htmledit::Document& doc() { return editor_.GetDocument(); }
  htmledit::HtmlLayout& layout() { return layout_; }

  class Host;

 private:
  long PositionOf(const std::string& before, const std::string& after);

  OpenPage& page_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<htmledit::ITextBackend> text_;
  htmledit::HtmlEditor editor_;
  htmledit::HtmlLayout layout_;
  std::string design_;
  std::string cleaned_;
  std::string failure_;
};

/// The design text with the marker instructions as the design view's hidden spans.
std::string MarkersToSpans(std::string text);

}  // namespace tellmar::test
