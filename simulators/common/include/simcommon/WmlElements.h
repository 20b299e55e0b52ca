// What both WML parsers know of an element: its tag by name and its attributes by keyword.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simcommon/SaxInterfaces.h"
#include "simcommon/Task.h"

namespace tellmar::sim {

enum class WmlTag {
  Head,
  Template,
  Card,
  Do,
  P,
  Img,
  A,
  Anchor,
  Select,
  Option,
  Input,
  Go,
  Prev,
  Br,
  B,
  I,
  U,
  Str,
  Em,
  Big,
  Small,
  Html,
  Other
};

/// The tag of an element by its local name: a name that begins with a
/// keyword counts as that element, except that p, a, b, i and u must be the
/// whole name. At an end tag (`atEnd`) p is recognised in any letter case.
WmlTag MatchWmlTag(std::string_view name, bool atEnd);

/// The attributes of one start tag: names compared without regard to case
/// on the keyword's length, a later attribute of the same kind overriding.
/// The views are valid for the SAX call only.
struct WmlAttributes {
  std::vector<std::pair<std::string_view, std::string_view>> items;

  explicit WmlAttributes(ISAXAttributes* attributes);
  const std::string_view* Find(std::string_view keyword) const;
  std::string Get(std::string_view keyword) const;
};

/// A go task as links, events and onpick make them: method get, no referer.
std::unique_ptr<CTask> GoTask(std::string_view href);

}  // namespace tellmar::sim
