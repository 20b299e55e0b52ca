// The design view's Font command: the formatting at the selection read for the dialog, and the dialog's choice applied.
#include "views/MunderView.h"

#include <strings.h>

#include <cstdint>
#include <string>

#include "htmledit/Commands.h"
#include "htmledit/HtmlEditor.h"

namespace {

using tellmar::htmledit::CommandValue;
namespace cmdid = tellmar::htmledit::cmdid;

}  // namespace

// A selection that only touches an atomic unit is enough to refuse, because
// IsSelectionInAtomicMaster tests the range as well as a selected control.
BOOL CMunderView::CanShowFontDialog() { return PageParses() && !IsSelectionInAtomicMaster() ? TRUE : FALSE; }

// Each value is read on its own, so a query that fails leaves that field at its default and the
// others still count.
CDesignFontChoice CMunderView::ReadFontChoice() {
  CDesignFontChoice choice;
  choice.bold = QueryCommandValueFlag("Bold") != FALSE;
  choice.italic = QueryCommandValueFlag("Italic") != FALSE;
  choice.underline = QueryCommandValueFlag("Underline") != FALSE;
  choice.strikethrough = IsCommandLatched(cmdid::kStrikeThrough) != FALSE;
  choice.teletype = IsCommandLatched(cmdid::kTeleType) != FALSE;
  CommandValue value;
  if (QueryCommandValue("FontSize", &value)) {
    // A size that is not an integer leaves sizeText unset, and ApplyFontChoice sends no size for
    // an empty text.
    if (const auto* size = std::get_if<std::int32_t>(&value)) choice.sizeText = std::to_string(*size);
  }
  if (QueryCommandValue("ForeColor", &value)) {
    // Zero counts as no colour here, so the dialog starts without one.
    if (const auto* colour = std::get_if<std::int32_t>(&value); colour != nullptr && *colour != 0) {
      choice.colour = static_cast<std::uint32_t>(*colour);
    }
  }
  return choice;
}

CFontControlStates CMunderView::GetFontControlStates() {
  CFontControlStates states;
  const DWORD mask = GetEnabledCommandMask();
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  // A style needs both its platform mask bit and the component's present consent; colour and size
  // below go by the mask alone.
  const auto can = [&](std::uint32_t id, DWORD bit) {
    return editor != nullptr && (mask & bit) != 0 && editor->QueryStatus(id).enabled;
  };
  states.bold = can(cmdid::kBold, font_mask::kBold);
  states.italic = can(cmdid::kItalic, font_mask::kItalic);
  states.underline = can(cmdid::kUnderline, font_mask::kUnderline);
  states.strikethrough = can(cmdid::kStrikeThrough, font_mask::kStrikethrough);
  states.teletype = can(cmdid::kTeleType, font_mask::kTeletype);
  states.colour = (mask & font_mask::kColour) != 0;
  states.size = (mask & font_mask::kSize) != 0;
  return states;
}

// With no editor or no body element the result is a default-constructed font.
CDesignBodyFont CMunderView::ReadBodyFont() {
  CDesignBodyFont font;
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return font;
  if (const auto body = editor->GetDocument().Body()) {
    font.family = body->GetStyleProperty("font-family");
    font.size = body->GetStyleProperty("font-size");
  }
  return font;
}

// Clearing first is what makes the toggles land right: on text already bold, with bold chosen,
// RemoveFormat takes the bold off and the toggle puts it back, where the toggle alone would turn
// it off. A style that is not chosen, or whose mask bit is missing, stays cleared.
void CMunderView::ApplyFontChoice(const CDesignFontChoice& choice) {
  tellmar::htmledit::HtmlEditor* editor = GetHtmlDocument();
  if (editor == nullptr) return;
  const DWORD mask = GetEnabledCommandMask();
  (void)editor->ExecCommand("RemoveFormat");
  SetContentChanged();
  // Each is a toggle, applied to the selection just cleared.
  if (choice.bold && (mask & font_mask::kBold)) (void)OnCommand(design_cmd::kBold);
  if (choice.italic && (mask & font_mask::kItalic)) (void)OnCommand(design_cmd::kItalic);
  if (choice.underline && (mask & font_mask::kUnderline)) (void)OnCommand(design_cmd::kUnderline);
  if (choice.teletype && (mask & font_mask::kTeletype)) (void)ExecCommand(cmdid::kTeleType);
  if (choice.strikethrough && (mask & font_mask::kStrikethrough)) (void)ExecCommand(cmdid::kStrikeThrough);
  // An empty size or "Default", in either letter case, leaves the size as RemoveFormat left it.
  if (!choice.sizeText.empty() && strcasecmp(choice.sizeText.c_str(), "Default") != 0) {
    SetFontSize(choice.sizeText.c_str());
  }
  // This tests whether a colour is set, not its value: a 0 set by the dialog is applied, although
  // ReadFontChoice leaves 0 out.
  if (choice.colour && (mask & font_mask::kColour)) {
    (void)editor->ExecCommand("ForeColor", CommandValue(static_cast<std::int32_t>(*choice.colour)));
  }
}

void CMunderView::OnFont() {
  if (!fontDialog_ || !CanShowFontDialog()) return;
  CDesignFontChoice choice = ReadFontChoice();
  // A refused dialog returns before ApplyFontChoice, so the selection keeps its formatting.
  if (!fontDialog_(choice, GetFontControlStates())) return;
  ApplyFontChoice(choice);
}
