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

/// Reads a colour element: exactly three attributes, named red, green and
/// blue in any order, each an integer of which the low eight bits count.
/// S_FALSE when nothing matched; S_OK otherwise, with `out` untouched unless
/// the element has exactly those three attributes. E_UNEXPECTED and E_FAIL
/// as ReadSkinInt.
HRESULT ReadSkinColor(const tellmar::xml::Node& node, std::string_view xpath, tellmar::canvas::Color& out);

/// Reads a font element of exactly three attributes: "name" (the face) and
/// "height" (character height in pixels); the third is another reader's.
/// Results as ReadSkinColor; an element with another number of attributes
/// leaves both outputs untouched.
HRESULT ReadSkinFont(const tellmar::xml::Node& node, std::string_view xpath, std::string& face, int& height);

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

}  // namespace tellmar::sim
