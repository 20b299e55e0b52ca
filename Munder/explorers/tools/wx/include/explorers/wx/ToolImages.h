// The pictures of the Tools Explorer's icon grid, read from image files.
#pragma once

#include <wx/bitmap.h>

#include "explorers/ToolInfo.h"

/// The 24 x 24 picture of `tool`: the picture file its icon names (see
/// ToolIconFile), else the program's default tool picture. Teal (0, 128, 128)
/// stands for transparent; a picture of another size is scaled. Always a
/// valid bitmap.
wxBitmap LoadToolIcon(const CToolInfo& tool);
