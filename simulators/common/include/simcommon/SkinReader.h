// Reading values out of a skin description: integers, colours, fonts and Base64 pictures by XPath.
#pragma once

#include <string>
#include <string_view>

#include "canvas/Geometry.h"
#include "canvas/Picture.h"
#include "xml/Node.h"

// Every path is absolute and is looked up in the whole description, so the
// first matching node of the file counts, whichever section node is given.

/// Reads the integer text of the node `xpath` selects into `out`. S_OK when
/// the query ran (`out` untouched when nothing matched); E_UNEXPECTED for a
/// null node or an empty path; E_FAIL when the path is no valid query.
HRESULT ReadSkinInt(const tellmar::xml::Node& node, std::string_view xpath, int& out);

/// ReadSkinInt for a size in pixels (0 to kMaxSkinExtent) or a position
/// (-kMaxSkinExtent to kMaxSkinExtent): the value is clamped into its range,
/// so that sums and products of a few such values stay within an int.
HRESULT ReadSkinSize(const tellmar::xml::Node& node, std::string_view xpath, int& out);
HRESULT ReadSkinPosition(const tellmar::xml::Node& node, std::string_view xpath, int& out);

/// How a colour or font element's attributes are found.
enum class SkinAttributes {
  kExactlyThree,  ///< the element counts only with exactly three attributes
  kByName,        ///< looked up by name, however many the element has
};

/// Reads a colour element: attributes named red, green and blue in any
/// order, each an integer of which the low eight bits count; by default the
/// element must have exactly those three. S_FALSE when nothing matched;
/// S_OK otherwise, with `out` untouched unless all three were found.
/// E_UNEXPECTED and E_FAIL as ReadSkinInt.
HRESULT ReadSkinColor(const tellmar::xml::Node& node, std::string_view xpath, tellmar::canvas::Color& out,
                      SkinAttributes rule = SkinAttributes::kExactlyThree);

/// Reads a font element: "name" (the face) and `heightAttribute` (character
/// height in pixels; "height" for the first simulator, "size" for the
/// second). By default the element must have exactly three attributes, the
/// third being the other simulator's. Results as ReadSkinColor; an element
/// the rule refuses leaves both outputs untouched. The height is clamped as a
/// position is.
HRESULT ReadSkinFont(const tellmar::xml::Node& node, std::string_view xpath, std::string& face, int& height,
                     std::string_view heightAttribute = "height", SkinAttributes rule = SkinAttributes::kExactlyThree);

/// Decodes the Base64 text of the node `xpath` selects into a picture (any
/// format the picture loader reads, else WBMP). S_FALSE and no picture when
/// nothing matched; the decoder's or loader's failure when the text is no
/// picture; E_POINTER for a null `picture`.
HRESULT ReadSkinPicture(const tellmar::xml::Node& node, std::string_view xpath, IPicture** picture);

/// True when `xpath` selects a node of the description.
bool SkinHasNode(const tellmar::xml::Node& node, std::string_view xpath);

namespace tellmar::sim {

/// An integer as descriptions write them: leading blanks skipped, an
/// optional sign, then the digits up to the first other character; text
/// without digits gives 0. Values beyond the int range are clamped to it.
int ParseSkinInteger(std::string_view text);

/// The largest size or distance a skin may give, in pixels: more than any
/// phone screen has.
inline constexpr int kMaxSkinExtent = 8192;
/// A size clamped to 0 to kMaxSkinExtent.
int ClampSkinSize(int value);
/// A position clamped to -kMaxSkinExtent to kMaxSkinExtent.
int ClampSkinPosition(int value);

}  // namespace tellmar::sim
