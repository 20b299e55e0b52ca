// The editing-view base: change flags, commits, the read-only rule, activation and the Edit commands.
#include "views/ZorvekEditView.h"

#include "model/page/MarkupCommit.h"
#include "model/page/MunderDoc.h"
#include "model/services/MainFrame.h"
#include "model/services/ShellServices.h"
#include "ui/CmdUI.h"

namespace {

// The page whose view was activated last, for the whole program.
CMunderDoc* g_lastActivatedDocument = nullptr;

// Keys that never change the content: Tab, Shift, Ctrl, Alt, and Page Up,
// Page Down, End, Home and the four arrows.
bool IsMovementKey(int keyCode) {
  return keyCode == 9 || (keyCode >= 16 && keyCode <= 18) || (keyCode >= 33 && keyCode <= 40);
}

}  // namespace

CZorvekEditView::~CZorvekEditView() {
  // A page opened later at the same address must be told of its activation.
  if (document_ != nullptr && g_lastActivatedDocument == document_) g_lastActivatedDocument = nullptr;
}

void CZorvekEditView::OnInitialUpdate(CMunderDoc* document) {
  document_ = document;
  enabledCommandMask_ = (document != nullptr ? document->GetPlatformUI() : 0) | kClipboardCommandsMask;
}

void CZorvekEditView::OnActivateView(bool activate, CZorvekEditView* activated, CZorvekEditView* /*deactivated*/) {
  if (!activate || activated == nullptr) return;
  CMunderDoc* document = activated->GetDocument();
  if (document == g_lastActivatedDocument) return;
  g_lastActivatedDocument = document;
  if (document != nullptr) document->OnActivate(TRUE, activated);
}

void CZorvekEditView::FocusActiveView() {
  IEditView* active = AppGetActiveView();
  if (active != nullptr && !active->IsFocusInView()) active->TakeFocus();
}

// -- Change tracking --------------------------------------------------------------

void CZorvekEditView::TrackKeyDown(int keyCode, bool ctrl) {
  if (readOnly_ || IsMovementKey(keyCode) || ctrl) return;
  contentChanged_ = true;
}

bool CZorvekEditView::AllowClipboardEdit() {
  if (readOnly_) return false;
  contentChanged_ = true;
  return true;
}

// -- Commits -------------------------------------------------------------------------

BOOL CZorvekEditView::Commit(int kind) {
  if (document_ == nullptr) return FALSE;
  std::string text;
  if (!GetMarkupWithMarkers(text)) return FALSE;
  // Cleared before the hand-over: what the document does with the text may
  // raise the flags again, and that must not be lost. An edit carries the
  // selection's markers too: no selection commit of the same text follows.
  if (kind == kMarkupEdit) contentChanged_ = selectionChanged_ = false;
  document_->SetMarkup(text, this, kind, FALSE);
  return TRUE;
}

void CZorvekEditView::CommitContent() { Commit(kMarkupEdit); }

void CZorvekEditView::CommitSelection() {
  selectionChanged_ = false;
  Commit(kMarkupSelection);
}

BOOL CZorvekEditView::SetReadOnly(BOOL /*readOnly*/) { return IsReadOnly(); }

void CZorvekEditView::ShowMarkup(const std::string& /*rawText*/) {}

// -- Text conversions --------------------------------------------------------------

BOOL CZorvekEditView::ConvertToMarkup(std::string& /*text*/) { return TRUE; }
BOOL CZorvekEditView::LoadFromXmlDocument(CXmlDocument* /*document*/) { return FALSE; }
BOOL CZorvekEditView::SetMarkupText(const std::string& /*text*/) { return FALSE; }
BOOL CZorvekEditView::GetMarkupWithMarkers(std::string& /*out*/) { return FALSE; }

// -- The Edit commands ----------------------------------------------------------------

BOOL CZorvekEditView::ExecCommandByName(std::string_view name) {
  return editor_ != nullptr && editor_->ExecEditCommand(name) ? TRUE : FALSE;
}

void CZorvekEditView::UndoRedo(BOOL undo) {
  if (document_ == nullptr) return;
  // What was typed since the last commit becomes a step first, so that undo
  // takes back the newest typing instead of dropping it unrecorded.
  for (IMunderView* view : {document_->GetSourceView(), document_->GetDesignView()}) {
    if (view != nullptr && view->IsContentChanged()) view->CommitContent();
  }
  if (contentChanged_) CommitContent();
  document_->UndoRedo(undo);
}

BOOL CZorvekEditView::OnEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Cut: return ExecCommandByName("Cut");
    case EditCommand::Copy: return ExecCommandByName("Copy");
    case EditCommand::Paste: return ExecCommandByName("Paste");
    case EditCommand::SelectAll: return ExecCommandByName("SelectAll");
    case EditCommand::Delete: return FALSE;
    case EditCommand::Undo:
    case EditCommand::Redo: UndoRedo(command == EditCommand::Undo ? TRUE : FALSE); return TRUE;
    case EditCommand::Find:
    case EditCommand::Replace:
      if (IMainFrame* frame = GetShellServices().mainFrame) {
        frame->ShowFindReplace(this, command == EditCommand::Find ? 0 : 1);
      }
      return TRUE;
  }
  return FALSE;
}

void CZorvekEditView::OnUpdateEditCommand(EditCommand command, CCmdUI& ui) {
  switch (command) {
    case EditCommand::Cut: UpdateCommandUI(ui, "Cut", kClipboardCommandsMask); return;
    case EditCommand::Copy: UpdateCommandUI(ui, "Copy", kClipboardCommandsMask); return;
    case EditCommand::Paste: UpdateCommandUI(ui, "Paste", kClipboardCommandsMask); return;
    case EditCommand::SelectAll: UpdateCommandUI(ui, "SelectAll", kClipboardCommandsMask); return;
    case EditCommand::Delete: UpdateCommandUI(ui, "Delete", kClipboardCommandsMask); return;
    case EditCommand::Undo: ui.Enable(document_ != nullptr && document_->GetUndoStore().GetUndoCount() > 0); return;
    case EditCommand::Redo: ui.Enable(document_ != nullptr && document_->GetUndoStore().GetRedoCount() > 0); return;
    case EditCommand::Find:
    case EditCommand::Replace: ui.Enable(true); return;
  }
}

void CZorvekEditView::UpdateCommandUI(CCmdUI& ui, std::string_view name, DWORD mask) {
  if (readOnly_ && name != "Copy" && name != "SelectAll") {
    ui.Enable(false);
    return;
  }
  if ((mask & enabledCommandMask_) == 0 || editor_ == nullptr) {
    ui.Enable(false);
    ui.SetCheck(false);
    return;
  }
  const bool checked = editor_->IsCommandOn(name);
  bool enabled = true;
  if (name == "Cut" || name == "Copy") {
    // A selection that cannot be read leaves both disabled, without a word:
    // this runs at every idle pass.
    enabled = editor_->HasSelectedContent().value_or(false);
  }
  ui.Enable(enabled);
  ui.SetCheck(checked);
}
