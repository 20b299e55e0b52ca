// The second simulator's soft keys: the shared record with its own labels for what a do leaves out.
#pragma once

#include <memory>
#include <string_view>

#include "simcommon/SoftKey.h"

namespace tellmar::olduin {

/// A soft key as the second simulator makes it: an accept key without a
/// label is labelled "DBOK", any other key without a label "Undef", and a
/// key without a name is named "Undef".
std::unique_ptr<CSoftKey> MakeSoftKey(std::string_view type, std::string_view label, std::string_view name,
                                      std::string_view optional);

}  // namespace tellmar::olduin
