// The design view's Font command: the formatting at the selection read for the dialog, and the dialog's choice applied.
#include "views/design/FontCommand.h"

#include <strings.h>

#include <cstdint>
#include <string>

#include "htmledit/Commands.h"
#include "htmledit/HtmlEditor.h"
#include "views/ZorvekHtmlView.h"

namespace {

using tellmar::htmledit::CommandValue;
namespace cmdid = tellmar::htmledit::cmdid;

}  // namespace

// Starts from a default CDesignFontChoice and fills in what the editor reports at the selection.
// Without an editor the defaults go back as they are. OnFont passes the result to the dialog and
// then to Apply.
CDesignFontChoice CFontCommand::ReadChoice() {
  CDesignFontChoice choice;
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
  if (editor == nullptr) return choice;
  const auto value = [editor](std::string_view name) { return editor->QueryCommandValue(name); };
  const auto on = [&value](std::string_view name) {
    const auto result = value(name);
    return result.ok() && CZorvekHtmlView::IsCommandValueOn(*result);
  };
  choice.bold = on("Bold");
  choice.italic = on("Italic");
  choice.underline = on("Underline");
  // These two are read by command id as a latched status, not by name as a value. Apply runs the
  // same two by id.
  choice.strikethrough = editor->QueryStatus(cmdid::kStrikeThrough).latched;
  choice.teletype = editor->QueryStatus(cmdid::kTeleType).latched;
  if (const auto size = value("FontSize"); size.ok()) {
    // A value that is not a 32-bit integer leaves sizeText empty, and Apply then sets no size.
    if (const auto* number = std::get_if<std::int32_t>(&*size)) choice.sizeText = std::to_string(*number);
  }
  if (const auto colour = value("ForeColor"); colour.ok()) {
    // Zero leaves the colour unset, so Apply issues no ForeColor for it.
    if (const auto* number = std::get_if<std::int32_t>(&*colour); number != nullptr && *number != 0) {
      choice.colour = static_cast<std::uint32_t>(*number);
    }
  }
  return choice;
}

// Each of the five toggles needs its bit in the mask and a command the editor reports as enabled;
// the test for a null editor comes first, so QueryStatus is not reached without one. Colour and
// size follow the mask alone.
CFontControlStates CFontCommand::ControlStates(DWORD mask) {
  CFontControlStates states;
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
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

// Reads the two body properties that CMunderView::ApplyDesignFont sets. No editor or no body gives
// an empty CDesignBodyFont.
CDesignBodyFont CFontCommand::ReadBodyFont() {
  CDesignBodyFont font;
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
  if (editor == nullptr) return font;
  if (const auto body = editor->GetDocument().Body()) {
    font.family = body->GetStyleProperty("font-family");
    font.size = body->GetStyleProperty("font-size");
  }
  return font;
}

// The editor must exist: Apply has checked it before calling here.
void CFontCommand::Toggle(std::string_view name) {
  (void)context_.GetEditor()->ExecCommand(name);
  context_.MarkContentChanged();
}

// Clearing first gives the toggles a known start. On bold text with bold still chosen,
// RemoveFormat takes the bold off and the toggle puts it back; without the clearing the toggle
// would switch it off.
void CFontCommand::Apply(const CDesignFontChoice& choice, DWORD mask) {
  tellmar::htmledit::HtmlEditor* editor = context_.GetEditor();
  if (editor == nullptr) return;
  (void)editor->ExecCommand("RemoveFormat");
  context_.MarkContentChanged();
  // Each is a toggle, applied to the selection just cleared.
  if (choice.bold && (mask & font_mask::kBold)) Toggle("Bold");
  if (choice.italic && (mask & font_mask::kItalic)) Toggle("Italic");
  if (choice.underline && (mask & font_mask::kUnderline)) Toggle("Underline");
  if (choice.teletype && (mask & font_mask::kTeletype)) (void)editor->Exec(cmdid::kTeleType);
  if (choice.strikethrough && (mask & font_mask::kStrikethrough)) (void)editor->Exec(cmdid::kStrikeThrough);
  // An empty size or "Default", in either case of letters, leaves the size as RemoveFormat left
  // it.
  if (!choice.sizeText.empty() && strcasecmp(choice.sizeText.c_str(), "Default") != 0) {
    SetFontSize(choice.sizeText.c_str());
  }
  if (choice.colour && (mask & font_mask::kColour)) {
    (void)editor->ExecCommand("ForeColor", CommandValue(static_cast<std::int32_t>(*choice.colour)));
  }
}

// Turns "Default" into the number the view recorded after loading: with defaultFontSize_ at 3 the
// command gets "3". Other text goes on unchanged, as a string, and null becomes an empty string.
void CFontCommand::SetFontSize(const char* size) {
  const std::string value = size != nullptr && strcasecmp(size, "Default") == 0 ? std::to_string(defaultFontSize_)
                                                                                : std::string(size ? size : "");
  if (tellmar::htmledit::HtmlEditor* editor = context_.GetEditor()) {
    (void)editor->Exec(cmdid::kFontSize, CommandValue(value));
  }
  context_.MarkContentChanged();
}

BOOL CFontCommand::CanShowFontDialog() { return context_.CanFormatSelection() ? TRUE : FALSE; }

// The mask is read once, so the controls the dialog enables and the formats Apply accepts agree. A
// dialog that returns false leaves the page untouched.
void CFontCommand::OnFont() {
  if (!dialog_ || !CanShowFontDialog()) return;
  const DWORD mask = context_.GetFormattingMask();
  CDesignFontChoice choice = ReadChoice();
  if (!dialog_(choice, ControlStates(mask))) return;
  Apply(choice, mask);
}
