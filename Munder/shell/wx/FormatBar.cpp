// The formatting bar: the formatting toolbar with its paragraph-style and font-size lists, docked at the frame's top.
#include "shell/wx/FormatBar.h"

#include <algorithm>

#include <wx/aui/framemanager.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

#include "shell/wx/FrameMenus.h"
#include "ui/wx/DockManager.h"

namespace shell {

namespace {

// A drop-down list on the toolbar, wide enough for `widest` and the arrow.
wxComboBox* CreateListBox(wxToolBar& toolbar, UINT id, const std::vector<std::string>& items, const wxString& widest) {
  wxArrayString choices;
  for (const std::string& item : items) choices.Add(wxString::FromUTF8(item));
  auto* box = new wxComboBox(&toolbar, static_cast<wxWindowID>(id), choices.IsEmpty() ? wxString() : choices[0],
                             wxDefaultPosition, wxDefaultSize, choices, wxCB_READONLY);
  box->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  const int text = box->GetTextExtent(widest).GetWidth();
  // The toolkit's own measure counts its padding and arrow button, which on GTK are wider than the
  // classic edge-and-scroll-bar estimate; take whichever is wider so the longest item is never cut.
  const int classic =
      text + 5 * wxSystemSettings::GetMetric(wxSYS_EDGE_X) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 24;
  // With a text width of 80, an edge of 2 and a scroll bar of 16, the classic estimate is 80 + 10
  // + 16 + 24 = 130; if the toolkit asks for 140, the box gets 140. The -1 leaves the height to
  // the control.
  box->SetMinSize(wxSize(std::max(classic, box->GetSizeFromTextSize(text).GetWidth()), -1));
  box->SetSize(box->GetMinSize().GetWidth(), -1);
  // An empty list has no item 0 to select.
  if (!choices.IsEmpty()) box->SetSelection(0);
  return box;
}

}  // namespace

CFormatBar::CFormatBar(wxFrame& frame, CDockManager& dock, wxToolBar& standard, FormatBarTarget target)
    : frame_(frame), dock_(dock), standard_(standard), target_(std::move(target)) {}

// Makes the lists, adds them ahead of the buttons, then binds the events and hands the toolbar to
// the docking manager. The other methods test the control pointers because they depend on this
// having run.
BOOL CFormatBar::AddToolBars() {
  formatting_ = new wxToolBar(&frame_, static_cast<wxWindowID>(IDW_FORMAT_TOOLBAR), wxDefaultPosition, wxDefaultSize,
                              wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
  styleBox_ = CreateListBox(*formatting_, IDC_PARAGRAPH_STYLE_BOX, ParagraphStyles(), "Preformatted");
  sizeBox_ = CreateListBox(*formatting_, IDC_FONT_SIZE_BOX, state_.FontSizeItems(), "Default");
  formatting_->AddControl(styleBox_);
  formatting_->AddControl(sizeBox_);
  // The buttons' table starts with the two places the lists took.
  AddToolbarButtons(*formatting_, FormattingToolbar(), 2);
  // wxToolBar lays out its tools only here, so everything must have been added before.
  formatting_->Realize();

  sizeBox_->Bind(wxEVT_COMBOBOX, &CFormatBar::OnFontSizeChosen, this);
  styleBox_->Bind(wxEVT_COMBOBOX, &CFormatBar::OnParagraphStyleChosen, this);
  // The flag is true just while the list is open; UpdateBoxes passes it to state_.Update.
  sizeBox_->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) { sizeDropped_ = true; });
  sizeBox_->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { sizeDropped_ = false; });

  // The outermost top layer: above any bar docked at the top, on a row of its own.
  dock_.AddPane(formatting_, wxAuiPaneInfo()
                                 .Name(kPaneName)
                                 .Caption("Formatting")
                                 .ToolbarPane()
                                 .Top()
                                 .Layer(10)
                                 .Row(0)
                                 .Gripper(true)
                                 .Floatable(false)
                                 .Movable(false)
                                 .CloseButton(false)
                                 .DestroyOnClose(false));
  // Replaces the first-item selection CreateListBox made in the size list with what state_ holds,
  // and sets both enabled states.
  ShowState();
  return TRUE;
}

// The two bars are switched differently: the standard toolbar is shown or hidden as a plain
// window, the formatting bar through its pane in the docking manager.
void CFormatBar::ToggleToolBar(UINT id) {
  if (id == ID_VIEW_TOOLBAR) {
    standard_.Show(!standard_.IsShown());
    // Hiding a window does not by itself lay out the frame again; the size event makes it do so.
    frame_.SendSizeEvent();
  } else if (id == ID_VIEW_FORMATBAR && formatting_ != nullptr) {
    wxAuiPaneInfo& pane = dock_.GetPane(formatting_);
    pane.Show(!pane.IsShown());
    // Show() only changes the pane's flag; the screen follows at Update().
    dock_.Update();
  }
}

BOOL CFormatBar::IsToolBarVisible(UINT id) {
  if (id == ID_VIEW_TOOLBAR) return standard_.IsShown() ? TRUE : FALSE;
  if (id == ID_VIEW_FORMATBAR && formatting_ != nullptr) return dock_.GetPane(formatting_).IsShown() ? TRUE : FALSE;
  return FALSE;
}

void CFormatBar::UpdateFontSizeCombo(DWORD platformUI) {
  // The state is refilled even before the list exists, since AddToolBars builds the list from the
  // same items.
  state_.RefillFontSizes(platformUI);
  if (sizeBox_ == nullptr) return;
  // Clearing also drops the selection, so ShowState has to set it again after the refill.
  sizeBox_->Clear();
  for (const std::string& item : state_.FontSizeItems()) sizeBox_->Append(wxString::FromUTF8(item));
  ShowState();
}

void CFormatBar::UpdateBoxes() {
  if (sizeBox_ == nullptr || !target_.context) return;
  // The boxes are touched only when Update returns true.
  if (state_.Update(target_.context(), sizeDropped_)) ShowState();
}

void CFormatBar::ShowState() {
  // Testing the size list covers both: AddToolBars makes the style list first.
  if (sizeBox_ == nullptr) return;
  const int selection = state_.FontSizeSelection();
  if (sizeBox_->GetSelection() != selection) {
    // A negative selection means no size to show, so the displayed text is emptied too.
    if (selection < 0) {
      sizeBox_->SetSelection(wxNOT_FOUND);
      sizeBox_->SetValue(wxString());
    } else {
      // SetSelection sends no wxEVT_COMBOBOX, so showing the state does not run OnFontSizeChosen.
      sizeBox_->SetSelection(selection);
    }
  }
  sizeBox_->Enable(state_.FontSizeEnabled());
  // Only the enabled state is set for the style list; its selection is left alone.
  styleBox_->Enable(state_.ParagraphStyleEnabled());
}

void CFormatBar::OnFontSizeChosen(wxCommandEvent& event) {
  // The choice reaches state_ before the context is tested, so it is passed on even when there is
  // no target to apply it to.
  state_.SelectFontSize(event.GetSelection());
  if (!target_.context) return;
  // The context at this moment decides: the size goes to the target as the item's UTF-8 text, the
  // target is only asked to focus the design view, or nothing happens.
  switch (CFormatBarState::ChooseFontSize(target_.context())) {
    case FontSizeAction::Apply:
      if (target_.setFontSize) target_.setFontSize(std::string(event.GetString().utf8_str()));
      break;
    case FontSizeAction::FocusOnly:
      if (target_.focusDesign) target_.focusDesign();
      break;
    case FontSizeAction::None: break;
  }
}

void CFormatBar::OnParagraphStyleChosen(wxCommandEvent& event) {
  // The test order matters: calling an empty std::function throws, so `context` is checked before
  // it is called. A choice made while the design view is not active is dropped.
  if (!target_.context || !target_.context().designActive || !target_.setParagraphStyle) return;
  target_.setParagraphStyle(std::string(event.GetString().utf8_str()));
}

}  // namespace shell
