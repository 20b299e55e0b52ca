// Test helpers for the layout: an editor with a layout over fixed text metrics.
#pragma once

#include <memory>
#include <string>

#include "../EditorSupport.h"
#include "htmledit/HtmlLayout.h"
#include "htmledit/TextBackend.h"

namespace layout_test {

using namespace tellmar::htmledit;
using htmledit_test::At;
using htmledit_test::Show;
using htmledit_test::TestHost;

// A page with a style sheet and a body, laid out for a viewport with fixed
// metrics (or with the backend given).
struct LayoutFixture {
  explicit LayoutFixture(const std::string& body, const std::string& css = "", int width = 200,
                         std::unique_ptr<ITextBackend> backend = std::make_unique<FixedTextBackend>())
      : text(std::move(backend)), editor(host), layout(editor, *text) {
    layout.SetViewportSize(width, 100);
    Load(body, css);
  }

  void Load(const std::string& body, const std::string& css) {
    (void)editor.LoadXml("<html><head><style>" + css + "</style></head>" + body + "</html>");
    host.RunPending();
  }

  Document& doc() { return editor.GetDocument(); }
  // The position of the '|' in `marked`, a piece of the body as Show()
  // writes it that occurs once ("<p>Hel|lo").
  long Cp(const std::string& marked) {
    const ElementPtr body = doc().Body();
    for (long cp = doc().BeginCp(*body) + 1; cp <= doc().EndTagCp(*body); ++cp) {
      if (Show(doc(), {cp}).find(marked) != std::string::npos) return cp;
    }
    ADD_FAILURE() << "no place like " << marked << " in " << Show(doc());
    return -1;
  }
  std::string Mark(long cp) { return Show(doc(), {cp}); }
  // The rectangle of the caret at a marked position.
  ClientRect Caret(const std::string& marked) {
    auto rect = layout.PositionRect(Cp(marked));
    return rect ? *rect : ClientRect{-1, -1, -1, -1};
  }

  std::unique_ptr<ITextBackend> text;
  TestHost host;
  HtmlEditor editor;
  HtmlLayout layout;
};

}  // namespace layout_test
