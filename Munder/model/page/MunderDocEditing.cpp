// The page document's edits: commits from the views, undo and redo, and the idle work that follows them.
#include "model/page/MunderDoc.h"

#include "model/page/MunderView.h"

BOOL CMunderDoc::SetMarkup(const std::string& text, IMunderView* sender, int kind, BOOL noUndo, std::intptr_t hint,
                           void* hintObject) {
  return m_commit.SetMarkup(text, sender, kind, noUndo, hint, hintObject);
}

void CMunderDoc::UndoRedo(BOOL undo) { m_commit.UndoRedo(undo); }

void CMunderDoc::CommitDomChanges() { m_commit.CommitDomChanges(); }

BOOL CMunderDoc::OnIdleSync() { return m_idle.OnIdleSync(); }

void CMunderDoc::ScheduleRefresh() { m_idle.ScheduleRefresh(); }

void CMunderDoc::OnActivate(BOOL activate, IMunderView* /*view*/) { m_idle.OnActivate(activate); }

void CMunderDoc::ShowNodeProperties(const tellmar::xml::Node& node) { m_idle.ShowNodeProperties(node); }

void CMunderDoc::ClearPropertiesExplorer() { CIdleSync::ClearPropertiesExplorer(); }

// Every sender's text is made raw the same way: the source view shows exactly
// this form, so what it sends back comes out the same. The DOCTYPE is
// switched while the scripts are still encoded (see LoadPage).
std::string CMunderDoc::RawForm(const std::string& text, IMunderView* /*sender*/) {
  std::string raw = text;
  SwitchDocType(raw, FALSE);
  m_scripts.DecodeScriptBlocks(raw, m_strPreDeclScripts, m_strPreDeclSpace);
  return raw;
}

std::string CMunderDoc::EditingForm(const std::string& raw) {
  std::string text = raw;
  m_scripts.EncodeScriptBlocks(text, m_strPreDeclScripts, m_strPreDeclSpace);
  SwitchDocType(text, TRUE);
  return text;
}

HRESULT CMunderDoc::StoreAndParse(const std::string& text) {
  m_strMarkup = text;
  return m_xml.LoadXml(m_strMarkup, m_bCommonForm ? FALSE : TRUE);
}

bool CMunderDoc::IsWellFormed() { return m_xml.IsCreated() && m_xml.IsRootLoaded() && m_xml.IsParsed(); }

bool CMunderDoc::GetDomXml(std::string& out) { return SUCCEEDED(m_xml.GetXml(out)); }

void CMunderDoc::UpdateAllViews(IMunderView* sender, std::intptr_t hint, void* hintObject) {
  if (m_pFrame != nullptr) m_pFrame->UpdateAllViews(sender, hint, hintObject);
}

bool CMunderDoc::IsDesignViewActive() {
  return m_pDesignView != nullptr && m_pFrame != nullptr && m_pFrame->GetActiveView() == m_pDesignView;
}

void CMunderDoc::SendToSourceView(const std::string& raw) {
  if (m_pSourceView != nullptr) {
    m_pSourceView->ShowMarkup(raw);
  } else {
    // No source view to take it back: the step is applied here all the same.
    SetMarkup(EditingForm(raw), nullptr, kMarkupEdit, TRUE);
  }
}
