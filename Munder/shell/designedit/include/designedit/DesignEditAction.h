// The actions of the design-view driver, read from its command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

/// One thing done in the design view, as a user does it.
struct CDesignEditAction {
  enum class Kind {
    Type,        ///< the caret at the end of paragraph `number`'s text, `text` typed key by key
    DeleteCard,  ///< the card whose id is `text` selected and Delete pressed
    Tool,        ///< the Tools Explorer's tool named `text` clicked
    Caret,       ///< the caret at the start of paragraph `number`'s text
    Press,       ///< the key named `text` (its key code `number`) pressed at the caret
    Text,        ///< `text` typed key by key at the caret
  };
  Kind kind = Kind::Type;
  int number = 0;  ///< Type and Caret: the paragraph, counted from 1 in document order; Press: the key code
  std::string text;
  std::string spelled;  ///< the action as it was written, for messages

  /// Whether the action must change the page: all do but placing the caret
  /// and pressing a key that only moves it.
  bool MustChangePage() const;
};

/// Reads "type:N:TEXT", "delete-card:ID", "tool:NAME", "caret:N",
/// "press:KEY" and "text:TEXT"; an error naming the argument otherwise.
tellmar::Result<CDesignEditAction> ParseDesignEditAction(std::string_view argument);

/// What the driver's command line asks for.
struct CDesignEditRequest {
  std::string platformId = "wap:1.1";
  std::string page;
  std::vector<CDesignEditAction> actions;
};

/// Reads "[--platform ID] PAGE ACTION...": an error with the usage when the
/// page or every action is missing, or an action cannot be read.
tellmar::Result<CDesignEditRequest> ParseDesignEditCommandLine(const std::vector<std::string>& arguments);

/// The driver's usage line.
inline constexpr const char* kDesignEditUsage =
    "usage: tellmar-design-edit [--platform ID] PAGE ACTION...\n"
    "  type:N:TEXT      the caret at the end of the N-th paragraph's text, TEXT typed\n"
    "  delete-card:ID   the card with that id selected and Delete pressed\n"
    "  tool:NAME        the Tools Explorer's tool of that name inserted at the caret\n"
    "  caret:N          the caret at the start of the N-th paragraph's text\n"
    "  press:KEY        KEY pressed at the caret: End, Home, Left, Right, Up, Down,\n"
    "                   Delete, BackSpace or Return\n"
    "  text:TEXT        TEXT typed at the caret";
