// The second simulator's deck: the shared deck with a name for the trace.
#pragma once

#include <string>

#include "simcommon/Deck.h"

/// A deck of the second simulator. Its cards are found by position only
/// (the first card is always the one shown); its debug name tells a fresh
/// deck ("NotDefYet") from one that was reset ("Reset").
class CNokiaDeck : public CDeck {
 public:
  /// Deletes every card and the template.
  void Reset() {
    CDeck::Reset();
    debugName_ = "Reset";
  }
  const std::string& DebugName() const { return debugName_; }

 private:
  std::string debugName_ = "NotDefYet";
};
