// The project trees' pictures: the item pictures by kind.
#pragma once

#include <wx/imaglist.h>

/// The 13 item pictures (see explorers/ItemOrder.h), from the install
/// folder's Images/tree; a missing file gives an empty picture.
wxImageList* CreateTreeImageList();
