// The docking layout kept in the user profile: the bars' places as text and their remembered sizes as bytes.
#include "ui/BarLayout.h"

#include <charconv>

#include "ui/ProfileStore.h"

namespace tellmar::ui {

namespace {

// Turns a docking layout into two profile values, a text of bar places and a block of bar sizes,
// and back. Saving writes the text as given and encodes the sizes; loading succeeds only if both
// values parse and the caller's exists accepts the bars named in either. ParseLayout is strict and
// refuses a text holding an entry it does not know, while FilterLayoutText drops such entries and
// rebuilds the text from the rest. Both cut the text with SplitEscaped and read bar ids through
// BarIdFromPaneName.
constexpr std::string_view kLayoutHeader = "layout2";
constexpr std::string_view kPanePrefix = "name=";
constexpr std::string_view kDockPrefix = "dock_size(";
constexpr std::string_view kBarPrefix = "bar";
constexpr char kLayoutValue[] = "Layout";
constexpr char kSizesValue[] = "BarSizes";
constexpr std::uint32_t kSizesVersion = 1;

// Splits at every `separator` that is not escaped by a backslash; the
// pieces keep their escapes.
std::vector<std::string_view> SplitEscaped(std::string_view text, char separator) {
  // The result has at least one piece, even for empty text, so callers may use front(). With '|',
  // the text "a\|b|c|" gives "a\|b", "c" and an empty last piece.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Steps over the escaped character so that it cannot split; a backslash at the very end just
      // ends the loop.
      ++i;
    } else if (text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

struct LayoutEntry {
  // Points into the text given to ParseLayout, which must outlive the entry.
  std::string_view text;
  std::optional<UINT> barId;  // set for a bar's pane
};

// The entries of a layout text; nothing when it is not one or when a pane
// is not a bar.
std::optional<std::vector<LayoutEntry>> ParseLayout(std::string_view layout) {
  std::vector<std::string_view> parts = SplitEscaped(layout, '|');
  if (parts.empty() || parts.front() != kLayoutHeader) return std::nullopt;
  std::vector<LayoutEntry> entries;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    // A layout text that ends in '|' leaves an empty last piece.
    if (part.empty()) continue;
    if (StartsWith(part, kDockPrefix)) {
      entries.push_back({part, std::nullopt});
      continue;
    }
    if (!StartsWith(part, kPanePrefix)) return std::nullopt;
    // The pane name runs up to the first unescaped ';', so "name=bar7;state=1" gives "bar7".
    std::string_view name = SplitEscaped(part.substr(kPanePrefix.size()), ';').front();
    std::optional<UINT> id = BarIdFromPaneName(name);
    if (!id) return std::nullopt;
    entries.push_back({part, id});
  }
  return entries;
}

// Lowest byte first whatever the machine's own order: 258 becomes 02 01 00 00.
void PutU32(std::vector<BYTE>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(value >> shift));
}

// Reads back what PutU32 wrote, starting from the highest byte. The caller must make sure that
// four bytes exist from `at` on.
std::uint32_t GetU32(const std::vector<BYTE>& in, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | in[at + i];
  return value;
}

}  // namespace

std::string BarPaneName(UINT barId) { return std::string(kBarPrefix) + std::to_string(barId); }

std::optional<UINT> BarIdFromPaneName(std::string_view name) {
  if (!StartsWith(name, kBarPrefix) || name.size() == kBarPrefix.size()) return std::nullopt;
  std::string_view digits = name.substr(kBarPrefix.size());
  UINT id = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The digits must run to the end and fit a UINT: "bar12" gives 12, while "bar12x", "bar-1" and a
  // number too large give nothing.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return id;
}

// Asks `keep` about the bar panes alone; dock sizes stay even when the panes beside them go. A
// text without the right header gives an empty string. Kept pieces still have their escapes, so
// they can be joined again with '|' unchanged.
std::string FilterLayoutText(const std::string& layout, const std::function<bool(UINT)>& keep) {
  std::vector<std::string_view> parts = SplitEscaped(layout, '|');
  if (parts.empty() || parts.front() != kLayoutHeader) return {};
  std::string out(kLayoutHeader);
  out += '|';
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    bool wanted = StartsWith(part, kDockPrefix);
    if (StartsWith(part, kPanePrefix)) {
      std::optional<UINT> id = BarIdFromPaneName(SplitEscaped(part.substr(kPanePrefix.size()), ';').front());
      wanted = id && keep(*id);
    }
    if (!wanted) continue;
    out += part;
    out += '|';
  }
  return out;
}

// Ids come in the order of the text, and a bar named twice appears twice.
std::optional<std::vector<UINT>> LayoutTextBars(const std::string& layout) {
  std::optional<std::vector<LayoutEntry>> entries = ParseLayout(layout);
  if (!entries) return std::nullopt;
  std::vector<UINT> ids;
  for (const LayoutEntry& e : *entries) {
    if (e.barId) ids.push_back(*e.barId);
  }
  return ids;
}

std::vector<BYTE> EncodeBarSizes(const std::vector<BarSizeRecord>& records) {
  std::vector<BYTE> out;
  PutU32(out, kSizesVersion);
  PutU32(out, static_cast<std::uint32_t>(records.size()));
  for (const BarSizeRecord& r : records) {
    PutU32(out, r.barId);
    // DecodeBarSizes relies on this order: horizontal, vertical, floating, with cx before cy.
    for (const Size& s : {r.horizontal, r.vertical, r.floating}) {
      PutU32(out, static_cast<std::uint32_t>(s.cx));
      PutU32(out, static_cast<std::uint32_t>(s.cy));
    }
  }
  return out;
}

std::optional<std::vector<BarSizeRecord>> DecodeBarSizes(const std::vector<BYTE>& bytes) {
  // The id and three sizes of two numbers each.
  constexpr std::size_t kRecordBytes = 7 * 4;
  // The length test comes first: it lets the two header numbers be read and keeps the subtractions
  // of 8 below from wrapping around.
  if (bytes.size() < 8 || GetU32(bytes, 0) != kSizesVersion) return std::nullopt;
  const std::uint32_t count = GetU32(bytes, 4);
  // The bytes must hold exactly `count` records, checked before the vector is allocated so that a
  // wrong count cannot ask for a huge one. Two records need 8 + 56 = 64 bytes.
  if ((bytes.size() - 8) / kRecordBytes != count || (bytes.size() - 8) % kRecordBytes != 0) return std::nullopt;
  std::vector<BarSizeRecord> records(count);
  std::size_t at = 8;
  for (BarSizeRecord& r : records) {
    r.barId = GetU32(bytes, at);
    at += 4;
    for (Size* s : {&r.horizontal, &r.vertical, &r.floating}) {
      s->cx = static_cast<int>(GetU32(bytes, at));
      s->cy = static_cast<int>(GetU32(bytes, at + 4));
      at += 8;
    }
  }
  return records;
}

BOOL SaveBarLayout(IProfileStore& store, LPCSTR profileName, const SavedBarLayout& layout) {
  const std::vector<BYTE> sizes = EncodeBarSizes(layout.sizes);
  const BOOL text = store.WriteProfileString(profileName, kLayoutValue, layout.layoutText.c_str());
  // Written even if the text failed; the result is true only when both writes succeeded.
  const BOOL bytes = store.WriteProfileBinary(profileName, kSizesValue, sizes.data(), static_cast<UINT>(sizes.size()));
  return text && bytes;
}

std::optional<SavedBarLayout> LoadBarLayout(IProfileStore& store, LPCSTR profileName,
                                            const std::function<bool(UINT)>& exists) {
  SavedBarLayout layout;
  layout.layoutText = store.GetProfileString(profileName, kLayoutValue, "");
  std::optional<std::vector<UINT>> bars = LayoutTextBars(layout.layoutText);
  if (!bars) return std::nullopt;
  std::vector<BYTE> bytes;
  if (!store.GetProfileBinary(profileName, kSizesValue, &bytes)) return std::nullopt;
  std::optional<std::vector<BarSizeRecord>> sizes = DecodeBarSizes(bytes);
  if (!sizes) return std::nullopt;
  // One bar that no longer exists rejects the whole layout, not just its own entry.
  for (UINT id : *bars) {
    if (!exists(id)) return std::nullopt;
  }
  for (const BarSizeRecord& r : *sizes) {
    if (!exists(r.barId)) return std::nullopt;
  }
  layout.sizes = std::move(*sizes);
  return layout;
}

}  // namespace tellmar::ui
