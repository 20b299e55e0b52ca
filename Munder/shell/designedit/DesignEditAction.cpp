// The actions of the design-view driver, read from its command line.
#include "designedit/DesignEditAction.h"

#include <charconv>

#include "htmledit/Events.h"

namespace {

using tellmar::ErrorKind;
using tellmar::Status;
namespace keys = tellmar::htmledit::keys;

// Turns the driver's arguments into a CDesignEditRequest: an optional platform, a page and one or
// more actions of the form verb:operand. The whole command line is parsed before an action runs,
// so an unreadable one ends the program before the page is opened. The key table serves twice: the
// parser maps a name to its code, and MustChangePage maps the code back to tell a caret move from
// an edit, which CDesignEditSession uses to judge the result.
Status Unreadable(std::string_view argument, const std::string& why) {
  return Status::Error(ErrorKind::Invalid, "The action \"" + std::string(argument) + "\" " + why);
}

// A paragraph number counted from 1: the whole of `number`, or nothing.
bool ReadParagraphNumber(std::string_view number, int& out) {
  // from_chars takes no plus sign or leading space and stops at the first non-digit: "3" passes,
  // "3x" fails on `end`, "0" on the last test and an empty text on `error`.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), out);
  return error == std::errc() && end == number.data() + number.size() && out >= 1;
}

struct NamedKey {
  std::string_view name;
  int code;
  bool moves;  // moves the caret and changes nothing
};

// The keys a user presses at the caret, named as the X server names them.
constexpr NamedKey kNamedKeys[] = {
    {"End", keys::kEnd, true},        {"Home", keys::kHome, true},       {"Left", keys::kLeft, true},
    {"Right", keys::kRight, true},    {"Up", keys::kUp, true},           {"Down", keys::kDown, true},
    {"Delete", keys::kDelete, false}, {"BackSpace", keys::kBack, false}, {"Return", keys::kReturn, false},
};

}  // namespace

bool CDesignEditAction::MustChangePage() const {
  if (kind == Kind::Caret) return false;
  if (kind != Kind::Press) return true;
  // For a press, `number` is a key code and not a paragraph; Left gives false, Delete true.
  for (const NamedKey& key : kNamedKeys) {
    if (key.code == number) return !key.moves;
  }
  return true;
}

tellmar::Result<CDesignEditAction> ParseDesignEditAction(std::string_view argument) {
  CDesignEditAction action;
  action.spelled = std::string(argument);
  const std::size_t colon = argument.find(':');
  if (colon == std::string_view::npos) return Unreadable(argument, "has no \":\".");
  const std::string_view verb = argument.substr(0, colon);
  const std::string_view rest = argument.substr(colon + 1);
  if (verb == "type") {
    // Only this second colon splits again: "type:2:a:b" is paragraph 2 and the text "a:b".
    const std::size_t second = rest.find(':');
    if (second == std::string_view::npos) return Unreadable(argument, "needs a paragraph number and a text.");
    if (!ReadParagraphNumber(rest.substr(0, second), action.number)) {
      return Unreadable(argument, "names no paragraph (counted from 1).");
    }
    action.kind = CDesignEditAction::Kind::Type;
    action.text = std::string(rest.substr(second + 1));
    if (action.text.empty()) return Unreadable(argument, "has nothing to type.");
    return action;
  }
  if (verb == "caret") {
    if (!ReadParagraphNumber(rest, action.number)) return Unreadable(argument, "names no paragraph (counted from 1).");
    action.kind = CDesignEditAction::Kind::Caret;
    return action;
  }
  if (verb == "press") {
    for (const NamedKey& key : kNamedKeys) {
      // Case counts: "press:return" matches no key.
      if (key.name != rest) continue;
      action.kind = CDesignEditAction::Kind::Press;
      action.number = key.code;
      action.text = std::string(rest);
      return action;
    }
    return Unreadable(argument,
                      "names no key: End, Home, Left, Right, Up, Down, Delete, BackSpace or Return (spelled so).");
  }
  if (verb == "text") {
    if (rest.empty()) return Unreadable(argument, "has nothing to type.");
    action.kind = CDesignEditAction::Kind::Text;
    action.text = std::string(rest);
    return action;
  }
  // Checked before the verb, so "foo:" is told that it names nothing, not that foo is unknown.
  if (rest.empty()) return Unreadable(argument, "names nothing.");
  action.text = std::string(rest);
  if (verb == "delete-card") {
    action.kind = CDesignEditAction::Kind::DeleteCard;
    return action;
  }
  if (verb == "tool") {
    action.kind = CDesignEditAction::Kind::Tool;
    return action;
  }
  return Unreadable(argument, "is none of type, delete-card, tool, caret, press and text.");
}

tellmar::Result<CDesignEditRequest> ParseDesignEditCommandLine(const std::vector<std::string>& arguments) {
  CDesignEditRequest request;
  std::size_t i = 0;
  // Recognised only as the first argument; further on it would be read as the page or an action.
  if (i < arguments.size() && arguments[i] == "--platform") {
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      return Status::Error(ErrorKind::Invalid, std::string("--platform needs a platform id.\n") + kDesignEditUsage);
    }
    request.platformId = arguments[i + 1];
    i += 2;
  }
  // A page and at least one action must follow: i is 0, or 2 after --platform, so two arguments
  // are needed, or four.
  if (arguments.size() < i + 2) return Status::Error(ErrorKind::Invalid, kDesignEditUsage);
  request.page = arguments[i++];
  for (; i < arguments.size(); ++i) {
    auto action = ParseDesignEditAction(arguments[i]);
    // The first unreadable action ends the parse, and the actions read before it are dropped.
    if (!action.ok()) return action.status();
    request.actions.push_back(std::move(*action));
  }
  return request;
}
