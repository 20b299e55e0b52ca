// The design view's Font dialog: its controls, the preview that follows them, and the choice read back on OK.
#include "views/wx/DesignFontDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "htmledit/Commands.h"
#include "htmledit/ElementStyle.h"
#include "htmledit/wx/HtmlEditCtrl.h"
#include "ui/ColorRef.h"
#include "ui/wx/ColorButton.h"

using tellmar::ui::kAutomaticColor;

namespace {

using tellmar::htmledit::CommandValue;
using tellmar::htmledit::HtmlEditor;
namespace cmdid = tellmar::htmledit::cmdid;

constexpr int kSizeEdit = 1019, kSizeList = 1021, kColourEdit = 1223, kColourButton = 1134, kPreviewBox = 1218;
constexpr int kBold = 1024, kItalic = 1020, kUnderline = 1022, kStrike = 1023, kBig = 1025, kSmall = 1026,
              kTeletype = 1027;

constexpr const char* kSample = "<html><body contenteditable=\"true\"><p>Set Your Site on Wireless.</p></body></html>";

}  // namespace

CDesignFontDialog::CDesignFontDialog(wxWindow* parent, const CDesignFontChoice& choice,
                                     const CFontControlStates& states, int defaultFontSize,
                                     const CDesignBodyFont& bodyFont)
    : wxDialog(parent, wxID_ANY, "Font"), defaultFontSize_(defaultFontSize) {
  // The controls created with new belong to their wxWidgets parent, so the dialog keeps plain
  // pointers and frees none of them.
  sizeEdit_ = new wxTextCtrl(this, kSizeEdit, "Default");
  const wxString sizes[] = {"Default", "1", "2", "3", "4", "5", "6", "7"};
  // wxListBox reads kFontSizeRows strings from the array, so that constant must not exceed the
  // eight entries. Rows 1 to 7 carry the size equal to their index, which OnSizeRow relies on.
  sizeList_ = new wxListBox(this, kSizeList, wxDefaultPosition, wxSize(-1, 110), kFontSizeRows, sizes);
  auto* sizeColumn = new wxBoxSizer(wxVERTICAL);
  sizeColumn->Add(new wxStaticText(this, wxID_ANY, "Size:"));
  sizeColumn->Add(sizeEdit_, 0, wxEXPAND | wxTOP, 2);
  sizeColumn->Add(sizeList_, 1, wxEXPAND);

  colourEdit_ = new wxTextCtrl(this, kColourEdit);
  colour_ = new CColorButton(this, kColourButton, wxDefaultPosition, wxSize(60, -1));
  auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
  colourRow->Add(colourEdit_, 1, wxRIGHT, 4);
  colourRow->Add(colour_);

  auto* effects = new wxStaticBoxSizer(wxVERTICAL, this, "Effects");
  // One table drives the three loops over the effects: creating the boxes, applying the initial
  // choice and binding the clicks. Big and Small are fixed as disabled and unchecked.
  const struct {
    int id;
    const char* text;
    bool enabled;
    bool checked;
  } boxes[] = {
      {kBold, "&Bold", states.bold, choice.bold},
      {kItalic, "&Italic", states.italic, choice.italic},
      {kUnderline, "&Underline", states.underline, choice.underline},
      {kStrike, "&Strikethrough", states.strikethrough, choice.strikethrough},
      {kBig, "&Big", false, false},
      {kSmall, "&Small", false, false},
      {kTeletype, "&Teletype", states.teletype, choice.teletype},
  };
  for (const auto& box : boxes) {
    auto* check = new wxCheckBox(effects->GetStaticBox(), box.id, box.text);
    check->Enable(box.enabled);
    effects->Add(check, 0, wxALL, 2);
  }

  auto* previewBox = new wxStaticBoxSizer(wxVERTICAL, this, "Preview:");
  // The sizer creates the static box itself, so the id can only be given afterwards.
  previewBox->GetStaticBox()->SetId(kPreviewBox);
  preview_ =
      new tellmar::htmledit::HtmlEditCtrl(previewBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(260, 110));
  previewBox->Add(preview_, 1, wxEXPAND | wxALL, 2);

  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(new wxStaticText(this, wxID_ANY, "Color:"));
  right->Add(colourRow, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);
  right->Add(effects, 0, wxEXPAND | wxTOP, 6);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(sizeColumn, 0, wxEXPAND | wxRIGHT, 10);
  top->Add(right, 1, wxEXPAND);
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(top, 0, wxEXPAND | wxALL, 10);
  all->Add(previewBox, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
  all->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(all);

  colour_->Enable(states.colour);
  colourEdit_->Enable(states.colour);
  sizeEdit_->Enable(states.size);
  sizeList_->Enable(states.size);

  // The preview: the sample paragraph in the page's design font.
  HtmlEditor& editor = preview_->Editor();
  (void)editor.LoadHtml(kSample);
  // The load result is ignored. Without a body the sample just goes unstyled.
  if (auto body = editor.GetDocument().Body()) {
    using tellmar::htmledit::WithStyleProperty;
    std::string style = "border: 1px inset; overflow: auto; vertical-align: auto";
    // An empty value adds nothing: the sample keeps the component's own.
    style = WithStyleProperty(style, "font-family", bodyFont.family);
    style = WithStyleProperty(style, "font-size", bodyFont.size);
    editor.GetDocument().SetAttributeValue(*body, "style", style);
  }
  // The sample starts plain, so one toggle per set effect brings it in step with the box. SetValue
  // sends no wxEVT_CHECKBOX, so the toggle isn't repeated. A disabled box stays clear even if the
  // choice has that effect set, and Result then reports it as off.
  for (const auto& box : boxes) {
    if (box.checked && box.enabled) {
      OnEffect(box.id);
      GetEffect(box.id)->SetValue(true);
    }
  }
  sizeEdit_->ChangeValue(choice.sizeText.empty() ? wxString("Default") : wxString::FromUTF8(choice.sizeText));
  // A negative row means the text matches no list entry. The list then stays without a selection
  // while the edit field keeps the text.
  const int row = FontSizeRowOf(sizeEdit_->GetValue().utf8_string());
  if (row >= 0) sizeList_->SetSelection(row);
  colour_->SetTrackSelection(TRUE);
  colour_->SetDefaultColor(0);
  // A choice without a colour is shown as kAutomaticColor, the same value Result turns back into
  // no colour.
  colour_->SetColor(choice.colour ? *choice.colour : kAutomaticColor);
  // The text is taken from the button, so this has to follow SetColor.
  colourEdit_->ChangeValue(choice.colour ? wxString(colour_->GetColorString()) : wxString());
  if (choice.colour) {
    OnPreview([c = *choice.colour](HtmlEditor& e) {
      (void)e.ExecCommand("ForeColor", CommandValue(static_cast<std::int32_t>(c)));
    });
  }

  for (const auto& box : boxes) {
    // The checkboxes are children of the static box, and their command events travel up to the
    // dialog, where the id picks the handler. The id is captured by value because the table is
    // gone once the constructor returns.
    Bind(
        wxEVT_CHECKBOX, [this, id = box.id](wxCommandEvent&) { OnEffect(id); }, box.id);
  }
  sizeList_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSizeRow(); });
  // Typing moves the list selection to the matching row, or clears it. SetSelection sends no
  // wxEVT_LISTBOX, so OnSizeRow doesn't run and can't overwrite what is being typed.
  sizeEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    const int typed = FontSizeRowOf(sizeEdit_->GetValue().utf8_string());
    if (typed >= 0) {
      sizeList_->SetSelection(typed);
    } else {
      sizeList_->SetSelection(wxNOT_FOUND);
    }
  });
  colour_->Bind(tellmar::ui::EVT_COLOR_SELCHANGE, [this](tellmar::ui::ColorButtonEvent& event) {
    const COLORREF c = event.GetColor();
    // ChangeValue sends no wxEVT_TEXT. With SetValue the handler below would pass the text
    // straight back to the button.
    colourEdit_->ChangeValue(c == kAutomaticColor ? wxString() : wxString(tellmar::ui::FormatColorString(c)));
    if (c != kAutomaticColor) {
      OnPreview([c](HtmlEditor& e) { (void)e.ExecCommand("ForeColor", CommandValue(static_cast<std::int32_t>(c))); });
    }
  });
  // This runs on every edit, so the button is also given half-typed colour text.
  colourEdit_->Bind(wxEVT_TEXT,
                    [this](wxCommandEvent&) { colour_->SetColorString(colourEdit_->GetValue().utf8_string()); });
}

// FindWindow searches nested children too, which is how it reaches the boxes inside the static
// box. The result is null for an id that isn't a checkbox, and callers use it unchecked, so pass
// only ids from the effects table.
wxCheckBox* CDesignFontDialog::GetEffect(int id) const { return dynamic_cast<wxCheckBox*>(FindWindow(id)); }

// Runs one change on the preview. If the user has marked text there, the change applies to that
// selection. Otherwise the whole sample is selected first and the caret is put back at its start,
// so no highlight is left behind. The callback runs before this returns.
void CDesignFontDialog::OnPreview(const std::function<void(HtmlEditor&)>& change) {
  HtmlEditor& editor = preview_->Editor();
  auto& selection = editor.GetSelection();
  const bool wasEmpty = selection.GetType() != tellmar::htmledit::SelectionType::Text;
  if (wasEmpty) (void)editor.ExecCommand("SelectAll");
  change(editor);
  if (wasEmpty) selection.SetCaret(selection.Start());
  preview_->Refresh();
}

// The commands toggle and the checkbox state isn't read here. Box and preview agree only as long
// as each change of a box sends exactly one command.
void CDesignFontDialog::OnEffect(int id) {
  switch (id) {
    case kBold: OnPreview([](HtmlEditor& e) { (void)e.ExecCommand("Bold"); }); break;
    case kItalic: OnPreview([](HtmlEditor& e) { (void)e.ExecCommand("Italic"); }); break;
    case kUnderline: OnPreview([](HtmlEditor& e) { (void)e.ExecCommand("Underline"); }); break;
    case kStrike: OnPreview([](HtmlEditor& e) { (void)e.Exec(cmdid::kStrikeThrough); }); break;
    case kTeletype: OnPreview([](HtmlEditor& e) { (void)e.Exec(cmdid::kTeleType); }); break;
    default: break;  // Big and Small change nothing
  }
}

// Row 3 writes "3" and applies size 3. Row 0 writes "Default" and applies defaultFontSize_, since
// the command needs a number.
void CDesignFontDialog::OnSizeRow() {
  const int row = sizeList_->GetSelection();
  if (row < 0) return;
  // ChangeValue keeps the edit field's text handler from running and selecting the row again.
  sizeEdit_->ChangeValue(row == 0 ? wxString("Default") : wxString::Format("%d", row));
  const int size = row == 0 ? defaultFontSize_ : row;
  OnPreview([size](HtmlEditor& e) { (void)e.ExecCommand("FontSize", CommandValue(std::to_string(size))); });
}

// Reads the controls and not the preview, so formatting applied to just part of the sample has no
// effect on the result.
CDesignFontChoice CDesignFontDialog::Result() const {
  CDesignFontChoice choice;
  choice.bold = GetEffect(kBold)->GetValue();
  choice.italic = GetEffect(kItalic)->GetValue();
  choice.underline = GetEffect(kUnderline)->GetValue();
  choice.strikethrough = GetEffect(kStrike)->GetValue();
  choice.teletype = GetEffect(kTeletype)->GetValue();
  // The size goes back as the text shown, so an untouched default comes back as "Default" and not
  // as the empty string the constructor accepts.
  choice.sizeText = sizeEdit_->GetValue().utf8_string();
  const COLORREF c = colour_->GetColor();
  if (c != kAutomaticColor) choice.colour = c;
  return choice;
}
