// The design view's drags, drops and pastes: tools dragged or pasted in, pictures inserted at the caret or a point, plain-text pastes.
#include "views/MunderView.h"

#include "htmledit/HtmlEditor.h"
#include "model/project/PageEntry.h"
#include "model/page/MunderDoc.h"
#include "model/services/ShellServices.h"
#include "views/design/DesignRules.h"

namespace {

using tellmar::htmledit::MarkupPointer;

// The text a tool click or drag carries: this prefix, then the tool's id.
constexpr std::string_view kToolTextPrefix = "MUNDERTOOL:";

std::optional<std::string> ToolIdOf(const std::optional<std::string>& text) {
  if (!text || !text->starts_with(kToolTextPrefix)) return std::nullopt;
  std::string id = text->substr(kToolTextPrefix.size());
  if (const std::size_t end = id.find('\0'); end != std::string::npos) id.erase(end);
  return id;
}

std::optional<std::string> DraggedText(const tellmar::htmledit::EventObject* event) {
  if (event == nullptr || event->dataTransfer == nullptr) return std::nullopt;
  return event->dataTransfer->GetData("Text");
}

}  // namespace

// -- Drags and drops -------------------------------------------------------------------

HRESULT CMunderView::OnHtmlDragEnter(EventObject* event) {
  if (IHtmlViewWindow* window = GetWindow()) window->ActivateView();
  // A tool dragged in earlier and not dropped stays the pending one.
  if (!tools_.GetPendingTool()) {
    if (const auto id = ToolIdOf(DraggedText(event)); id && !tools_.SetPendingTool(*id)) CancelEvent();
  }
  return S_FALSE;
}

HRESULT CMunderView::OnHtmlDrop(EventObject* event) {
  if (IsReadOnly()) {
    CancelEvent();
    return S_FALSE;
  }
  SetSelectionChanged();
  // The drag's data may first be readable at the drop.
  if (!tools_.GetPendingTool()) {
    if (const auto id = ToolIdOf(DraggedText(event)); id && !tools_.SetPendingTool(*id)) {
      EnsureCaretInParagraph();
      CancelEvent();
      return S_FALSE;
    }
  }
  if (tools_.GetPendingTool()) {
    DropPendingTool(event);
    return S_FALSE;
  }
  if (event != nullptr && event->dataTransfer != nullptr && !event->dataTransfer->files.empty()) {
    (void)pictures_.InsertDroppedFiles(event->dataTransfer->files, event->clientX, event->clientY);
    CancelEvent();
    return S_FALSE;
  }
  // The component inserts the dropped content: an edit the page must record,
  // so that it is marked modified and can be undone.
  return CZorvekHtmlView::OnHtmlDrop(event);
}

void CMunderView::DropPendingTool(EventObject* event) {
  // The tool goes where it was dropped, as far as the tool lets it.
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor != nullptr && event != nullptr) {
    const long cp = editor->PositionAtPoint(event->clientX, event->clientY);
    if (cp >= 0) {
      MarkupPointer at(editor->GetDocument());
      at.MoveToPosition(editor->GetDocument(), cp);
      if (design_rules::CanEditAt(at, at)) (void)MoveCaretToPointer(at, tellmar::htmledit::CaretDirection::Same);
    }
  }
  SetSelectionChanged();
  // The dropped content comes back selected once the page reloads.
  if (!tools_.InsertPendingTool(true)) EnsureCaretInParagraph();
  CancelEvent();
}

// -- Pastes ------------------------------------------------------------------------------

HRESULT CMunderView::OnHtmlPaste(EventObject* event) {
  if (IsReadOnly()) {
    CancelEvent();
    return S_FALSE;
  }
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  const std::optional<std::string> text = editor != nullptr ? editor->GetClipboardData("Text") : std::nullopt;
  if (const auto id = ToolIdOf(text)) {
    CancelEvent();
    (void)tools_.InsertToolById(*id);
    return S_FALSE;
  }
  if (editor != nullptr) {
    MarkupPointer start(editor->GetDocument()), end(editor->GetDocument());
    if (GetSelectionPointers(start, end) && !design_rules::CanEditAt(start, end)) {
      Beep();
      CancelEvent();
      return S_FALSE;
    }
  }
  if (!text) return CZorvekHtmlView::OnHtmlPaste(event);
  // Only the plain text: the clipboard's formatting never enters the page.
  std::optional<TextRange> range;
  if (GetSelectionRange(range) && range) (void)range->PutText(*text);
  SetContentChanged();
  CancelEvent();
  return S_FALSE;
}

// -- Pictures ----------------------------------------------------------------------------

BOOL CMunderView::Context::AtClientPoint(int clientX, int clientY, const std::function<BOOL()>& step) {
  // The caret moves under the program's hand: no selection change of the user's.
  struct Quiet {
    CMunderView& view;
    bool was;
    ~Quiet() { view.SetIgnoreSelectionChange(was); }
  } quiet{view_, view_.IsIgnoreSelectionChange()};
  view_.SetIgnoreSelectionChange(true);
  tellmar::htmledit::HtmlEditor* editor = view_.GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  const long cp = editor->PositionAtPoint(clientX, clientY);
  if (cp < 0) return FALSE;
  MarkupPointer at(editor->GetDocument());
  at.MoveToPosition(editor->GetDocument(), cp);
  if (!view_.MoveCaretToPointer(at, tellmar::htmledit::CaretDirection::Same)) return FALSE;
  return step();
}
