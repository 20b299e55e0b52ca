// The design view's drags, drops and pastes: tools dragged or pasted in, pictures inserted at the caret or a point, plain-text pastes.
#include "views/MunderView.h"

#include "htmledit/HtmlEditor.h"
#include "model/project/PageEntry.h"
#include "model/page/MunderDoc.h"
#include "model/services/ShellServices.h"
#include "views/DroppedImages.h"
#include "views/design/DesignRules.h"

namespace {

using tellmar::htmledit::MarkupPointer;

// The text a tool click or drag carries: this prefix, then the tool's id.
constexpr std::string_view kToolTextPrefix = "MUNDERTOOL:";
constexpr const char* kToolRefused = "Tool does not support this platform or tool does not exist.";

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
  if (!GetPendingTool()) {
    if (const auto id = ToolIdOf(DraggedText(event)); id && !SetPendingTool(*id)) CancelEvent();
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
  if (!GetPendingTool()) {
    if (const auto id = ToolIdOf(DraggedText(event)); id && !SetPendingTool(*id)) {
      EnsureCaretInParagraph();
      CancelEvent();
      return S_FALSE;
    }
  }
  if (GetPendingTool()) {
    DropPendingTool(event);
    return S_FALSE;
  }
  if (event != nullptr && event->dataTransfer != nullptr && !event->dataTransfer->files.empty()) {
    const std::vector<std::string>& dropped = event->dataTransfer->files;
    (void)InsertDroppedFiles(droppedFilesHandler_ ? droppedFilesHandler_(dropped) : dropped, event->clientX,
                             event->clientY);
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
  selectInsertion_ = true;
  const BOOL inserted = InsertPendingTool();
  selectInsertion_ = false;
  if (!inserted) EnsureCaretInParagraph();
  CancelEvent();
}

// -- Pastes ------------------------------------------------------------------------------

BOOL CMunderView::InsertToolById(const std::string& toolId) {
  if (SetPendingTool(toolId)) return InsertPendingTool();
  (void)GetPrompter().MessageBox(kToolRefused, std::string(), MB_OK | MB_ICONSTOP, 0);
  EnsureCaretInParagraph();
  return FALSE;
}

HRESULT CMunderView::OnHtmlPaste(EventObject* event) {
  if (IsReadOnly()) {
    CancelEvent();
    return S_FALSE;
  }
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  const std::optional<std::string> text = editor != nullptr ? editor->GetClipboardData("Text") : std::nullopt;
  if (const auto id = ToolIdOf(text)) {
    CancelEvent();
    (void)InsertToolById(*id);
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

BOOL CMunderView::InsertImage(const std::string& reference) {
  if (!HasInsertionPlace(GetDocument()) || !InsertMarkupAtCaret(ImageMarkup(reference), TRUE)) {
    Beep(MB_ICONASTERISK);
    return FALSE;
  }
  return TRUE;
}

BOOL CMunderView::InsertImageAtPoint(const std::string& reference, int screenX, int screenY) {
  if (IHtmlViewWindow* window = GetWindow()) window->ScreenToClientPoint(screenX, screenY);
  return InsertImageAtClientPoint(reference, screenX, screenY);
}

BOOL CMunderView::InsertImageAtClientPoint(const std::string& reference, int clientX, int clientY) {
  // The caret moves under the program's hand: no selection change of the user's.
  struct Quiet {
    CMunderView& view;
    bool was;
    ~Quiet() { view.SetIgnoreSelectionChange(was); }
  } quiet{*this, IsIgnoreSelectionChange()};
  SetIgnoreSelectionChange(true);
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  const long cp = editor->PositionAtPoint(clientX, clientY);
  if (cp < 0) return FALSE;
  MarkupPointer at(editor->GetDocument());
  at.MoveToPosition(editor->GetDocument(), cp);
  if (!MoveCaretToPointer(at, tellmar::htmledit::CaretDirection::Same)) return FALSE;
  CommitNow();
  return InsertImage(reference);
}

std::optional<std::string> CMunderView::PageImageReference(const std::string& path) {
  CMunderDoc* doc = GetDocument();
  IPageEntry* entry = doc != nullptr ? doc->GetEntry() : nullptr;
  if (entry == nullptr) return std::nullopt;
  IApplication* app = GetTellmarApp();
  const std::string projectFolder = app != nullptr ? app->GetProjectPath(true) : std::string();
  return ImageReferenceForFile(path, entry->GetParentPathWithSlash(), projectFolder);
}

BOOL CMunderView::PasteImageFiles() {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return FALSE;
  const std::vector<std::string> files = editor->GetClipboardFiles();
  if (files.empty()) return FALSE;
  // A list of files is what is pasted, whatever it holds: the pictures go
  // in, and each other file is refused with a beep of its own.
  std::vector<std::string> pictures;
  for (const std::string& path : files) {
    if (IsImageFileName(path)) {
      pictures.push_back(path);
    } else {
      Beep(MB_ICONASTERISK);
    }
  }
  (void)InsertImageFiles(pictures);
  return TRUE;
}

BOOL CMunderView::InsertImageFiles(const std::vector<std::string>& paths) {
  if (GetHtmlDocument() == nullptr || IsReadOnly()) return FALSE;
  bool pictures = false;
  for (const std::string& path : paths) {
    if (!IsImageFileName(path)) continue;
    // The first goes where the caret stands now.
    if (!pictures) CommitNow();
    pictures = true;
    const auto reference = PageImageReference(path);
    if (!reference) {
      Beep(MB_ICONASTERISK);
      continue;
    }
    (void)InsertImage(*reference);
  }
  return pictures ? TRUE : FALSE;
}

BOOL CMunderView::InsertDroppedFiles(const std::vector<std::string>& paths, int clientX, int clientY) {
  BOOL inserted = FALSE;
  for (const std::string& path : paths) {
    if (!IsImageFileName(path)) continue;
    const auto reference = PageImageReference(path);
    if (!reference) {
      Beep(MB_ICONASTERISK);
      continue;
    }
    // The first goes to the drop point; the rest follow it at the caret.
    const BOOL done = inserted ? InsertImage(*reference) : InsertImageAtClientPoint(*reference, clientX, clientY);
    inserted = inserted || done;
  }
  return inserted;
}
