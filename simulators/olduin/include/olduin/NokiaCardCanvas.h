// The second simulator's card: one soft key per type, lines reused through the cursor, a trace of its lines.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "simcommon/CardCanvas.h"

/// A card of the second simulator. Its soft keys sit in ten slots, one per
/// soft-key type (CSoftKey::kAccept to kVendor and two spare); a new card
/// holds a default accept key going back. Lines are handed out through the
/// element cursor, so a card laid out again reuses its lines.
class CNokiaCardCanvas : public CCardCanvas {
 public:
  static constexpr int kSoftKeySlots = 10;

  CNokiaCardCanvas(int pageWidth, int clearHeight, int rows = kBitmapRows, Pixels pixels = Pixels::Drawn);
  ~CNokiaCardCanvas() override;

  /// The line at the cursor when the card has one there (as fresh as a new
  /// one), else a new line; the cursor moves on. Traces "GetNextElement() "
  /// and " (cursor)".
  CCardElement* GetNextElement() override;
  /// Moves the cursor back to the first line, for laying the card out again.
  void RewindElements();

  /// The key in the slot of `type` (0 to 9), or null.
  CSoftKey* SoftKeySlot(int type) const;
  /// Puts `key` into the slot of its kind, deleting the key it replaces. A
  /// key of a kind without a slot is dropped.
  CSoftKey* SetSoftKeySlot(std::unique_ptr<CSoftKey> key);
  CSoftKey* SoftKeyOfKind(int kind) const override { return SoftKeySlot(kind); }

  /// The card's lines as the trace shows them: a title line, a header, one
  /// line per line of the card.
  std::string ElementsDump() const;
  /// Writes ElementsDump to the trace.
  void DumpElements() const;

 private:
  std::array<std::unique_ptr<CSoftKey>, kSoftKeySlots> slots_;
};
