// The design view's own commands: their ids and what each one is, in one table.
#pragma once

#include <span>

#include "base/WinTypes.h"

/// Command ids of the design view's own commands (the program's menu ids).
namespace design_cmd {
inline constexpr unsigned kBold = 32867;
inline constexpr unsigned kItalic = 32872;
inline constexpr unsigned kUnderline = 32873;
inline constexpr unsigned kJustifyLeft = 32874;
inline constexpr unsigned kJustifyCenter = 32875;
inline constexpr unsigned kJustifyRight = 32876;
inline constexpr unsigned kNumberedList = 32877;
inline constexpr unsigned kBullets = 32878;
inline constexpr unsigned kIndentLeft = 32879;
inline constexpr unsigned kIndentRight = 32880;
inline constexpr unsigned kSetTextColor = 32881;
inline constexpr unsigned kPaste = 57637;
inline constexpr unsigned kCopy = 57634;
inline constexpr unsigned kCut = 57635;
inline constexpr unsigned kPrint = 57607;
}  // namespace design_cmd

/// What a design command does, which says who routes it to the view.
enum class DesignCommandKind {
  /// Formatting the component runs by its name, within the platform's formatting mask.
  Format,
  /// The alignment of the paragraphs in the selection.
  Justify,
  /// The text colour, which the design view never offers.
  TextColor,
  /// Cut, copy and paste: they reach the view as the Edit menu's commands.
  Clipboard,
  /// Printing the design, the view's window's own command.
  Print,
};

/// One design command.
struct DesignCommand {
  unsigned id;
  DesignCommandKind kind;
  /// The component's command (Format and Justify), else nullptr.
  const char* name = nullptr;
  /// Format and Justify: the command's bit of the platform's formatting mask.
  DWORD bit = 0;
  /// Justify: the paragraphs' new align value, else nullptr.
  const char* align = nullptr;
};

/// Every design command, each id once.
std::span<const DesignCommand> DesignCommands();

/// The design command `id`; nullptr for any other id.
const DesignCommand* FindDesignCommand(unsigned id);

/// The commands the design view's window routes to its view: all but the
/// clipboard's, which come as Edit commands.
inline bool IsWindowCommand(const DesignCommand& command) { return command.kind != DesignCommandKind::Clipboard; }

/// The commands a page window routes to its design view from the frame's
/// menus and bars: formatting, justification, lists, indents and colour.
inline bool IsPageFrameCommand(const DesignCommand& command) {
  return command.kind == DesignCommandKind::Format || command.kind == DesignCommandKind::Justify ||
         command.kind == DesignCommandKind::TextColor;
}
