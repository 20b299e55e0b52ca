// The page text's commit, undo and redo.
#include "model/page/MarkupCommit.h"

#include "model/page/Markers.h"
#include "model/page/MunderView.h"
#include "model/page/UndoStore.h"

bool CMarkupCommit::KeepsLoadedBase() const {
  return loadedText_ && undo_.GetUndoCount() == 0 && undo_.GetRedoCount() == 0;
}

BOOL CMarkupCommit::SetMarkup(const std::string& text, IMunderView* sender, int kind, BOOL noUndo, std::intptr_t hint,
                              void* hintObject) {
  if (kind == kMarkupCaretInLoadedText) {
    const std::size_t caret = text.find(kCaretMarker.instruction);
    if (KeepsLoadedBase() && caret != std::string::npos) {
      // The base differs from the text only by the caret: the raw form of
      // the text before it says where it goes, and the page is not read again.
      undo_.PlaceBaseCaret(page_.RawForm(text.substr(0, caret), sender).size());
    } else {
      kind = kMarkupSelection;
    }
  }
  if (kind != kMarkupCaretInLoadedText) loadedText_ = false;
  if (kind == kMarkupSelection && undo_.GetUndoCount() == 0) undo_.ResetBaseline(page_.RawForm(text, sender));
  if (kind == kMarkupEdit && !noUndo && undo_.RecordStep(page_.RawForm(text, sender), sender)) {
    page_.SetModified(TRUE);
  }

  page_.StoreAndParse(text);
  // Only a text that is not well-formed loses its markers: a page that parses
  // but fails validation keeps its caret.
  if (!page_.IsWellFormed()) {
    std::string stripped = text;
    StripMarkers(stripped);
    if (stripped != text) page_.StoreAndParse(stripped);
  }
  if (page_.IsWellFormed()) {
    page_.UpdateAllViews(sender, hint, hintObject);
    page_.ScheduleRefresh();
    return TRUE;
  }
  if (sender != nullptr) sender->ShowMarkupError();
  if (IMunderView* design = page_.GetDesignView()) design->SetReadOnly(TRUE);
  page_.ClearPropertiesExplorer();
  return FALSE;
}

void CMarkupCommit::UndoRedo(BOOL undo) {
  std::string text;
  if (!undo_.Step(undo != FALSE, text)) return;
  if (page_.IsDesignViewActive()) {
    SetMarkup(page_.EditingForm(text), nullptr, kMarkupEdit, TRUE);
  } else {
    page_.SendToSourceView(text);
  }
  page_.SetModified(undo_.IsModified() ? TRUE : FALSE);
}

void CMarkupCommit::CommitDomChanges() {
  page_.SetModified(TRUE);
  std::string xml;
  if (page_.GetDomMarkup(xml)) SetMarkup(xml, nullptr, kMarkupEdit, FALSE);
}
