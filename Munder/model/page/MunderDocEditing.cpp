// The page document's edits: commits from the views, undo and redo, and the idle work that follows them.
#include "model/page/MunderDoc.h"

#include "model/page/MunderView.h"
#include "model/text/MarkupSplice.h"

BOOL CMunderDoc::SetMarkup(const std::string& text, IMunderView* sender, int kind, BOOL noUndo, std::intptr_t hint,
                           void* hintObject) {
  return commit_.SetMarkup(text, sender, kind, noUndo, hint, hintObject);
}

void CMunderDoc::UndoRedo(BOOL undo) { commit_.UndoRedo(undo); }

void CMunderDoc::CommitDomChanges() { commit_.CommitDomChanges(); }

void CMunderDoc::RevertDomChanges() {
  m_xml.ForgetParsedText();
  (void)m_xml.LoadXml(m_strMarkup, m_bCommonForm ? FALSE : TRUE);
  // The parse forgot the node at the caret, which a pending refresh shows.
  idle_.FindCurrentNode();
}

BOOL CMunderDoc::OnIdleSync() { return idle_.OnIdleSync(); }

void CMunderDoc::ScheduleRefresh() { idle_.ScheduleRefresh(); }

void CMunderDoc::OnActivate(BOOL activate, IMunderView* /*view*/) { idle_.OnActivate(activate); }

void CMunderDoc::ShowNodeProperties(const tellmar::xml::Node& node) { idle_.ShowNodeProperties(node); }

void CMunderDoc::ClearPropertiesExplorer() { CIdleSync::ClearPropertiesExplorer(); }

// Every sender's text is made raw the same way: the source view shows exactly
// this form, so what it sends back comes out the same. The DOCTYPE is
// switched while the scripts are still encoded (see LoadPage).
std::string CMunderDoc::RawForm(const std::string& text, IMunderView* /*sender*/) {
  // A commit asks for its text's raw form twice, for the undo step and for
  // the source view: on a long page it is made once.
  if (rawFormCache_ && rawFormCache_->first == text) return rawFormCache_->second;
  std::string raw = text;
  SwitchDocType(raw, FALSE);
  m_scripts.DecodeScriptBlocks(raw, m_strPreDeclScripts, m_strPreDeclSpace);
  rawFormCache_.emplace(text, raw);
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

bool CMunderDoc::GetDomMarkup(std::string& out) {
  if (FAILED(m_xml.GetXml(out))) return false;
  out = SplicedMarkup(out);
  return true;
}

std::string CMunderDoc::SplicedMarkup(const std::string& revised, const std::string* original) const {
  // The DOM writes the whole page its own way; only what it changed may
  // reach the text.
  tellmar::Result<std::string> spliced = SpliceMarkup(original != nullptr ? *original : m_strMarkup, revised);
  return spliced.ok() ? std::move(*spliced) : revised;
}

void CMunderDoc::UpdateAllViews(IMunderView* sender, std::intptr_t hint, void* hintObject) {
  if (frame_ != nullptr) frame_->UpdateAllViews(sender, hint, hintObject);
}

bool CMunderDoc::IsDesignViewActive() {
  return m_pDesignView != nullptr && frame_ != nullptr && frame_->GetActiveView() == m_pDesignView;
}

void CMunderDoc::SendToSourceView(const std::string& raw) {
  if (m_pSourceView != nullptr) {
    m_pSourceView->ShowMarkup(raw);
  } else {
    // No source view to take it back: the step is applied here all the same.
    SetMarkup(EditingForm(raw), nullptr, kMarkupEdit, TRUE);
  }
}
