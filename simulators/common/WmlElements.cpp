// What both WML parsers know of an element: its tag by name and its attributes by keyword.
#include "simcommon/WmlElements.h"

namespace tellmar::sim {

namespace {

// Maps element names to tags through an ordered keyword table and gathers a SAX element's
// attributes into a list searched by keyword prefix. The list holds views, not copies, so the text
// behind the attributes must outlive its use; Get returns a string of its own.
bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

}  // namespace

WmlTag MatchWmlTag(std::string_view name, bool atEnd) {
  static constexpr struct {
    std::string_view keyword;
    WmlTag tag;
  } kTags[] = {{"head", WmlTag::Head},     {"template", WmlTag::Template},
               {"card", WmlTag::Card},     {"do", WmlTag::Do},
               {"p", WmlTag::P},           {"img", WmlTag::Img},
               {"a", WmlTag::A},           {"anchor", WmlTag::Anchor},
               {"select", WmlTag::Select}, {"option", WmlTag::Option},
               {"input", WmlTag::Input},   {"go", WmlTag::Go},
               {"prev", WmlTag::Prev},     {"br", WmlTag::Br},
               {"b", WmlTag::B},           {"i", WmlTag::I},
               {"u", WmlTag::U},           {"str", WmlTag::Str},
               {"em", WmlTag::Em},         {"big", WmlTag::Big},
               {"small", WmlTag::Small},   {"html", WmlTag::Html}};
  // The first match wins. Longer keywords match as case-sensitive prefixes, so "strong" yields
  // Str; one-letter keywords need the whole name, or "a" would catch "anchor" and "p" would catch
  // "prev".
  for (const auto& t : kTags) {
    if (t.keyword.size() == 1) {
      // Only "p" with atEnd set matches in either case; without it, "P" falls through to Other.
      if (t.tag == WmlTag::P && atEnd ? EqualsNoCase(name, t.keyword) : name == t.keyword) return t.tag;
    } else if (name.substr(0, t.keyword.size()) == t.keyword) {
      return t.tag;
    }
  }
  return WmlTag::Other;
}

WmlAttributes::WmlAttributes(ISAXAttributes* attributes) {
  int count = 0;
  if (!attributes || FAILED(attributes->getLength(&count))) return;
  for (int i = 0; i < count; ++i) {
    std::string_view name, value;
    if (SUCCEEDED(attributes->getLocalName(i, &name)) && SUCCEEDED(attributes->getValue(i, &value))) {
      items.emplace_back(name, value);
    }
  }
}

const std::string_view* WmlAttributes::Find(std::string_view keyword) const {
  const std::string_view* found = nullptr;
  for (const auto& [name, value] : items) {
    // The loop runs on after a match: when several names start with the keyword, the last
    // attribute wins.
    if (StartsWithNoCase(name, keyword)) found = &value;
  }
  return found;
}

std::string WmlAttributes::Get(std::string_view keyword) const {
  const std::string_view* found = Find(keyword);
  return found ? std::string(*found) : std::string();
}

std::unique_ptr<CTask> GoTask(std::string_view href) {
  return std::make_unique<CTask>(CTask::kGo, href, "get", "false", "");
}

}  // namespace tellmar::sim
