// A page window: the design view over the source view in a splitter whose lower row the Source command hides and shows.
#include "shell/wx/ChildFrame.h"

#include <wx/app.h>
#include <wx/splitter.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "base/VisibleText.h"
#include "explorers/wx/ProjectExplorerBar.h"
#include "explorers/wx/ProjectTreeCtrl.h"
#include "htmledit/PangoFonts.h"
#include "model/project/ProjectItemPageEntry.h"
#include "model/project/ProjectTree.h"
#include "model/services/Application.h"
#include "model/services/ShellServices.h"
#include "shell/CommandRules.h"
#include "shell/FrameCommands.h"
#include "shell/PageTemplate.h"
#include "sheets/wx/LinkChooser.h"
#include "sheets/wx/WxSheetRunner.h"
#include "views/ContextMenu.h"
#include "views/MunderView.h"
#include "views/SourceView.h"
#include "views/design/DesignCommands.h"
#include "views/wx/MunderViewCtrl.h"
#include "ui/wx/ExposedRegion.h"
#include "views/wx/SourceViewCtrl.h"

using namespace shell;

namespace {

// The views drawn again expose the splitter under them too: its sash, whose
// drawing asks the display server about the window, is drawn only when the
// repaint reaches it (the splitter's own drawing is let through then).
void OnSplitterPaint(wxSplitterWindow& splitter, wxPaintEvent& event) {
  if (!splitter.IsSplit()) {
    event.Skip();
    return;
  }
  const wxSize client = splitter.GetClientSize();
  const int at = splitter.GetSashPosition();
  const int size = splitter.GetSashSize();
  const wxRect sash =
      splitter.GetSplitMode() == wxSPLIT_HORIZONTAL ? wxRect(0, at, client.x, size) : wxRect(at, 0, size, client.y);
  if (tellmar::ui::ExposedRegion(splitter).Contains(sash) != wxOutRegion) event.Skip();
}

// The Edit commands the page's views run themselves.
struct EditEntry {
  UINT id;
  EditCommand command;
};
constexpr EditEntry kEditCommands[] = {
    {ID_EDIT_CUT, EditCommand::Cut},     {ID_EDIT_COPY, EditCommand::Copy},
    {ID_EDIT_PASTE, EditCommand::Paste}, {ID_EDIT_SELECT_ALL, EditCommand::SelectAll},
    {ID_EDIT_UNDO, EditCommand::Undo},   {ID_EDIT_REDO, EditCommand::Redo},
    {ID_EDIT_FIND, EditCommand::Find},   {ID_EDIT_REPLACE, EditCommand::Replace},
};

bool IsWithin(wxWindow* window, wxWindow* ancestor) {
  for (; window != nullptr; window = window->GetParent()) {
    if (window == ancestor) return true;
  }
  return false;
}

}  // namespace

CChildFrame::CChildFrame(tellmar::ui::CPageArea& area, CPageTemplate& pages) : CPageWindow(area), pages_(pages) {}

CChildFrame* CChildFrame::Open(tellmar::ui::CPageArea& area, CPageTemplate& pages, const std::string& path,
                               CProjectItem* item) {
  // The design view's first fonts load while the page is read, parsed and
  // turned into the design HTML; its first layout finds them ready.
  tellmar::htmledit::FontPreload fonts;
  fonts.Load(CMunderView::FirstScreenFonts());
  auto document = std::make_unique<CMunderDoc>();
  std::unique_ptr<IPageEntry> entry;
  BOOL opened = FALSE;
  if (item != nullptr) {
    entry = std::make_unique<CProjectItemPageEntry>(*item);
    opened = document->OpenEntry(entry.get(), path);
  } else {
    opened = document->OnOpenDocument(path);
  }
  if (!opened) return nullptr;

  auto* frame = new CChildFrame(area, pages);
  frame->Hide();
  frame->document_ = std::move(document);
  frame->entry_ = std::move(entry);
  CMunderDoc& doc = *frame->document_;
  doc.SetFrame(frame);
  doc.SetPathName(path, false);
  doc.SetTitle(std::filesystem::path(path).filename().string());
  pages.AddDocument(&doc);
  frame->CreateViews();
  frame->RegisterCommands();
  area.AddWindow(frame);
  // The framework's initial update shows the page: the design view loads
  // once its window is the active page's.
  frame->design_->GetDesignView().OnUpdate();
  // The view the initial update made active (the source view for a page
  // that does not parse) gets the keyboard.
  if (frame->sourceActive_) {
    frame->source_->SetFocus();
  } else {
    frame->design_->SetFocus();
  }
  // The design view's first paint lays the page out in those fonts: it
  // would wait for them. A page the design view does not show needs none.
  if (frame->design_->GetDesignView().GetState().IsShowingDesign()) fonts.Finish();
  return frame;
}

CChildFrame::~CChildFrame() {
  (void)CloseFrame(false);
  // The views go before the document they show.
  DestroyChildren();
  document_.reset();
}

void CChildFrame::CreateViews() {
  splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH | wxSP_LIVE_UPDATE);
  splitter_->SetMinimumPaneSize(20);
  splitter_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) { OnSplitterPaint(*splitter_, event); });
  design_ = new CMunderViewCtrl(splitter_);
  auto sourceView = std::make_unique<CSourceView>();
  CSourceView* source = sourceView.get();
  source_ = new CSourceViewCtrl(splitter_, std::move(sourceView));
  source->SetChildFrame(this);
  // The source row starts hidden; the source view shows it again when the
  // user keeps it shown or the page does not parse.
  splitter_->Initialize(design_);
  source_->Hide();
  LayoutContent();
  InstallSheetRunner();
  static_cast<CZorvekEditView&>(design_->GetDesignView()).OnInitialUpdate(document_.get());
  source->OnInitialUpdate(document_.get());
  Bind(wxEVT_CHILD_FOCUS, &CChildFrame::OnChildFocus, this);
}

void CChildFrame::InstallSheetRunner() {
  design_->GetDesignView().GetContextCommands().SetSheetRunnerFactory([this]() -> std::unique_ptr<ISheetRunner> {
    // The Project Explorer's tree is looked up per sheet: it comes and goes with the project.
    CTaskSheetDialog::LinkChooser chooseLink;
    CProjectItem* page = document_->GetItem();
    CBaseTreeCtrl* tree = ProjectTreeControlOf(AppGetProjectTree());
    if (tree != nullptr && page != nullptr) {
      chooseLink = MakeSelectLinkChooser(design_, tree->Tree(), tree->GetImageList(), page);
    }
    return std::make_unique<CWxSheetRunner>(design_, GetPrompter(), std::move(chooseLink), [this](CMunderDoc&) {
      ShowSource(true);
      source_->SetFocus();
    });
  });
}

void CChildFrame::RegisterCommands() {
  shell::IPageCommandState& state = *this;
  BindRules(*this, PageCommandRules(), state);
  OnCommand(ID_VIEW_SOURCE, [this] { ToggleSource(); });
  OnCommand(ID_FILE_SAVE, [this] { (void)document_->DoFileSave(); });
  OnCommand(ID_FILE_CLOSE, [this] { (void)CloseFrame(true); });
  for (const EditEntry& entry : kEditCommands) {
    OnCommand(entry.id, [this, command = entry.command] {
      if (CZorvekEditView* view = GetFrameActiveView()) (void)view->OnEditCommand(command);
    });
  }
  // Properties is the page's own sheet while the design view is active (the
  // Project Explorer, when it has the focus, takes the command first).
  OnCommand(ID_FILE_PROPERTIES, [this] {
    if (!sourceActive_) (void)design_->GetDesignView().GetContextCommands().Run(context_cmd::kPageProperties);
  });
  for (const DesignCommand& command : DesignCommands()) {
    if (!IsPageFrameCommand(command)) continue;
    OnCommand(command.id, [this, id = command.id] {
      if (!sourceActive_) (void)design_->GetDesignView().OnCommand(id);
    });
  }
}

// -- What the command rules ask of the page window --------------------------------------

bool CChildFrame::IsSourceRowShown() { return IsSourceShown(); }

bool CChildFrame::IsSourceViewActive() { return sourceActive_; }

bool CChildFrame::IsPageReadOnly() { return document_->IsReadOnly(); }

std::string CChildFrame::PageName() { return document_->GetUnmarkedTitle(); }

bool CChildFrame::UpdateEditCommand(UINT id, CCmdUI& ui) {
  CZorvekEditView* view = GetFrameActiveView();
  const auto entry = std::find_if(std::begin(kEditCommands), std::end(kEditCommands),
                                  [id](const EditEntry& edit) { return edit.id == id; });
  if (view == nullptr || entry == std::end(kEditCommands)) return false;
  view->OnUpdateEditCommand(entry->command, ui);
  return true;
}

bool CChildFrame::UpdateDesignCommand(UINT id, CCmdUI& ui) {
  return design_->GetDesignView().OnUpdateCommand(id, ui) != FALSE;
}

CZorvekEditView* CChildFrame::GetFrameActiveView() {
  if (design_ == nullptr || source_ == nullptr) return nullptr;
  if (sourceActive_ && IsSourceShown()) return &source_->GetView();
  return &design_->GetDesignView();
}

bool CChildFrame::IsSourceShown() const { return splitter_ != nullptr && splitter_->IsSplit(); }

void CChildFrame::ShowSource(bool show) {
  if (splitter_ == nullptr || show == IsSourceShown()) return;
  if (show) {
    source_->Show();
    splitter_->SplitHorizontally(design_, source_);
    EqualizeRows();
  } else {
    // The active pane leaves with its row: the design view takes over.
    const bool hadFocus = IsWithin(wxWindow::FindFocus(), source_);
    splitter_->Unsplit(source_);
    sourceActive_ = false;
    if (hadFocus) design_->SetFocus();
  }
  if (IApplication* app = GetTellmarApp()) app->SetViewSource(show);
}

void CChildFrame::SetActiveView(IEditView* view) {
  if (view == nullptr || design_ == nullptr || source_ == nullptr) return;
  CZorvekEditView* previous = GetFrameActiveView();
  sourceActive_ = view == &source_->GetView();
  // `view` is one of this frame's two views: activate it as the frame's own.
  CZorvekEditView* active = sourceActive_ ? static_cast<CZorvekEditView*>(&source_->GetView())
                                          : static_cast<CZorvekEditView*>(&design_->GetDesignView());
  active->OnActivateView(true, active, previous);
  if (!closed_ && GetArea().GetActive() == this) active->TakeFocus();
}

void CChildFrame::ToggleSource() { ShowSource(!IsSourceShown()); }

void CChildFrame::LayoutContent() {
  if (splitter_ == nullptr) return;
  splitter_->SetSize(GetContentRect());
  EqualizeRows();
}

void CChildFrame::EqualizeRows() {
  if (IsSourceShown()) splitter_->SetSashPosition(splitter_->GetClientSize().y / 2);
}

void CChildFrame::OnChildFocus(wxChildFocusEvent& event) {
  wxWindow* focus = wxWindow::FindFocus();
  if (IsWithin(focus, source_)) {
    sourceActive_ = true;
  } else if (IsWithin(focus, design_)) {
    sourceActive_ = false;
  }
  if (GetArea().GetActive() != this) GetArea().Activate(this);
  event.Skip();
}

bool CChildFrame::CloseFrame(bool askToSave) {
  if (closed_) return true;
  if (askToSave && document_ && !document_->SaveModified()) return false;
  closed_ = true;
  Unbind(wxEVT_CHILD_FOCUS, &CChildFrame::OnChildFocus, this);
  Hide();
  pages_.RemoveDocument(document_.get());
  GetArea().RemoveWindow(this);
  if (onClosed) onClosed(this);
  document_->OnCloseDocument();
  document_->SetFrame(nullptr);
  // Never deleted inside one of its own handlers (the close button's).
  if (askToSave && wxTheApp != nullptr) wxTheApp->ScheduleForDestruction(this);
  return true;
}

// The caption, the tab and the Windows list all show the page's name from here.
void CChildFrame::TitleChanged(const std::string& title) {
  SetCaption(wxString::FromUTF8(tellmar::VisibleText(title)));
}

void CChildFrame::ModifiedChanged(bool) {}

void CChildFrame::UpdateAllViews(IMunderView* sender, std::intptr_t, void*) {
  if (design_ == nullptr || source_ == nullptr) return;
  if (sender != &design_->GetDesignView()) design_->GetDesignView().OnUpdate();
  if (sender != &source_->GetView()) source_->GetView().OnUpdate();
}

IMunderView* CChildFrame::GetActiveView() {
  if (closed_ || GetArea().GetActive() != this) return nullptr;
  return GetFrameActiveView();
}
