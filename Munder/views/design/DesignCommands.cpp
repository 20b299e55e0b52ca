// The design view's own commands: their ids and what each one is, in one table.
#include "views/design/DesignCommands.h"

#include <algorithm>

namespace {

using K = DesignCommandKind;

// One row per command. The rows for text colour, clipboard and print stop after the kind, so their
// remaining fields keep the defaults of DesignCommand. Commands may share the number in the fourth
// column: the three justify rows all carry 0x8, the two lists 0x10 and the two indents 0x20, so
// that number does not identify a command; the id does.
constexpr DesignCommand kDesignCommands[] = {
    {design_cmd::kBold, K::Format, "Bold", 0x1},
    {design_cmd::kItalic, K::Format, "Italic", 0x2},
    {design_cmd::kUnderline, K::Format, "Underline", 0x4},
    {design_cmd::kJustifyLeft, K::Justify, "JustifyLeft", 0x8, "left"},
    {design_cmd::kJustifyCenter, K::Justify, "JustifyCenter", 0x8, "center"},
    {design_cmd::kJustifyRight, K::Justify, "JustifyRight", 0x8, "right"},
    {design_cmd::kNumberedList, K::Format, "InsertOrderedList", 0x10},
    {design_cmd::kBullets, K::Format, "InsertUnorderedList", 0x10},
    {design_cmd::kIndentLeft, K::Format, "Outdent", 0x20},
    {design_cmd::kIndentRight, K::Format, "Indent", 0x20},
    {design_cmd::kSetTextColor, K::TextColor},
    {design_cmd::kPaste, K::Clipboard},
    {design_cmd::kCopy, K::Clipboard},
    {design_cmd::kCut, K::Clipboard},
    {design_cmd::kPrint, K::Print},
};

}  // namespace

std::span<const DesignCommand> DesignCommands() { return kDesignCommands; }

const DesignCommand* FindDesignCommand(unsigned id) {
  const auto* found = std::find_if(std::begin(kDesignCommands), std::end(kDesignCommands),
                                   [id](const DesignCommand& command) { return command.id == id; });
  // The pointer leads into the static table, so it stays valid and nobody frees it; null means
  // that no row has this id.
  return found != std::end(kDesignCommands) ? found : nullptr;
}
