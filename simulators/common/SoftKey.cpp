// Soft keys: the kind of a do element's type and the default label of an accept key.
#include "simcommon/SoftKey.h"

using tellmar::sim::StartsWithNoCase;

int CSoftKey::KindOfType(std::string_view type) {
  static constexpr struct {
    std::string_view prefix;
    int kind;
  } kTypes[] = {{"accept", kAccept}, {"delete", kDelete}, {"help", kHelp},       {"options", kOptions},
                {"prev", kPrev},     {"reset", kReset},   {"unknown", kUnknown}, {"vnd.", kVendor}};
  for (const auto& t : kTypes) {
    if (StartsWithNoCase(type, t.prefix)) return t.kind;
  }
  return kOther;
}

CSoftKey::CSoftKey(std::string_view type, std::string_view label, std::string_view name, std::string_view optional)
    : kind(KindOfType(type)), name(name), label(label), optional(StartsWithNoCase(optional, "true") ? 1 : 0) {
  if (kind == kVendor) typeText = type;
  if (this->label.empty() && kind == kAccept) this->label = "OK";
}

CSoftKey::~CSoftKey() = default;
