// Pages in views for tests: the test design view, its XHTML read-back and the page window's frame.
#include "ViewTestSupport.h"

#include <fstream>
#include <iterator>

#include "htmledit/HtmlEditor.h"
#include "xml/Escape.h"

namespace tellmar::test {

namespace {

// Carries page text into an HTML view and back again. Loading runs the text through the document's
// design transform and into the component; reading back writes the component's element tree as
// XHTML and runs that through the reverse transform. The tree writer is a mutual recursion:
// DesignXhtml writes an element's tags and hands each child to WriteNode, which returns to
// DesignXhtml for nested elements. TestPageFrame closes the circle by passing one view's change on
// to the others.
void WriteNode(std::string& out, const tellmar::htmledit::Node& node) {
  using tellmar::htmledit::NodeKind;
  switch (node.Kind()) {
    case NodeKind::Text: tellmar::xml::AppendEscaped(out, node.Data(), tellmar::xml::EscapeMode::Text); return;
    case NodeKind::Comment: out += "<!--" + node.Data() + "-->"; return;
    case NodeKind::ProcessingInstruction: {
      const auto& pi = static_cast<const tellmar::htmledit::ProcessingInstruction&>(node);
      out += "<?" + pi.Target() + " " + pi.Data() + "?>";
      return;
    }
    case NodeKind::Element: out += DesignXhtml(*node.AsElement()); return;
  }
}

}  // namespace

std::string DesignXhtml(const tellmar::htmledit::Element& element) {
  std::string out = "<" + element.LocalName();
  for (const tellmar::htmledit::Attribute& a : element.Attributes()) {
    out += " " + a.name + "=\"" + tellmar::xml::Escaped(a.value, tellmar::xml::EscapeMode::Attribute) + "\"";
  }
  // Any element without children closes itself, not just void ones: an empty br gives <br/> and an
  // empty p gives <p/>.
  if (element.Children().empty()) return out + "/>";
  out += ">";
  for (const auto& child : element.Children()) WriteNode(out, *child);
  return out + "</" + element.LocalName() + ">";
}

void TestDesignView::OnInitialUpdate(CMunderDoc* document) {
  CZorvekHtmlView::OnInitialUpdate(document);
  document->SetDesignView(this);
}

BOOL TestDesignView::SetReadOnly(BOOL readOnly) {
  const BOOL previous = IsReadOnly();
  SetReadOnlyFlag(readOnly != FALSE);
  return previous;
}

BOOL TestDesignView::SetMarkupText(const std::string& text) {
  // The transform rewrites its argument in place, so it works on a copy.
  std::string html = text;
  if (GetDocument() == nullptr || !GetDocument()->TransformTextToDesign(html)) return FALSE;
  if (LoadFromBuffer(html) != S_OK) return FALSE;
  GetHtmlDocument()->GetDocument().SetDesignMode(true);
  // Counts successful loads only; the failures above return before it.
  ++loads;
  return TRUE;
}

BOOL TestDesignView::GetMarkupWithMarkers(std::string& out) {
  if (!IsDocumentComplete() || GetDocument() == nullptr) return FALSE;
  const tellmar::htmledit::ElementPtr html = GetHtmlDocument()->GetDocument().DocumentElement();
  if (!html) return FALSE;
  std::string text = DesignXhtml(*html);
  if (!GetDocument()->TransformFromDesign(text)) return FALSE;
  // Assigned last, so a failed read leaves the caller's string as it was.
  out = text;
  return TRUE;
}

std::string SamplePageText() {
  // Binary mode keeps the line endings as they are on disk.
  std::ifstream in(std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/All Devices/index.all", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TestPageFrame::UpdateAllViews(IMunderView* sender, std::intptr_t, void*) {
  std::string text;
  document->GetMarkup(text);
  for (CZorvekEditView* view : views) {
    // The sender already shows this text, so it is not loaded again.
    if (view != sender) view->SetMarkupText(text);
  }
}

}  // namespace tellmar::test
