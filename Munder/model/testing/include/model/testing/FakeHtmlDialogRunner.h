// A test stand-in for the HTML dialog: records what it is asked to show, answers as told.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/services/HtmlDialog.h"
#include "model/services/Prompter.h"

class FakeHtmlDialogRunner : public IHtmlDialogRunner {
 public:
  struct Call {
    std::string url;
    std::optional<std::string> argument;
  };

  HtmlDialogEnd RunHtmlDialog(const std::string& url, const std::string* argument, std::string* returnValue) override {
    calls.push_back({url, argument ? std::optional<std::string>(*argument) : std::nullopt});
    if (returnValue != nullptr && pageReturns) *returnValue = *pageReturns;
    return result;
  }

  /// What the page puts in dialogReturnValue; nothing when unset.
  std::optional<std::string> pageReturns;
  HtmlDialogEnd result{IDOK, true, false};
  std::vector<Call> calls;
};
