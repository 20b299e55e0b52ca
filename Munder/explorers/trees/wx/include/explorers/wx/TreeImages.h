// The project trees' pictures: the item pictures by kind and the check-box states.
#pragma once

#include <wx/imaglist.h>

/// The 13 item pictures (see explorers/ItemOrder.h), from the install
/// folder's Images/tree; a missing file gives an empty picture.
wxImageList* CreateTreeImageList();
/// The unchecked, checked and partly checked boxes, in that order.
wxImageList* CreateCheckStateImageList();
