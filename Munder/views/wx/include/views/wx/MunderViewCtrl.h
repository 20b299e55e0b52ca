// The design view's window: the HTML view's window with the design view's own commands and its deferred caret placement.
#pragma once

#include "views/MunderView.h"
#include "views/wx/HtmlViewCtrl.h"

/// Shows the design view of a page. Beside what every HTML view's window
/// does, it routes the formatting, justification, clipboard and print
/// commands (design_cmd ids) and their updates to the view, and shows its
/// context menu.
class CMunderViewCtrl : public CHtmlViewCtrl {
 public:
  explicit CMunderViewCtrl(wxWindow* parent, wxWindowID id = wxID_ANY);
  ~CMunderViewCtrl() override;

  CMunderView& GetDesignView() { return *design_; }

 private:
  // The context menu: shown for the view, its element commands routed back
  // to it, the property sheets run over this window (MunderViewCtrlMenu.cpp).
  void InstallContextMenu();
  void ShowContextMenu(const std::vector<ContextMenuEntry>& entries, int screenX, int screenY);
  void OnDesignCommand(wxCommandEvent& event);
  void OnUpdateDesignCommand(wxUpdateUIEvent& event);

  CMunderView* design_;
};
