// Skin description values by absolute XPath: integers, colours, fonts and Base64 pictures.
#include "simcommon/SkinReader.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "com/Bstr.h"
#include "com/Unknown.h"
#include "simcommon/Base64Decoder.h"
#include "simcommon/PictureLoader.h"

using tellmar::xml::Node;

namespace tellmar::sim {

// Reads typed values out of a skin description: each reader selects the first node for an XPath
// through Select and converts its text or attributes. Except for the picture pointer, which starts
// as null, an output is assigned from the skin only if a value was found, so callers can put
// defaults in first. The size and position readers clamp the output in either case.
// ParseSkinInteger skips leading blanks, takes one sign and stops at the first character that is
// no digit, so " -12px" gives -12 and a text without digits gives 0.
int ParseSkinInteger(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  // The last step that grows starts from at most 2147483648, so value ends no higher than
  // 21474836489 and cannot overflow.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Past the int range the value only needs to stay there: stop growing.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[at] - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A size below zero becomes 0, whereas a position may be negative: -5 gives 0 here and stays -5
// there.
int ClampSkinSize(int value) { return std::clamp(value, 0, kMaxSkinExtent); }

int ClampSkinPosition(int value) { return std::clamp(value, -kMaxSkinExtent, kMaxSkinExtent); }

}  // namespace tellmar::sim

namespace {

// The first node `xpath` selects: S_OK with a node, S_FALSE with none.
HRESULT Select(const Node& node, std::string_view xpath, Node& found) {
  // A null node or empty path is kept apart from a path that matches nothing, which is S_FALSE.
  if (node.IsNull() || xpath.empty()) return E_UNEXPECTED;
  auto selected = node.SelectSingleNode(xpath);
  if (!selected) return E_FAIL;
  found = *selected;
  return found.IsNull() ? S_FALSE : S_OK;
}

// The attributes of an element, when the rule lets them count.
bool AttributesOf(const Node& element, SkinAttributes rule, std::vector<Node>& attributes) {
  attributes = element.Attributes();
  // Unless attributes count by name alone, the element must have exactly three; a colour with a
  // fourth attribute is then ignored.
  return rule == SkinAttributes::kByName || attributes.size() == 3;
}

// The result points into the vector, so it is valid only while that vector lives unchanged.
const Node* Named(const std::vector<Node>& attributes, std::string_view name) {
  for (const Node& a : attributes) {
    if (a.Name() == name) return &a;
  }
  return nullptr;
}

}  // namespace

HRESULT ReadSkinInt(const Node& node, std::string_view xpath, int& out) {
  Node found;
  const HRESULT hr = Select(node, xpath, found);
  if (FAILED(hr)) return hr;
  // A missing node leaves out alone and still ends in S_OK, unlike the colour, font and picture
  // readers, which pass S_FALSE on.
  if (hr == S_OK) out = tellmar::sim::ParseSkinInteger(found.Text());
  return S_OK;
}

HRESULT ReadSkinSize(const Node& node, std::string_view xpath, int& out) {
  const HRESULT hr = ReadSkinInt(node, xpath, out);
  // Done even if the read failed, so a default supplied by the caller is brought into range as
  // well.
  out = tellmar::sim::ClampSkinSize(out);
  return hr;
}

HRESULT ReadSkinPosition(const Node& node, std::string_view xpath, int& out) {
  const HRESULT hr = ReadSkinInt(node, xpath, out);
  out = tellmar::sim::ClampSkinPosition(out);
  return hr;
}

HRESULT ReadSkinColor(const Node& node, std::string_view xpath, tellmar::canvas::Color& out, SkinAttributes rule) {
  Node found;
  const HRESULT hr = Select(node, xpath, found);
  if (hr != S_OK) return hr;
  std::vector<Node> attributes;
  if (!AttributesOf(found, rule, attributes)) return S_OK;
  const Node* red = Named(attributes, "red");
  const Node* green = Named(attributes, "green");
  const Node* blue = Named(attributes, "blue");
  // A colour is taken whole or not at all: with one part missing, out keeps its value and the
  // result is still S_OK.
  if (!red || !green || !blue) return S_OK;
  using tellmar::sim::ParseSkinInteger;
  out = tellmar::canvas::Rgb(ParseSkinInteger(red->Value()), ParseSkinInteger(green->Value()),
                             ParseSkinInteger(blue->Value()));
  return S_OK;
}

HRESULT ReadSkinFont(const Node& node, std::string_view xpath, std::string& face, int& height,
                     std::string_view heightAttribute, SkinAttributes rule) {
  Node found;
  const HRESULT hr = Select(node, xpath, found);
  if (hr != S_OK) return hr;
  std::vector<Node> attributes;
  if (!AttributesOf(found, rule, attributes)) return S_OK;
  // Face and height are independent: a font element with only one of them changes only that one.
  if (const Node* name = Named(attributes, "name")) face = name->Value();
  if (const Node* size = Named(attributes, heightAttribute)) {
    height = tellmar::sim::ClampSkinPosition(tellmar::sim::ParseSkinInteger(size->Value()));
  }
  return S_OK;
}

HRESULT ReadSkinPicture(const Node& node, std::string_view xpath, IPicture** picture) {
  if (!picture) return E_POINTER;
  *picture = nullptr;
  Node found;
  const HRESULT hr = Select(node, xpath, found);
  // Without a node this returns S_FALSE and a null picture, so callers must look at the pointer
  // and not just for success.
  if (hr != S_OK) return hr;
  const tellmar::com::Bstr text(found.Text());
  if (text.IsNull()) return E_OUTOFMEMORY;
  tellmar::com::ComPtr<IStream> stream;
  const HRESULT decoded = CBase64Decoder().Decode(text.Get(), stream.GetAddressOf());
  if (FAILED(decoded)) return decoded;
  return LoadPictureFromStream(stream.Get(), picture);
}

bool SkinHasNode(const Node& node, std::string_view xpath) {
  Node found;
  // An XPath that cannot be evaluated counts as absent.
  return Select(node, xpath, found) == S_OK;
}
