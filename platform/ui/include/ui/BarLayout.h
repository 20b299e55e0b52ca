// The docking layout kept in the user profile: the bars' places as text and their remembered sizes as bytes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/WinTypes.h"
#include "ui/BarSizes.h"

namespace tellmar::ui {

class IProfileStore;

/// The name a bar's pane carries in the docking layer: "bar" and its
/// control id.
std::string BarPaneName(UINT barId);
/// The control id of a bar pane's name, or nothing for any other name.
std::optional<UINT> BarIdFromPaneName(std::string_view name);

/// The docking layer's layout text ("layout2|" followed by '|'-separated
/// entries: one "name=...;..." entry per pane and one "dock_size(...)=..."
/// entry per dock, with '|' and ';' inside values escaped by '\') cut down
/// to the dock sizes and the panes of the bars `keep` accepts. Panes that
/// are not bars (the page area) are dropped. Empty when the text is not a
/// layout.
std::string FilterLayoutText(const std::string& layout, const std::function<bool(UINT)>& keep);
/// The ids of the bars a layout text names, in order; nothing when the text
/// is not a layout or names a pane that is not a bar.
std::optional<std::vector<UINT>> LayoutTextBars(const std::string& layout);

/// The three remembered sizes of one bar.
struct BarSizeRecord {
  UINT barId = 0;
  Size horizontal;
  Size vertical;
  Size floating;
  friend bool operator==(const BarSizeRecord&, const BarSizeRecord&) = default;
};

/// The sizes as a binary value: a version, a count, then per bar its id and
/// six 32-bit numbers, all little-endian.
std::vector<BYTE> EncodeBarSizes(const std::vector<BarSizeRecord>& records);
/// Nothing when the bytes are not such a value.
std::optional<std::vector<BarSizeRecord>> DecodeBarSizes(const std::vector<BYTE>& bytes);

/// A whole saved layout.
struct SavedBarLayout {
  std::string layoutText;
  std::vector<BarSizeRecord> sizes;
};

/// Writes the layout into the profile section `profileName`: the text as the
/// string value "Layout", the sizes as the binary value "BarSizes". FALSE
/// when either write fails.
BOOL SaveBarLayout(IProfileStore& store, LPCSTR profileName, const SavedBarLayout& layout);
/// Reads a layout written by SaveBarLayout. It comes back whole or not at
/// all: nothing when either value is missing or malformed, or when either
/// names a bar for which `exists` is false (a bar that is gone, such as a
/// simulator no longer in the catalogue).
std::optional<SavedBarLayout> LoadBarLayout(IProfileStore& store, LPCSTR profileName,
                                            const std::function<bool(UINT)>& exists);

}  // namespace tellmar::ui
