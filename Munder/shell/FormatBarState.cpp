// The formatting bar's two lists and its buttons, without a window.
#include "shell/FormatBarState.h"

#include <tuple>

#include "model/services/MainFrame.h"

namespace shell {

const std::vector<ToolbarButton>& FormattingToolbar() {
  // The first two gaps hold the paragraph-style and font-size lists.
  static const std::vector<ToolbarButton> buttons{
      {},
      {},
      {},
      {ID_FORMAT_BOLD, "Bold", false, true},
      {ID_FORMAT_ITALIC, "Italic", false, true},
      {ID_FORMAT_UNDERLINE, "Underline", false, true},
      {},
      {ID_ALIGN_LEFT, "Align Left", false, true},
      {ID_ALIGN_CENTER, "Center", false, true},
      {ID_ALIGN_RIGHT, "Align Right", false, true},
      {},
      {ID_FORMAT_NUMBERING, "Numbering", false, true},
      {ID_FORMAT_LIST_BULLETS, "Bullets", false, true},
      {ID_INDENT_LESS, "Decrease Indent"},
      {ID_INDENT_MORE, "Increase Indent"},
      {},
      {ID_FORMAT_COLOR, "Color"},
  };
  return buttons;
}

const std::vector<std::string>& ParagraphStyles() {
  static const std::vector<std::string> styles{"None", "Paragraph", "Preformatted", "H1", "H2", "H3", "H4", "H5", "H6"};
  return styles;
}

CFormatBarState::CFormatBarState() : sizeItems_(FontSizeEntries(format_ui::kFontSizes)) {}

void CFormatBarState::SelectFontSize(int index) {
  sizeSelection_ = index >= 0 && index < static_cast<int>(sizeItems_.size()) ? index : -1;
}

void CFormatBarState::RefillFontSizes(DWORD platformUI) {
  sizeItems_ = FontSizeEntries(platformUI);
  sizeEnabled_ = !sizeItems_.empty();
  // The idle update puts the caret's size back.
  sizeSelection_ = -1;
}

bool CFormatBarState::Update(const FormatBarContext& context, bool dropped) {
  const auto shown = [this] { return std::make_tuple(sizeItems_.size(), sizeSelection_, sizeEnabled_, styleEnabled_); };
  const auto before = shown();
  if (!context.designActive) {
    sizeEnabled_ = false;
    styleEnabled_ = false;
    return before != shown();
  }
  // A page's design view takes a paragraph style whatever its platform.
  styleEnabled_ = true;
  if (context.platformUI & format_ui::kFontSizes) {
    sizeEnabled_ = true;
    if (!dropped && context.caretSize) {
      if (!context.caretSize->has_value()) {
        sizeSelection_ = -1;
      } else if (**context.caretSize >= 0 && **context.caretSize < static_cast<int>(sizeItems_.size())) {
        // A size the list does not hold leaves the selection as it is.
        sizeSelection_ = **context.caretSize;
      }
    }
  } else if ((context.platformUI & format_ui::kBig) && (context.platformUI & format_ui::kSmall)) {
    sizeEnabled_ = false;
    if (!dropped && sizeSelection_ > 0) sizeSelection_ = 0;
  }
  return before != shown();
}

FontSizeAction CFormatBarState::ChooseFontSize(const FormatBarContext& context) {
  if (!context.designActive) return FontSizeAction::None;
  return context.platformUI & format_ui::kFontSizes ? FontSizeAction::Apply : FontSizeAction::FocusOnly;
}

}  // namespace shell
