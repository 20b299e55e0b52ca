// A page window: the design view over the source view in a splitter whose lower row the Source command hides and shows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/page/MunderDoc.h"
#include "model/services/MainFrame.h"
#include "shell/CommandRules.h"
#include "ui/wx/PageArea.h"

class CMunderViewCtrl;
class CSourceViewCtrl;
class CZorvekEditView;
class CProjectItem;
class CPageTemplate;
class IPageEntry;
class wxSplitterWindow;

/// One open page: its document, the design view in the upper row and the
/// source view in the lower row of a splitter. The source row is hidden or
/// shown by the Source command (32808, Ctrl+W) and by `ShowSource`, and the
/// choice is remembered for windows opened later. The rows are made equal
/// at every resize. The window handles Source, Save and Close of its page,
/// and sends the Edit commands (Undo and Redo among them) to the view that
/// had the keyboard focus last, the design view at first.
class CChildFrame : public tellmar::ui::CPageWindow,
                    public shell::CCmdTarget,
                    public IChildFrame,
                    public IDocumentFrame,
                    private shell::IPageCommandState {
 public:
  /// Opens the page at `path` in a new window of `area`: the entry of
  /// `item`, or without one the entry the project tree is opening. Null
  /// when the page did not open (the document has said why).
  static CChildFrame* Open(tellmar::ui::CPageArea& area, CPageTemplate& pages, const std::string& path,
                           CProjectItem* item);
  ~CChildFrame() override;

  CMunderDoc& GetDocument() { return *document_; }
  CMunderViewCtrl* GetDesignCtrl() { return design_; }
  CSourceViewCtrl* GetSourceCtrl() { return source_; }
  /// The view that had the keyboard focus last (the design view at first).
  CZorvekEditView* GetFrameActiveView();
  bool IsSourceShown() const;

  // IChildFrame
  void ShowSource(bool show) override;
  void SetActiveView(IEditView* view) override;
  /// The Source command: hides a shown source row, else shows it; the choice is remembered.
  void ToggleSource();

  /// Closes the window when its page may close (saved, or the user chose
  /// not to save); false when it stays.
  bool CloseFrame(bool askToSave);
  void RequestClose() override { (void)CloseFrame(true); }
  /// Called once the window has closed (before it is deleted): the main frame drops its tab.
  std::function<void(CChildFrame*)> onClosed;

  // IDocumentFrame
  void TitleChanged(const std::string& title) override;
  void ModifiedChanged(bool modified) override;
  void UpdateAllViews(IMunderView* sender, std::intptr_t hint, void* hintObject) override;
  IMunderView* GetActiveView() override;

 private:
  CChildFrame(tellmar::ui::CPageArea& area, CPageTemplate& pages);
  void CreateViews();
  // The design view's property sheets: run over it, "..." choosing among the project's links.
  void InstallSheetRunner();
  void RegisterCommands();
  // IPageCommandState
  bool IsSourceRowShown() override;
  bool IsSourceViewActive() override;
  bool IsPageReadOnly() override;
  std::string PageName() override;
  bool UpdateEditCommand(UINT id, CCmdUI& update) override;
  bool UpdateDesignCommand(UINT id, CCmdUI& update) override;
  void LayoutContent() override;
  void EqualizeRows();
  void OnChildFocus(wxChildFocusEvent& event);

  CPageTemplate& pages_;
  std::unique_ptr<CMunderDoc> document_;
  std::unique_ptr<IPageEntry> entry_;
  wxSplitterWindow* splitter_ = nullptr;
  CMunderViewCtrl* design_ = nullptr;
  CSourceViewCtrl* source_ = nullptr;
  bool sourceActive_ = false;
  bool closed_ = false;
};
