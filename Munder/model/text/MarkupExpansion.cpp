// A page text with its CDATA sections and references to its own entities written out, as a parser hands them on.
#include "MarkupExpansion.h"

#include <algorithm>

#include "model/text/MarkupTree.h"
#include "xml/Escape.h"

namespace markup_expansion {
namespace {

// Deep enough for any page; a reference loop (which no parser accepts) ends here.
constexpr int kMaxDepth = 8;

bool StartsAt(std::string_view text, std::size_t at, std::string_view what) {
  return text.compare(at, what.size(), what) == 0;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// The name of a reference "&name;" at `at`, and where its ';' stands; an
// empty name when there is none.
std::string_view ReferenceName(std::string_view text, std::size_t at, std::size_t& semicolon) {
  std::size_t i = at + 1;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  if (i == at + 1 || i >= text.size() || text[i] != ';') return {};
  semicolon = i;
  return text.substr(at + 1, i - at - 1);
}

// After the end of "<!--" … "-->", "<?" … "?>" or a quoted string at `at`; npos when not closed.
std::size_t SkipOpaque(std::string_view text, std::size_t at) {
  const auto after = [&](std::size_t from, std::string_view close) {
    const std::size_t found = text.find(close, from);
    return found == std::string_view::npos ? found : found + close.size();
  };
  if (StartsAt(text, at, "<!--")) return after(at + 4, "-->");
  if (StartsAt(text, at, "<?")) return after(at + 2, "?>");
  return after(at + 1, text.substr(at, 1));  // a quote
}

// The DOCTYPE declaration at `at`: after its '>', with its internal subset
// (between the brackets) when it has one; npos when it is not closed.
std::size_t DocTypeEnd(std::string_view text, std::size_t at, std::string_view* subset = nullptr) {
  std::size_t open = std::string_view::npos;
  for (std::size_t i = at + 9; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '\'' || (c == '<' && (StartsAt(text, i, "<!--") || StartsAt(text, i, "<?")))) {
      i = SkipOpaque(text, i);
      if (i == std::string_view::npos) return i;
    } else if (c == '[' && open == std::string_view::npos) {
      open = i + 1;
      ++i;
    } else if (c == ']' && open != std::string_view::npos) {
      if (subset != nullptr) *subset = text.substr(open, i - open);
      const std::size_t close = text.find('>', i);
      return close == std::string_view::npos ? close : close + 1;
    } else if (c == '>' && open == std::string_view::npos) {
      return i + 1;
    } else {
      ++i;
    }
  }
  return std::string_view::npos;
}

// An entity value as its replacement text: character references resolved.
std::string ReplacementOf(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size();) {
    if (StartsAt(value, i, "&#")) {
      std::size_t length = 0;
      const std::string decoded = DecodeReference(value, i, length);
      if (!decoded.empty()) {
        out += decoded;
        i += length;
        continue;
      }
    }
    out.push_back(value[i++]);
  }
  return out;
}

void ReadDeclarations(std::string_view subset, Entities& entities) {
  for (std::size_t i = 0; i < subset.size();) {
    const char c = subset[i];
    if (c == '"' || c == '\'' || StartsAt(subset, i, "<!--") || StartsAt(subset, i, "<?")) {
      i = SkipOpaque(subset, i);
      if (i == std::string_view::npos) return;
      continue;
    }
    if (!StartsAt(subset, i, "<!ENTITY")) {
      ++i;
      continue;
    }
    i += 8;
    while (i < subset.size() && IsMarkupBlank(subset[i])) ++i;
    if (i >= subset.size() || subset[i] == '%') continue;  // a parameter entity
    const std::size_t name = i;
    while (i < subset.size() && IsNameChar(subset[i])) ++i;
    const std::string_view entity = subset.substr(name, i - name);
    while (i < subset.size() && IsMarkupBlank(subset[i])) ++i;
    if (entity.empty() || i >= subset.size() || (subset[i] != '"' && subset[i] != '\'')) continue;
    const std::size_t close = subset.find(subset[i], i + 1);
    if (close == std::string_view::npos) return;
    const bool known = std::any_of(entities.begin(), entities.end(), [&](const auto& e) { return e.first == entity; });
    if (!known) entities.emplace_back(entity, ReplacementOf(subset.substr(i + 1, close - i - 1)));
    i = close + 1;
  }
}

class Expander {
 public:
  explicit Expander(const Entities& entities) : entities_(entities) {}

  // `text` written out into `out`, its pieces recorded when `pieces` is
  // given. False when the text cannot be followed.
  bool Content(std::string_view text, std::string& out, std::vector<Piece>* pieces, int depth) {
    std::size_t copied = 0;
    const auto piece = [&](std::size_t from, std::size_t to, auto&& write) {
      out.append(text.substr(copied, from - copied));
      const std::size_t begin = out.size();
      write();
      if (pieces != nullptr) pieces->push_back({begin, out.size(), from, to});
      copied = to;
    };
    for (std::size_t i = text.find_first_of("<&"); i != std::string_view::npos; i = text.find_first_of("<&", i)) {
      if (text[i] == '&') {
        std::size_t semicolon = 0;
        const std::string_view name = ReferenceName(text, i, semicolon);
        if (auto replacement = name.empty() ? std::nullopt : Replacement(name, 0, depth)) {
          piece(i, semicolon + 1, [&] { out += *replacement; });
          i = semicolon + 1;
        } else {
          ++i;
        }
      } else if (StartsAt(text, i, "<![CDATA[")) {
        const std::size_t close = text.find("]]>", i + 9);
        if (close == std::string_view::npos) return false;
        piece(i, close + 3, [&] {
          tellmar::xml::AppendEscaped(out, text.substr(i + 9, close - i - 9), tellmar::xml::EscapeMode::Text);
        });
        i = close + 3;
      } else if (StartsAt(text, i, "<!--") || StartsAt(text, i, "<?")) {
        i = SkipOpaque(text, i);
      } else if (StartsAt(text, i, "<!DOCTYPE")) {
        i = DocTypeEnd(text, i);
      } else {
        // A tag: its attribute values may hold references.
        std::size_t j = i + 1;
        while (j < text.size() && text[j] != '>') {
          if (text[j] != '"' && text[j] != '\'') {
            ++j;
            continue;
          }
          const char quote = text[j];
          const std::size_t close = text.find(quote, j + 1);
          if (close == std::string_view::npos) return false;
          for (std::size_t k = text.find('&', j + 1); k < close; k = text.find('&', k)) {
            std::size_t semicolon = 0;
            const std::string_view name = ReferenceName(text, k, semicolon);
            if (auto replacement = name.empty() ? std::nullopt : Replacement(name, quote, depth)) {
              piece(k, semicolon + 1, [&] { out += *replacement; });
              k = semicolon + 1;
            } else {
              ++k;
            }
          }
          j = close + 1;
        }
        i = j < text.size() ? j + 1 : std::string_view::npos;
      }
      if (i == std::string_view::npos) return false;
    }
    out.append(text.substr(copied));
    return true;
  }

 private:
  // An entity's replacement text written out for content (`quote` 0) or for
  // an attribute value in those quotes; none for a name that is not one of
  // the page's entities, or whose text cannot stand there.
  std::optional<std::string> Replacement(std::string_view name, char quote, int depth) {
    if (depth >= kMaxDepth) return std::nullopt;
    const auto found =
        std::find_if(entities_.begin(), entities_.end(), [&](const auto& entity) { return entity.first == name; });
    if (found == entities_.end()) return std::nullopt;
    const std::string_view value = found->second;
    std::string out;
    if (quote == 0) {
      if (!Content(value, out, nullptr, depth + 1)) return std::nullopt;
      return out;
    }
    if (value.find('<') != std::string_view::npos) return std::nullopt;
    for (std::size_t i = 0; i < value.size(); ++i) {
      std::size_t semicolon = 0;
      const std::string_view inner = value[i] == '&' ? ReferenceName(value, i, semicolon) : std::string_view();
      if (auto replacement = inner.empty() ? std::nullopt : Replacement(inner, quote, depth + 1)) {
        out += *replacement;
        i = semicolon;
      } else if (value[i] == quote) {
        out += quote == '"' ? "&quot;" : "&apos;";
      } else {
        out.push_back(value[i]);
      }
    }
    return out;
  }

  const Entities& entities_;
};

}  // namespace

Entities ReadEntities(std::string_view text) {
  Entities entities;
  // The DOCTYPE stands before the root element, after the declaration,
  // comments and instructions.
  for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i)) {
    if (StartsAt(text, i, "<!DOCTYPE")) {
      std::string_view subset;
      if (DocTypeEnd(text, i, &subset) != std::string_view::npos) ReadDeclarations(subset, entities);
      break;
    }
    if (!StartsAt(text, i, "<!--") && !StartsAt(text, i, "<?")) break;
    i = SkipOpaque(text, i);
  }
  return entities;
}

std::optional<Expansion> Expand(std::string_view text, const Entities& entities) {
  if (entities.empty() && text.find("<![CDATA[") == std::string_view::npos) return std::nullopt;
  Expansion expansion;
  expansion.text.reserve(text.size() + text.size() / 16);
  if (!Expander(entities).Content(text, expansion.text, &expansion.pieces, 0) || expansion.pieces.empty()) {
    return std::nullopt;
  }
  return expansion;
}

}  // namespace markup_expansion
