// Pictures put into the design view: at the caret, at a point, dropped or pasted as files.
#include "views/design/PictureInsertion.h"

#include "DroppedImages.h"
#include "htmledit/HtmlEditor.h"
#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/services/ShellServices.h"
#include "views/design/ToolInsertion.h"

BOOL CPictureInsertion::InsertImage(const std::string& reference) {
  if (!HasInsertionPlace(context_.GetPage()) || !context_.InsertMarkupAtCaret(ImageMarkup(reference), TRUE, FALSE)) {
    Beep();
    return FALSE;
  }
  return TRUE;
}

BOOL CPictureInsertion::InsertImageAtClientPoint(const std::string& reference, int clientX, int clientY) {
  return context_.AtClientPoint(clientX, clientY, [&] {
    context_.CommitNow();
    return InsertImage(reference);
  });
}

BOOL CPictureInsertion::InsertImageAtPoint(const std::string& reference, int screenX, int screenY) {
  context_.ScreenToClientPoint(screenX, screenY);
  return InsertImageAtClientPoint(reference, screenX, screenY);
}

std::optional<std::string> CPictureInsertion::PageImageReference(const std::string& path) {
  CMunderDoc* doc = context_.GetPage();
  IPageEntry* entry = doc != nullptr ? doc->GetEntry() : nullptr;
  if (entry == nullptr) return std::nullopt;
  IApplication* app = GetTellmarApp();
  const std::string projectFolder = app != nullptr ? app->GetProjectPath(true) : std::string();
  return ImageReferenceForFile(path, entry->GetParentPathWithSlash(), projectFolder);
}

BOOL CPictureInsertion::PasteImageFiles() {
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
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
      Beep();
    }
  }
  (void)InsertImageFiles(pictures);
  return TRUE;
}

BOOL CPictureInsertion::InsertImageFiles(const std::vector<std::string>& paths) {
  if (context_.GetEditor() == nullptr || context_.IsReadOnly()) return FALSE;
  bool pictures = false;
  for (const std::string& path : paths) {
    if (!IsImageFileName(path)) continue;
    // The first goes where the caret stands now.
    if (!pictures) context_.CommitNow();
    pictures = true;
    const auto reference = PageImageReference(path);
    if (!reference) {
      Beep();
      continue;
    }
    (void)InsertImage(*reference);
  }
  return pictures ? TRUE : FALSE;
}

BOOL CPictureInsertion::InsertDroppedFiles(const std::vector<std::string>& dropped, int clientX, int clientY) {
  const std::vector<std::string> paths = droppedFilesHandler_ ? droppedFilesHandler_(dropped) : dropped;
  BOOL inserted = FALSE;
  for (const std::string& path : paths) {
    if (!IsImageFileName(path)) continue;
    const auto reference = PageImageReference(path);
    if (!reference) {
      Beep();
      continue;
    }
    // The first goes to the drop point; the rest follow it at the caret.
    const BOOL done = inserted ? InsertImage(*reference) : InsertImageAtClientPoint(*reference, clientX, clientY);
    inserted = inserted || done;
  }
  return inserted;
}
