// The Application Options sheet's windows: each control feeds the page rules at once, OK stores the pages.
#include "shell/wx/OptionsDialog.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "ui/ColorRef.h"
#include "ui/wx/ColorButton.h"

namespace {

// Loads three page objects from sheet_, builds a tab of controls from each, and writes them back
// to the sheet in OnOK. On the code tab, fonts and colours go into code_ as soon as they change,
// because one set of controls serves every display item. ShowCodeItem carries values the other
// way, from code_ to the controls, and raises filling_ meanwhile so that its own changes are not
// taken for the user's. The remaining controls are read only when OK is pressed.
wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }
std::string Std(const wxString& text) { return text.utf8_string(); }

}  // namespace

COptionsDialog::COptionsDialog(wxWindow* parent, COptionsSheet& sheet)
    : wxPropertySheetDialog(parent, wxID_ANY, "Application Options"), sheet_(sheet) {
  // The pages are loaded before the tabs are built, since the Build methods take their starting
  // values from them.
  general_.OnInit(sheet_);
  code_.OnInit(sheet_);
  advanced_.OnInit(sheet_);
  CreateButtons(wxOK | wxCANCEL);
  wxBookCtrlBase* book = GetBookCtrl();
  book->AddPage(BuildGeneral(book), "General");
  book->AddPage(BuildCode(book), "Code Window");
  book->AddPage(BuildAdvanced(book), "Advanced");
  // An initial page out of range opens the nearest tab: 5 gives Advanced, -1 gives General.
  book->SetSelection(std::clamp(sheet_.GetInitialPage(), 0, 2));
  LayoutDialog();
  Bind(wxEVT_BUTTON, &COptionsDialog::OnOK, this, wxID_OK);
}

wxWindow* COptionsDialog::BuildGeneral(wxWindow* book) {
  auto* page = new wxPanel(book);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  reopen_ = new wxCheckBox(page, 1154, "Automatically open last project on startup");
  invisible_ = new wxCheckBox(page, 1155, "Show invisible elements as icons");
  friendly_ = new wxCheckBox(page, 1156, "Use friendly names for tags and attributes");
  reopen_->SetValue(general_.autoProjectReopen);
  invisible_->SetValue(general_.showInvisibleElements);
  friendly_->SetValue(general_.useFriendlyNames);
  for (wxWindow* w :
       {static_cast<wxWindow*>(reopen_), static_cast<wxWindow*>(invisible_), static_cast<wxWindow*>(friendly_)}) {
    sizer->Add(w, 0, wxALL, 8);
  }
  page->SetSizer(sizer);
  return page;
}

wxWindow* COptionsDialog::BuildCode(wxWindow* book) {
  auto* page = new wxPanel(book);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(new wxStaticText(page, wxID_ANY, "Display Items:"), 0, wxBOTTOM, 4);
  items_ = new wxListBox(page, 1155);
  // The list is unsorted, so a row's number is the item's index, which is what SelectItem is given
  // later.
  for (const CCodeColorItem& item : code_.Items()) items_->Append(Wx(item.displayName));
  left->Add(items_, 1, wxEXPAND);
  columns->Add(left, 1, wxEXPAND | wxALL, 8);

  auto* grid = new wxFlexGridSizer(2, 6, 6);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(page, wxID_ANY, "Font:"), 0, wxALIGN_CENTER_VERTICAL);
  font_ = new wxComboBox(page, 1153, "", wxDefaultPosition, wxSize(180, -1), 0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
  wxArrayString faces = wxFontEnumerator::GetFacenames();
  faces.Sort();
  for (const wxString& face : faces) {
    // The comparison respects case, so a face reported twice is listed once, while names that
    // differ only in case both stay.
    if (font_->FindString(face, true) == wxNOT_FOUND) font_->Append(face);
  }
  grid->Add(font_, 1, wxEXPAND);
  grid->Add(new wxStaticText(page, wxID_ANY, "Size:"), 0, wxALIGN_CENTER_VERTICAL);
  size_ = new wxComboBox(page, 1154, "", wxDefaultPosition, wxSize(80, -1));
  for (const std::string& s : CCodeOptionsPage::FontSizes()) size_->Append(Wx(s));
  grid->Add(size_, 0);
  // Adds one label, edit and button row. The edit and button come back through references to the
  // members, so both calls must precede ShowCodeItem and the handlers that use them.
  const auto colourRow = [&](const char* label, int editId, int buttonId, wxTextCtrl*& edit, CColorButton*& button) {
    grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    edit = new wxTextCtrl(page, editId, "", wxDefaultPosition, wxSize(90, -1));
    button = new CColorButton(page, buttonId);
    button->SetTrackSelection(TRUE);
    (void)button->CreateToolTip();
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(row);
  };
  colourRow("Foreground Color:", 1156, 1167, foreground_, foreButton_);
  colourRow("Background Color:", 1157, 1168, background_, backButton_);
  grid->Add(new wxStaticText(page, wxID_ANY, "Tab Size:"), 0, wxALIGN_CENTER_VERTICAL);
  tabSize_ = new wxTextCtrl(page, 1158, Wx(code_.tabSize), wxDefaultPosition, wxSize(50, -1));
  grid->Add(tabSize_);
  grid->AddSpacer(0);
  spaces_ = new wxRadioButton(page, 1159, "Insert spaces", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  grid->Add(spaces_);
  grid->AddSpacer(0);
  keepTabs_ = new wxRadioButton(page, 1160, "Keep tabs");
  grid->Add(keepTabs_);
  grid->AddSpacer(0);
  wordWrap_ = new wxCheckBox(page, 1161, "Word Wrap");
  grid->Add(wordWrap_);
  grid->AddSpacer(0);
  auto* restore = new wxButton(page, 1162, "Restore Defaults");
  grid->Add(restore);
  columns->Add(grid, 0, wxALL, 8);
  page->SetSizer(columns);

  (code_.keepTabs ? keepTabs_ : spaces_)->SetValue(true);
  wordWrap_->SetValue(code_.wordWrap);
  // Selecting from code raises no list event, so ShowCodeItem is called directly to fill the
  // controls.
  items_->SetSelection(0);
  ShowCodeItem();
  // The buttons start from the edits and keep those colours as their defaults.
  foreButton_->SetDefaultColor(foreButton_->GetColor());
  backButton_->SetDefaultColor(backButton_->GetColor());

  // The item is switched first because ShowCodeItem reads the texts of whichever item code_ has
  // current.
  items_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
    code_.SelectItem(items_->GetSelection());
    ShowCodeItem();
  });
  // Picking from the drop-down comes here and typing comes to the next handler. Filling from code
  // does not raise this event, so it needs no guard.
  font_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { code_.SetFont(Std(font_->GetValue())); });
  font_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    // SetValue in ShowCodeItem raises this event too. Without the guard, merely selecting another
    // item would store its displayed font as if the user had typed it.
    if (!filling_) code_.SetFont(Std(font_->GetValue()));
  });
  size_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { code_.SetSize(Std(size_->GetValue())); });
  size_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (!filling_) code_.SetSize(Std(size_->GetValue()));
  });
  // The button follows the typed text at once, so the two show the same colour. The edits are
  // filled with ChangeValue, which raises no event, so typing is what leads here.
  foreground_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    foreButton_->SetColorString(Std(foreground_->GetValue()));
    if (!filling_) code_.SetForegroundText(Std(foreground_->GetValue()));
  });
  background_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    backButton_->SetColorString(Std(background_->GetValue()));
    if (!filling_) code_.SetBackgroundText(Std(background_->GetValue()));
  });
  // A preview while the user moves over colours: the edits change but code_ does not, because
  // ChangeValue raises no text event. That leaves cancel something to return to.
  const auto track = [this](tellmar::ui::ColorButtonEvent&) {
    foreground_->ChangeValue(Wx(foreButton_->GetColorString()));
    background_->ChangeValue(Wx(backButton_->GetColorString()));
  };
  // The final choice has to be stored explicitly, as ChangeValue does not set off the edit
  // handlers. Both colours are stored, whichever button sent the event.
  const auto accept = [this](tellmar::ui::ColorButtonEvent&) {
    foreground_->ChangeValue(Wx(foreButton_->GetColorString()));
    background_->ChangeValue(Wx(backButton_->GetColorString()));
    code_.SetForegroundText(Std(foreground_->GetValue()));
    code_.SetBackgroundText(Std(background_->GetValue()));
  };
  const auto cancel = [this](tellmar::ui::ColorButtonEvent&) {
    // Must precede ShowCodeItem, which then overwrites the previewed texts and both buttons with
    // what code_ holds.
    code_.CancelColors();
    ShowCodeItem();
  };
  // Both buttons share the same three handlers, which is why each handler deals with both colours.
  for (CColorButton* b : {foreButton_, backButton_}) {
    b->Bind(tellmar::ui::EVT_COLOR_SELCHANGE, track);
    b->Bind(tellmar::ui::EVT_COLOR_SELENDOK, accept);
    b->Bind(tellmar::ui::EVT_COLOR_SELENDCANCEL, cancel);
  }
  restore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    code_.RestoreDefaults();
    filling_ = true;
    // Tab size, tab mode and word wrap belong to the whole page, not to an item, so ShowCodeItem
    // does not refresh them and it is done here.
    tabSize_->ChangeValue(Wx(code_.tabSize));
    (code_.keepTabs ? keepTabs_ : spaces_)->SetValue(true);
    wordWrap_->SetValue(code_.wordWrap);
    filling_ = false;
    items_->SetSelection(0);
    ShowCodeItem();
  });
  return page;
}

// These check boxes have no handlers; their state matters only when OnOK reads it, so a cancelled
// dialog leaves advanced_ as it was loaded.
wxWindow* COptionsDialog::BuildAdvanced(wxWindow* book) {
  auto* page = new wxPanel(book);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  warnExtension_ = new wxCheckBox(page, 1163, "Warn if file extension is specified in All Devices node");
  autoSave_ = new wxCheckBox(page, 1166, "Auto-save open documents before publishing");
  translate_ = new wxCheckBox(page, 1165, "Always convert images to a format supported by target device node");
  gettingStarted_ = new wxCheckBox(page, 1167, "Display Getting Started dialog upon startup");
  warnExtension_->SetValue(advanced_.warnFileExtension);
  autoSave_->SetValue(advanced_.autoSaveOpenDocuments);
  translate_->SetValue(advanced_.alwaysTranslateImages);
  gettingStarted_->SetValue(advanced_.showGettingStarted);
  for (wxCheckBox* c : {warnExtension_, autoSave_, translate_, gettingStarted_}) sizer->Add(c, 0, wxALL, 8);
  page->SetSizer(sizer);
  return page;
}

// Fills the font, size and colour controls from the current item of code_. The flag covers the two
// combo boxes, whose SetValue raises text events, and it is always lowered again on the way out,
// so no caller should rely on it staying raised.
void COptionsDialog::ShowCodeItem() {
  filling_ = true;
  foreground_->ChangeValue(Wx(code_.ForegroundText()));
  background_->ChangeValue(Wx(code_.BackgroundText()));
  foreButton_->SetColorString(code_.ForegroundText());
  backButton_->SetColorString(code_.BackgroundText());
  font_->SetValue(Wx(code_.FontText()));
  size_->SetValue(Wx(code_.SizeText()));
  filling_ = false;
}

// Copies each tab's controls into its page object before that page's OnOK passes them to the
// sheet; the other order would store old values. Fonts and colours are absent here because the
// handlers have already put them in code_.
void COptionsDialog::OnOK(wxCommandEvent& event) {
  general_.autoProjectReopen = reopen_->GetValue();
  general_.showInvisibleElements = invisible_->GetValue();
  general_.useFriendlyNames = friendly_->GetValue();
  general_.OnOK(sheet_);
  code_.keepTabs = keepTabs_->GetValue();
  code_.tabSize = Std(tabSize_->GetValue());
  code_.wordWrap = wordWrap_->GetValue();
  code_.OnOK(sheet_);
  advanced_.warnFileExtension = warnExtension_->GetValue();
  advanced_.autoSaveOpenDocuments = autoSave_->GetValue();
  advanced_.alwaysTranslateImages = translate_->GetValue();
  advanced_.showGettingStarted = gettingStarted_->GetValue();
  advanced_.OnOK(sheet_);
  // Lets the dialog's standard OK handling run, which closes the window.
  event.Skip();
}
