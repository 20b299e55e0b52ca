// The source view's colour items: twelve records of font and colours, with their defaults.
#include "model/services/CodeColors.h"

std::vector<CCodeColorItem> DefaultCodeColorItems() {
  const std::string face = "Courier";
  const std::string size = "10";
  return {
      {"Text", face, size, "#FFFFFF", "#000000", "csText"},
      {"Element Name", face, size, "#FFFFFF", "#A52A2A", "csTagName"},
      {"Attribute Name", face, size, "#FFFFFF", "#FF0000", "csAttrName"},
      {"Attribute Value", face, size, "#FFFFFF", "#008000", "csAttrValue"},
      {"Entity", face, size, "#FFFFFF", "#FF0000", "csEntity"},
      {"Operator", face, size, "#FFFFFF", "#000000", "csOperator"},
      {"Tag Delimiter", face, size, "#FFFFFF", "#0000FF", "csTagDelim"},
      {"Script Delimiter", face, size, "#FFFF00", "#000000", "csScriptDelim"},
      {"Script Contents", face, size, "#FFFFFF", "#808080", "csScript"},
      // The error line's colours only: no class, font or size of its own.
      {"Parse Error", "", "", "#DCDCDC", "#000000", ""},
      {"Comment Contents", face, size, "#FFFFFF", "#808080", "csComment"},
      {"Comment Delimiter", face, size, "#FFFFFF", "#808080", "csCommentDelim"},
  };
}
