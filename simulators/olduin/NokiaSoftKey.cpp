// The second simulator's soft keys: labels and names for what a do leaves out.
#include "olduin/NokiaSoftKey.h"

namespace tellmar::olduin {

std::unique_ptr<CSoftKey> MakeSoftKey(std::string_view type, std::string_view label, std::string_view name,
                                      std::string_view optional) {
  auto key = std::make_unique<CSoftKey>(type, label, name, optional);
  if (label.empty()) key->label = key->kind == CSoftKey::kAccept ? "DBOK" : "Undef";
  if (name.empty()) key->name = "Undef";
  return key;
}

}  // namespace tellmar::olduin
