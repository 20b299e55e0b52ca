// The actions of the design-view driver, read from its command line.
#include "designedit/DesignEditAction.h"

#include <charconv>

namespace {

using tellmar::ErrorKind;
using tellmar::Status;

Status Unreadable(std::string_view argument, const std::string& why) {
  return Status::Error(ErrorKind::Invalid, "The action \"" + std::string(argument) + "\" " + why);
}

}  // namespace

tellmar::Result<CDesignEditAction> ParseDesignEditAction(std::string_view argument) {
  CDesignEditAction action;
  action.spelled = std::string(argument);
  const std::size_t colon = argument.find(':');
  if (colon == std::string_view::npos) return Unreadable(argument, "has no \":\".");
  const std::string_view verb = argument.substr(0, colon);
  const std::string_view rest = argument.substr(colon + 1);
  if (verb == "type") {
    const std::size_t second = rest.find(':');
    if (second == std::string_view::npos) return Unreadable(argument, "needs a paragraph number and a text.");
    const std::string_view number = rest.substr(0, second);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), action.number);
    if (error != std::errc() || end != number.data() + number.size() || action.number < 1) {
      return Unreadable(argument, "names no paragraph (counted from 1).");
    }
    action.kind = CDesignEditAction::Kind::Type;
    action.text = std::string(rest.substr(second + 1));
    if (action.text.empty()) return Unreadable(argument, "has nothing to type.");
    return action;
  }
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
  return Unreadable(argument, "is none of type, delete-card and tool.");
}

tellmar::Result<CDesignEditRequest> ParseDesignEditCommandLine(const std::vector<std::string>& arguments) {
  CDesignEditRequest request;
  std::size_t i = 0;
  if (i < arguments.size() && arguments[i] == "--platform") {
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      return Status::Error(ErrorKind::Invalid, std::string("--platform needs a platform id.\n") + kDesignEditUsage);
    }
    request.platformId = arguments[i + 1];
    i += 2;
  }
  if (arguments.size() < i + 2) return Status::Error(ErrorKind::Invalid, kDesignEditUsage);
  request.page = arguments[i++];
  for (; i < arguments.size(); ++i) {
    auto action = ParseDesignEditAction(arguments[i]);
    if (!action.ok()) return action.status();
    request.actions.push_back(std::move(*action));
  }
  return request;
}
