// Which picture the Tools Explorer shows for a tool: read from a file, never by loading code.
#pragma once

#include <string>

#include "explorers/ToolInfo.h"

/// The picture file of a tool's icon, or "" for the program's default tool picture.
///
/// An icon text "module,N" (N after the last comma, leading blanks allowed; 0 without a
/// comma) names picture N of a module. A module's pictures are files in the folder beside
/// it named after it with ".res" ("MunderTools.so, 102" is "MunderTools.res/102.png", or
/// ".bmp"); a module without that folder counts as one that does not load. Tried in turn:
/// the tool's "IconFile" as a module; the toolbox picture its class registers
/// (HKEY_CLASSES_ROOT\CLSID\{class}\ToolboxBitmap32, the same form) as a module; then the
/// last text tried as a picture file. A module without picture N gives the default.
std::string ToolIconFile(const CToolInfo& tool);
