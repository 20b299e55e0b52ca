// The formatting bar's two lists and its buttons, without a window: what they hold, when they are enabled, what a choice does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "shell/FrameCommands.h"

namespace shell {

/// The formatting toolbar's buttons; id 0 is a gap.
const std::vector<ToolbarButton>& FormattingToolbar();
/// The paragraph-style list: "None", "Paragraph", "Preformatted", "H1" to "H6".
const std::vector<std::string>& ParagraphStyles();

/// Bits of a page platform's user-interface flags the font-size list reads.
namespace format_ui {
inline constexpr DWORD kFontSizes = 0x80;
inline constexpr DWORD kBig = 0x200;
inline constexpr DWORD kSmall = 0x400;
}  // namespace format_ui

/// What the bar knows of the active page at idle time.
struct FormatBarContext {
  /// A page is active and its design view is the active view.
  bool designActive = false;
  /// That page's platform flags.
  DWORD platformUI = 0;
  /// The size at the caret as the design view reports it: a number, or
  /// empty for a selection of mixed sizes; unset when it could not say.
  std::optional<std::optional<int>> caretSize;
};

/// What a choice in the font-size list does.
enum class FontSizeAction { None, Apply, FocusOnly };

/// The state of both lists. The window layer shows it and asks it.
class CFormatBarState {
 public:
  CFormatBarState();

  const std::vector<std::string>& FontSizeItems() const { return sizeItems_; }
  /// The selected font-size item, -1 for none.
  int FontSizeSelection() const { return sizeSelection_; }
  bool FontSizeEnabled() const { return sizeEnabled_; }
  bool ParagraphStyleEnabled() const { return styleEnabled_; }
  /// The user's own pick in the list.
  void SelectFontSize(int index);

  /// The element at the caret changed: the items follow the platform's flags.
  void RefillFontSizes(DWORD platformUI);
  /// The idle update; `dropped` while the font-size list is open, so the
  /// user's pointing is left alone. True when anything shown changed.
  bool Update(const FormatBarContext& context, bool dropped);
  /// A choice in the font-size list.
  static FontSizeAction ChooseFontSize(const FormatBarContext& context);

 private:
  std::vector<std::string> sizeItems_;
  int sizeSelection_ = 0;
  bool sizeEnabled_ = true;
  bool styleEnabled_ = true;
};

}  // namespace shell
