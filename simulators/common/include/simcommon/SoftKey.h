// Soft keys (the do elements of a card) and the intrinsic-event bindings of a card.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/WinTypes.h"
#include "simcommon/Task.h"

/// One do element of a card, owned by the card.
class CSoftKey {
 public:
  // Kinds by the type text; 8 is not used.
  static constexpr int kAccept = 0;
  static constexpr int kDelete = 1;
  static constexpr int kHelp = 2;
  static constexpr int kOptions = 3;
  static constexpr int kPrev = 4;
  static constexpr int kReset = 5;
  static constexpr int kUnknown = 6;
  static constexpr int kVendor = 7;
  static constexpr int kOther = 9;

  /// The kind comes from the type text, which must begin with one of
  /// "accept", "delete", "help", "options", "prev", "reset", "unknown" or
  /// "vnd." (any case); anything else is kOther. An accept key without a
  /// label is labelled "OK". `optional` counts when it begins with "true".
  CSoftKey(std::string_view type, std::string_view label, std::string_view name, std::string_view optional);
  ~CSoftKey();

  /// The kind a type text gives.
  static int KindOfType(std::string_view type);

  int kind = kOther;
  std::string typeText;  ///< the whole type text, kept for vendor types only
  std::string name;
  std::string label;
  BYTE optional = 0;
  std::unique_ptr<CTask> task;
};

/// An intrinsic event of a card with its task. The simulators record these
/// and never run them.
struct CEventBinding {
  static constexpr int kEnterForward = 0;
  static constexpr int kEnterBackward = 1;
  static constexpr int kTimer = 2;
  static constexpr int kNotSet = 4;

  int event = kNotSet;
  std::unique_ptr<CTask> task;

  /// A copy with a task of its own, for a card that takes over a binding.
  std::unique_ptr<CEventBinding> Clone() const {
    auto copy = std::make_unique<CEventBinding>();
    copy->event = event;
    if (task) copy->task = std::make_unique<CTask>(*task);
    return copy;
  }
};
