// The page text's commit, undo and redo.
#include "model/page/MarkupCommit.h"

#include "model/page/Markers.h"
#include "model/page/MunderView.h"
#include "model/page/UndoStore.h"

BOOL CMarkupCommit::SetMarkup(const std::string& text, IMunderView* sender, int kind, BOOL noUndo, std::intptr_t hint,
                              void* hintObject) {
  if (kind == kMarkupSelection && m_undo.GetUndoCount() == 0) m_undo.ResetBaseline(m_page.RawForm(text, sender));
  if (kind == kMarkupEdit && !noUndo && m_undo.RecordStep(m_page.RawForm(text, sender), sender)) {
    m_page.SetModified(TRUE);
  }

  m_page.StoreAndParse(text);
  // Only a text that is not well-formed loses its markers: a page that parses
  // but fails validation keeps its caret.
  if (!m_page.IsWellFormed()) {
    std::string stripped = text;
    StripMarkers(stripped);
    if (stripped != text) m_page.StoreAndParse(stripped);
  }
  if (m_page.IsWellFormed()) {
    m_page.UpdateAllViews(sender, hint, hintObject);
    m_page.ScheduleRefresh();
    return TRUE;
  }
  if (sender != nullptr) sender->ShowMarkupError();
  if (IMunderView* design = m_page.GetDesignView()) design->SetReadOnly(TRUE);
  m_page.ClearPropertiesExplorer();
  return FALSE;
}

void CMarkupCommit::UndoRedo(BOOL undo) {
  std::string text;
  if (!m_undo.Step(undo != FALSE, text)) return;
  if (m_page.IsDesignViewActive()) {
    SetMarkup(m_page.EditingForm(text), nullptr, kMarkupEdit, TRUE);
  } else {
    m_page.SendToSourceView(text);
  }
  m_page.SetModified(m_undo.IsModified() ? TRUE : FALSE);
}

void CMarkupCommit::CommitDomChanges() {
  m_page.SetModified(TRUE);
  std::string xml;
  if (m_page.GetDomXml(xml)) SetMarkup(xml, nullptr, kMarkupEdit, FALSE);
}
