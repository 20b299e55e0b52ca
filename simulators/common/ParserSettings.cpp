// Reading the parser section of a skin description, and measuring text in the phone's units.
#include "simcommon/ParserSettings.h"

#include <algorithm>
#include <string>

#include "simcommon/SkinReader.h"
#include "simcommon/WmlText.h"

using tellmar::sim::ParseSkinInteger;
using tellmar::xml::Node;

// Works from the character set that ReadParserSettings stores: a fixed width, a table of widths,
// or a bare count when the skin declares none. Bytes are counted, not decoded characters, so a
// multi-byte character counts once for each of its bytes.
void CParserSettings::Measure(std::string_view text, int& width, int& height) const {
  if (text.empty()) {
    width = height = 0;
    return;
  }
  height = characterHeight;
  // Without a character set there are no pixel widths to add up, so the width is the negated byte
  // count: "abc" gives -3. The height just set is replaced by kUndefinedWidth.
  if (!hasCharacterSet) {
    width = -static_cast<int>(text.size());
    height = kUndefinedWidth;
    return;
  }
  if (!variableWidth) {
    width = characterWidth * static_cast<int>(text.size());
    return;
  }
  long long sum = 0;
  // Where char is signed, bytes above 127 would be negative indexes without the cast; byte 0xE9
  // reads widths[233].
  for (const char c : text) sum += widths[static_cast<unsigned char>(c)];
  width = static_cast<int>(sum);
}

namespace {

// The first node `path` selects (a null handle when none); false when the query cannot run.
bool Find(const Node& node, const std::string& path, Node& found) {
  auto selected = node.SelectSingleNode(path);
  if (!selected) return false;
  found = *selected;
  return true;
}

// Measures beyond any phone's are cut back, so that sums of them stay in range.
constexpr int kMaxMeasure = 1 << 16;

int ClampMeasure(int value) { return std::clamp(value, -kMaxMeasure, kMaxMeasure); }

}  // namespace

// Stops at the first failure. Settings read before it stay changed, so s is not restored when an
// error is returned.
HRESULT ReadParserSettings(const Node& node, std::string_view prefix, CParserSettings& s) {
  if (node.IsNull()) return E_UNEXPECTED;
  const std::string at(prefix);
  HRESULT hr = S_OK;
  const auto readInt = [&](const char* name, int& out) {
    const HRESULT r = ReadSkinInt(node, at + name, out);
    out = ClampMeasure(out);
    return r;
  };
  const auto readFlag = [&](const char* name, bool& out) {
    // Starting from the current flag keeps it when the read writes nothing. Clamping cannot turn a
    // nonzero number into zero, so the test below still holds.
    int value = out ? 1 : 0;
    const HRESULT r = readInt(name, value);
    out = value != 0;
    return r;
  };
  const auto readText = [&](const char* name, std::string& out) {
    Node found;
    if (!Find(node, at + name, found)) return E_FAIL;
    // A missing node is no error and leaves the earlier text in place; only a query that cannot
    // run fails.
    if (!found.IsNull()) out = tellmar::sim::NarrowText(found.Text());
    return S_OK;
  };

  if (FAILED(hr = readInt("xdevicebrowser", s.lineWidth))) return hr;
  if (FAILED(hr = readInt("cxprefix", s.prefixCellWidth))) return hr;
  if (FAILED(hr = readInt("cyprefix", s.prefixCellHeight))) return hr;
  if (FAILED(hr = readFlag("supportbold", s.supportBold))) return hr;
  if (FAILED(hr = readFlag("supportunderline", s.supportUnderline))) return hr;
  if (FAILED(hr = readFlag("supportitalics", s.supportItalics))) return hr;
  if (FAILED(hr = readFlag("supportimages", s.supportImages))) return hr;
  if (FAILED(hr = readFlag("supportstrong", s.supportStrong))) return hr;
  if (FAILED(hr = readFlag("supportemphasis", s.supportEmphasis))) return hr;
  if (FAILED(hr = readFlag("supportaccesskeys", s.supportAccessKeys))) return hr;
  if (FAILED(hr = readText("anchordelimleft", s.anchorDelimLeft))) return hr;
  if (FAILED(hr = readText("anchordelimright", s.anchorDelimRight))) return hr;
  if (FAILED(hr = readInt("highlightmode", s.highlightMode))) return hr;
  if (FAILED(hr = readInt("softbuttonmode", s.softButtonMode))) return hr;

  Node font;
  if (!Find(node, at + "font", font)) return E_FAIL;
  if (!font.IsNull()) {
    if (font.HasAttribute("name")) s.fontFace = font.GetAttribute("name");
    if (font.HasAttribute("height")) s.fontHeight = ClampMeasure(ParseSkinInteger(font.GetAttribute("height")));
  }

  Node set;
  if (!Find(node, at + "characterset", set)) return E_FAIL;
  if (!set.IsNull()) {
    s.hasCharacterSet = true;
    if (set.HasAttribute("height")) s.characterHeight = ClampMeasure(ParseSkinInteger(set.GetAttribute("height")));
    if (set.HasAttribute("width")) s.characterWidth = ClampMeasure(ParseSkinInteger(set.GetAttribute("width")));
    // Only compared with zero, so it needs no clamping.
    if (set.HasAttribute("variablewidth")) s.variableWidth = ParseSkinInteger(set.GetAttribute("variablewidth")) != 0;
    auto characters = node.SelectNodes(at + "characterset/character");
    if (!characters) return E_FAIL;
    for (const Node& c : *characters) {
      const int code = ParseSkinInteger(c.GetAttribute("value"));
      // Measure looks widths up by a single byte, so a code such as 300 could not be used; it is
      // skipped and the remaining characters still load.
      if (code < 0 || code > 255) continue;
      const int width = ClampMeasure(ParseSkinInteger(c.GetAttribute("width")));
      // A zero width is stored as kUndefinedWidth. When a code is listed twice, the later entry
      // wins.
      s.widths[static_cast<std::size_t>(code)] = width == 0 ? CParserSettings::kUndefinedWidth : width;
    }
  }
  return S_OK;
}
